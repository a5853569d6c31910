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
    return Warnung{limit, erreicht, *prozent, wert->RestMin};
}

std::string warnTitel(const Warnung& w) {
    const char* name = w.limit == Limit::Stunden5 ? "5-Stunden-Limit" : "Wochenlimit";
    return std::string(name) + " bei " + std::to_string(w.schwelle) + " %";
}

std::string warnText(const Warnung& w) {
    return std::to_string(w.prozent) + " % verbraucht · " + rest(w.restMin);
}

}  // namespace quendrel
