// Every limit with its forecast, and which cap binds: what the page, the tray and the
// warnings show. Pure: the caller hands in the limits, their readings over time and the
// ledger's answers to `tokenFragen`. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/zeit.hpp"
#include "ledger/verbrauch.hpp"
#include "limits/limits.hpp"
#include "limits/tempo.hpp"

namespace quendrel {

struct GrenzeVorschau {
    Grenze grenze;
    std::string Titel;           // "5 Std", "Woche", "Woche · Opus", "Monat", "Extra-Nutzung"
    std::optional<Tempo> tempo;  // none for the credits
    std::string TempoText;       // "reicht bis zum Reset" …; empty without a forecast
    bool operator==(const GrenzeVorschau&) const = default;
};

struct Vorschau {
    std::vector<GrenzeVorschau> Grenzen;  // in the order of Limits::Grenzen
    // The cap that binds: the highest figure, the credits aside (they are spent only once a
    // cap is reached); on a tie the earlier one. None without a cap.
    std::optional<std::size_t> Bindend;
    bool operator==(const Vorschau&) const = default;
};

// The page's name of a limit.
std::string grenzTitel(const Grenze& g);

// Readings over time by the key of their limit.
using Messreihen = std::map<std::string, std::vector<Messpunkt>, std::less<>>;

// How long the ledger's recent flow is measured: its tokens over these minutes, per minute.
inline constexpr Dauer flussSpanne = std::chrono::minutes{5};

// The ledger's questions for `grenzen`: per limit its tokens since its window began and over
// the last `flussSpanne`, of the models a per-model cap names.
std::vector<Verbrauch::TokenFrage> tokenFragen(const std::vector<Grenze>& grenzen, Zeitpunkt jetzt);

// The forecast of each limit; `tokens` holds the ledger's answers to tokenFragen(grenzen).
Vorschau vorschauAus(const std::vector<Grenze>& grenzen, const Messreihen& reihen,
                     const std::vector<std::int64_t>& tokens, Zeitpunkt jetzt);

}  // namespace quendrel
