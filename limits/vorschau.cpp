/*
 * Gives each limit a title, a forecast and its sentence, and picks the cap that binds. A caller
 * first gets the ledger questions from tokenFragen, then passes the answers to vorschauAus with
 * the same limits in the same order. Both rely on one layout, two entries per limit, window tokens
 * before recent flow, so they must change together.
 */
#include "limits/vorschau.hpp"

#include <chrono>

namespace quendrel {

namespace {

// The models whose tokens a cap's calibration counts: those its scope names ("Opus" counts
// claude-opus-…). A surface names no model and counts nothing, so it gets no calibration.
std::string modellFilter(const Grenze& g) {
    // Unscoped caps return the empty filter below, so a weekly part without a name needs a
    // non-empty one to stay distinct from the whole week.
    if (g.Art == LimitArt::WocheTeil || (g.Art == LimitArt::Monat && !g.Name.empty()))
        return g.Name.empty() ? std::string("\x01") : g.Name;
    return {};
}

}  // namespace

std::string grenzTitel(const Grenze& g) {
    switch (g.Art) {
        case LimitArt::Sitzung:
            return "5 Std";
        case LimitArt::Woche:
            return "Woche";
        case LimitArt::WocheTeil:
            return g.Name.empty() ? "Woche · Teil" : "Woche · " + g.Name;
        case LimitArt::Monat:
            return g.Name.empty() ? "Monat" : "Monat · " + g.Name;
        case LimitArt::Extra:
            return "Extra-Nutzung";
    }
    return {};
}

std::vector<Verbrauch::TokenFrage> tokenFragen(const std::vector<Grenze>& grenzen,
                                               Zeitpunkt jetzt) {
    std::vector<Verbrauch::TokenFrage> fragen;
    for (const Grenze& g : grenzen) {
        // The credits have no window but still ask both questions, which keeps answer 2 * i
        // belonging to limit i.
        const Zeitpunkt beginn = fensterBeginn(g.Art, g.Reset).value_or(jetzt);
        fragen.push_back({beginn, modellFilter(g)});
        fragen.push_back({jetzt - flussSpanne, modellFilter(g)});
    }
    return fragen;
}

Vorschau vorschauAus(const std::vector<Grenze>& grenzen, const Messreihen& reihen,
                     const std::vector<std::int64_t>& tokens, Zeitpunkt jetzt) {
    using Minuten = std::chrono::duration<double, std::ratio<60>>;
    const double flussMinuten = std::chrono::duration_cast<Minuten>(flussSpanne).count();
    Vorschau v;
    for (std::size_t i = 0; i < grenzen.size(); ++i) {
        const Grenze& g = grenzen[i];
        GrenzeVorschau gv{g, grenzTitel(g), std::nullopt, {}};
        if (g.Art != LimitArt::Extra) {
            TempoEingabe e{g.Art, g.P, g.Reset, jetzt, {}, 0, 0};
            if (const auto it = reihen.find(g.Schluessel); it != reihen.end())
                e.verlauf = it->second;
            // Limit 1 reads answers 2 and 3, so it needs four; with fewer, both figures stay 0 and
            // no calibration is made.
            if (tokens.size() >= 2 * i + 2) {
                e.tokensImFenster = tokens[2 * i];
                e.tokensProMinute = static_cast<double>(tokens[2 * i + 1]) / flussMinuten;
            }
            gv.tempo = tempo(e);
            if (gv.tempo) gv.TempoText = tempoText(*gv.tempo, g.Reset, jetzt);
            // Must run before the push_back: size() is then the index this entry is about to get.
            if (!v.Bindend || g.P > v.Grenzen[*v.Bindend].grenze.P) v.Bindend = v.Grenzen.size();
        }
        v.Grenzen.push_back(std::move(gv));
    }
    return v;
}

}  // namespace quendrel
