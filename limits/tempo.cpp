#include "limits/tempo.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quendrel {

namespace {

using namespace std::chrono_literals;
using Sekunden = std::chrono::duration<double>;

// The ledger keeps eight days; a window that began earlier has tokens it no longer holds.
constexpr Dauer ledgerSpanne = 7 * 24h;

// Below this the tool's whole percentages make the calibration a guess.
constexpr double kleinsterProzentFuerEichung = 1;

constexpr const char* tagKuerzel[7] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};

double sekunden(Dauer d) {
    return std::chrono::duration_cast<Sekunden>(d).count();
}

// The readings of this window in time order, from just after the last fall on: a figure that
// drops has been reset, and what came before belongs to an earlier window.
std::vector<Messpunkt> diesesFenster(std::vector<Messpunkt> verlauf, Zeitpunkt beginn,
                                     Zeitpunkt jetzt) {
    std::erase_if(verlauf, [&](const Messpunkt& m) { return m.zeit < beginn || m.zeit > jetzt; });
    std::sort(verlauf.begin(), verlauf.end(),
              [](const Messpunkt& a, const Messpunkt& b) { return a.zeit < b.zeit; });
    for (std::size_t i = verlauf.size(); i-- > 1;) {
        if (verlauf[i].p < verlauf[i - 1].p) {
            verlauf.erase(verlauf.begin(), verlauf.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    return verlauf;
}

// Percent per second over the window.
double fensterRate(const TempoEingabe& e, Zeitpunkt beginn) {
    const Dauer laenge = e.reset - beginn;
    const auto punkte = diesesFenster(e.verlauf, beginn, e.jetzt);
    if (!punkte.empty() && e.jetzt - punkte.front().zeit >= laenge / 20 && punkte.front().p <= e.p)
        return (e.p - punkte.front().p) / sekunden(e.jetzt - punkte.front().zeit);
    const Dauer vergangen = e.jetzt - beginn;
    return vergangen > Dauer::zero() ? std::max(e.p, 0.0) / sekunden(vergangen) : 0.0;
}

std::optional<double> eichung(const TempoEingabe& e, Zeitpunkt beginn) {
    if (e.p < kleinsterProzentFuerEichung || e.tokensImFenster <= 0) return std::nullopt;
    if (beginn < e.jetzt - ledgerSpanne) return std::nullopt;
    return static_cast<double>(e.tokensImFenster) / e.p;
}

// When a figure rising by `rate` percent per second from `p` reaches 100, if within `spanne`.
std::optional<Dauer> bisVoll(double p, double rate, Dauer spanne) {
    if (p >= 100) return Dauer::zero();
    if (rate <= 0) return std::nullopt;
    const Dauer noetig = std::chrono::duration_cast<Dauer>(Sekunden{(100 - p) / rate});
    if (noetig > spanne) return std::nullopt;
    return noetig;
}

std::string uhrzeit(Zeitpunkt t, Zeitpunkt jetzt) {
    const LokaleZeit l = lokal(t);
    const LokaleZeit heute = lokal(jetzt);
    char text[16];
    if (l.jahr == heute.jahr && l.monat == heute.monat && l.tag == heute.tag)
        std::snprintf(text, sizeof text, "%02d:%02d", l.stunde, l.minute);
    else
        std::snprintf(text, sizeof text, "%s %02d:%02d", tagKuerzel[l.wochentag], l.stunde,
                      l.minute);
    return text;
}

}  // namespace

std::optional<Zeitpunkt> fensterBeginn(LimitArt art, Zeitpunkt reset) {
    switch (art) {
        case LimitArt::Sitzung:
            return reset - 5h;
        case LimitArt::Woche:
        case LimitArt::WocheTeil:
            return reset - 7 * 24h;
        case LimitArt::Monat: {
            const LokaleZeit l = lokal(reset);
            return ausLokal(l.jahr, l.monat - 1, l.tag, l.stunde, l.minute, l.sekunde);
        }
        case LimitArt::Extra:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Tempo> tempo(const TempoEingabe& e) {
    const auto beginn = fensterBeginn(e.art, e.reset);
    if (!beginn || *beginn >= e.reset || e.jetzt >= e.reset || !std::isfinite(e.p))
        return std::nullopt;
    const Dauer laenge = e.reset - *beginn;
    const Dauer vergangen = std::clamp(e.jetzt - *beginn, Dauer::zero(), laenge);
    const Dauer rest = e.reset - e.jetzt;

    Tempo t;
    t.Soll = 100 * sekunden(vergangen) / sekunden(laenge);
    t.TokensProProzent = eichung(e, *beginn);
    if (t.TokensProProzent)
        t.TokensRest =
            static_cast<std::int64_t>(std::llround(std::max(0.0, 100 - e.p) * *t.TokensProProzent));

    const double lang = std::max(0.0, fensterRate(e, *beginn));
    const double kurz =
        t.TokensProProzent ? std::max(0.0, e.tokensProMinute) / *t.TokensProProzent / 60 : lang;
    const Dauer nah = std::min(rest, kurzeSicht);
    const double nachNah = e.p + kurz * sekunden(nah);
    t.Prognose = nachNah + lang * sekunden(rest - nah);

    if (const auto bald = bisVoll(e.p, kurz, nah))
        t.Erreicht = e.jetzt + *bald;
    else if (const auto spaeter = bisVoll(nachNah, lang, rest - nah))
        t.Erreicht = e.jetzt + nah + *spaeter;
    // Reaching 100 % at the reset is making it; a second's slack keeps rounding from turning
    // an exact fit into a warning.
    if (t.Erreicht && *t.Erreicht >= e.reset - 1s) t.Erreicht.reset();
    return t;
}

std::string tempoText(const Tempo& t, Zeitpunkt reset, Zeitpunkt jetzt) {
    if (!t.Erreicht) return "reicht bis zum Reset";
    return "Limit erreicht gegen " + uhrzeit(*t.Erreicht, jetzt) + " (Reset " +
           uhrzeit(reset, jetzt) + ")";
}

}  // namespace quendrel
