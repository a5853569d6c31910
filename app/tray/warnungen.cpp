#include "app/tray/warnungen.hpp"

#include <chrono>

#include "app/tray/tray.hpp"
#include "base/lesbar.hpp"

namespace quendrel {

namespace {

// The minutes to the reset are recounted on every reading, so the reset time they give
// wobbles by a minute; a new period moves it by hours (5-hour limit) or days (weekly).
constexpr auto gleicheReset = std::chrono::minutes{30};

bool anderePeriode(Zeitpunkt a, Zeitpunkt b) {
    return (a > b ? a - b : b - a) > gleicheReset;
}

}  // namespace

std::vector<Warnung> Warnungen::Pruefen(const std::optional<LimitWerte>& werte, Zeitpunkt jetzt) {
    std::vector<Warnung> faellig;
    if (!werte) return faellig;
    for (const auto& [limit, wert] :
         {std::pair{Limit::Stunden5, werte->H5}, std::pair{Limit::Woche, werte->D7}}) {
        if (auto w = pruefe(limit, wert, jetzt)) faellig.push_back(*w);
    }
    return faellig;
}

std::optional<Warnung> Warnungen::pruefe(Limit limit, const std::optional<LimitWert>& wert,
                                         Zeitpunkt jetzt) {
    // No reading, or one whose reset is due now: its figure is about to lapse and says
    // nothing about the next period.
    if (!wert || wert->RestMin <= 0) return std::nullopt;
    const auto prozent = ganzProzent(wert->P);
    if (!prozent) return std::nullopt;

    const Zeitpunkt reset = jetzt + std::chrono::minutes{wert->RestMin};
    auto& periode = perioden_[limit == Limit::Stunden5 ? 0 : 1];
    if (!periode || anderePeriode(periode->reset, reset)) periode = Periode{reset, 0};
    periode->reset = reset;

    int erreicht = 0;
    for (int schwelle : warnSchwellen)
        if (*prozent >= schwelle) erreicht = schwelle;
    if (erreicht <= periode->gewarnt) return std::nullopt;
    periode->gewarnt = erreicht;
    return Warnung{
        .limit = limit, .schwelle = erreicht, .prozent = *prozent, .restMin = wert->RestMin};
}

std::vector<Warnung> Warnungen::PruefenVorschau(const Vorschau& vorschau, Zeitpunkt jetzt) {
    std::vector<Warnung> faellig;
    std::map<std::string, Fenster, std::less<>> neu;
    for (const GrenzeVorschau& g : vorschau.Grenzen) {
        const auto prozent = ganzProzent(g.grenze.P);
        if (g.grenze.Art == LimitArt::Extra || !prozent || !g.grenze.RestMin) continue;
        Fenster f{g.grenze.Reset, g.Titel, *prozent, false, false};
        const auto alt = fenster_.find(g.grenze.Schluessel);
        if (alt != fenster_.end() && !anderePeriode(alt->second.reset, g.grenze.Reset)) {
            f.gewarnt = alt->second.gewarnt;
            f.prognose = alt->second.prognose;
        }
        f.gewarnt = f.gewarnt || *prozent >= warnSchwellen[0];
        const bool knapp =
            g.tempo && g.tempo->Erreicht && g.tempo->Soll >= prognoseAbSoll && *prozent < 100;
        if (knapp && !f.prognose) {
            f.prognose = f.gewarnt = true;
            faellig.push_back(Warnung{Limit::Woche, 0, *prozent, *g.grenze.RestMin,
                                      WarnArt::Prognose, g.grenze.Schluessel, g.Titel,
                                      g.TempoText});
        }
        neu.insert_or_assign(g.grenze.Schluessel, std::move(f));
    }
    for (const auto& [schluessel, f] : fenster_) {
        // A window ends when its reset has passed or a clearly different one shows. Readings
        // that merely lapsed (no answer for a while) end nothing.
        const auto jetztNeu = neu.find(schluessel);
        const bool vorbei = jetztNeu != neu.end() ? anderePeriode(f.reset, jetztNeu->second.reset)
                                                  : jetzt >= f.reset;
        if (vorbei && f.gewarnt)
            faellig.push_back(
                Warnung{Limit::Woche, 0, f.prozent, 0, WarnArt::Reset, schluessel, f.titel, {}});
        if (jetztNeu == neu.end() && !vorbei) neu.insert_or_assign(schluessel, f);
    }
    fenster_ = std::move(neu);
    return faellig;
}

std::string warnTitel(const Warnung& w) {
    if (w.art == WarnArt::Prognose) return w.titel + ": Limit vor dem Reset erreicht";
    if (w.art == WarnArt::Reset) return w.titel + " zurückgesetzt";
    const char* name = w.limit == Limit::Stunden5 ? "5-Stunden-Limit" : "Wochenlimit";
    return std::string(name) + " bei " + std::to_string(w.schwelle) + " %";
}

std::string warnText(const Warnung& w) {
    if (w.art == WarnArt::Prognose)
        return w.tempo + " · " + std::to_string(w.prozent) + " % verbraucht";
    if (w.art == WarnArt::Reset)
        return "Das Limit ist wieder frei (zuletzt " + std::to_string(w.prozent) + " %)";
    return std::to_string(w.prozent) + " % verbraucht · " + rest(w.restMin);
}

}  // namespace quendrel
