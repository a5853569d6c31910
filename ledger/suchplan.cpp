#include "ledger/suchplan.hpp"

#include <algorithm>
#include <utility>

#include "base/pfad.hpp"

namespace quendrel {

namespace {

// Due when never done, when the clock was put back, or a full interval after the last time.
bool faellig(Zeitpunkt zuletzt, Zeitpunkt jetzt) {
    return zuletzt == nullZeit || jetzt < zuletzt || jetzt >= zuletzt + suchPlan::durchlaufTakt;
}

constexpr char trenner = static_cast<char>(std::filesystem::path::preferred_separator);

// The path's root number and what follows the root's separator.
std::pair<std::size_t, std::string_view> lage(std::string_view pfad,
                                              const std::vector<std::string>& wurzeln) {
    for (std::size_t i = 0; i < wurzeln.size(); ++i) {
        const std::string& w = wurzeln[i];
        if (pfad.size() > w.size() && pfad.substr(0, w.size()) == w && pfad[w.size()] == trenner)
            return {i, pfad.substr(w.size() + 1)};
    }
    return {wurzeln.size(), pfad};
}

// Name by name in byte order is byte order with the separator below every other byte: a
// name that is a prefix of another ends first, and its folder's contents come before the
// longer name.
bool vorInOrdnung(std::string_view a, std::string_view b) {
    const auto rang = [](char c) { return c == trenner ? 0 : static_cast<unsigned char>(c) + 1; };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return rang(x) < rang(y); });
}

}  // namespace

suchPlan::suchPlan(std::unique_ptr<ordnerWaechter> waechter) : waechter_(std::move(waechter)) {}

std::optional<std::vector<std::string>> suchPlan::vorScan(
    const std::vector<std::filesystem::path>& ordner, Zeitpunkt jetzt) {
    pruefen_ = false;
    if (!waechter_) return std::nullopt;
    bool neuAufbauen = std::exchange(neuAufbau_, false);
    std::vector<std::string> vorher = std::exchange(gemeldet_, {});
    if (bereit_ && !neuAufbauen) {
        aenderungen a = waechter_->abholen();
        a.pfade.insert(a.pfade.end(), vorher.begin(), vorher.end());
        if (a.vollstaendig && !faellig(letzterDurchlauf_, jetzt)) {
            inDurchlaufOrdnung(a.pfade, ordner);
            a.pfade.erase(std::unique(a.pfade.begin(), a.pfade.end()), a.pfade.end());
            return std::move(a.pfade);
        }
        neuAufbauen = !a.vollstaendig;
        // The walk of the minute, with watches that stood all along: afterwards it tells
        // whether they missed anything.
        pruefen_ = a.vollstaendig;
        if (pruefen_) gemeldet_ = std::move(a.pfade);
    }
    // Watches that could not be set up are tried again with the safety net's walk, not on
    // every scan: each try lists every folder.
    if (neuAufbauen || (!bereit_ && faellig(letzterAufbau_, jetzt))) {
        bereit_ = waechter_->beobachte(ordner);
        letzterAufbau_ = jetzt;
    }
    letzterDurchlauf_ = jetzt;
    return std::nullopt;
}

void suchPlan::nachDurchlauf(const std::vector<std::string>& gefunden) {
    if (!std::exchange(pruefen_, false)) {
        gemeldet_.clear();
        return;
    }
    // Reported before the walk, or while it ran: the watches saw it.
    aenderungen a = waechter_->abholen();
    std::vector<std::string> gesehen = std::move(gemeldet_);
    gesehen.insert(gesehen.end(), a.pfade.begin(), a.pfade.end());
    std::sort(gesehen.begin(), gesehen.end());
    const bool verpasst = std::any_of(gefunden.begin(), gefunden.end(), [&](const std::string& p) {
        return !std::binary_search(gesehen.begin(), gesehen.end(), p);
    });
    if (!a.vollstaendig || verpasst) {
        neuAufbau_ = true;
        bereit_ = false;
        gemeldet_.clear();
        return;
    }
    // A change may have come after the walk passed its file: the next scan looks at it.
    gemeldet_ = std::move(a.pfade);
}

void inDurchlaufOrdnung(std::vector<std::string>& pfade,
                        const std::vector<std::filesystem::path>& ordner) {
    std::vector<std::string> wurzeln;
    for (const auto& o : ordner) wurzeln.push_back(pfadText(o));
    std::sort(pfade.begin(), pfade.end(), [&](const std::string& a, const std::string& b) {
        const auto [i, restA] = lage(a, wurzeln);
        const auto [j, restB] = lage(b, wurzeln);
        return i != j ? i < j : vorInOrdnung(restA, restB);
    });
}

}  // namespace quendrel
