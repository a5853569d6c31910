#include "ledger/suchplan.hpp"

#include <algorithm>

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
    if (!waechter_) return std::nullopt;
    bool neuAufbauen = false;
    if (bereit_) {
        aenderungen a = waechter_->abholen();
        if (a.vollstaendig && !faellig(letzterDurchlauf_, jetzt)) {
            inDurchlaufOrdnung(a.pfade, ordner);
            return std::move(a.pfade);
        }
        neuAufbauen = !a.vollstaendig;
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
