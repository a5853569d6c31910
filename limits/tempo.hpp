// Pace and forecast of one limit: where the clock says its figure should stand, where the
// current rate takes it by the reset, and about how many tokens are left. Pure functions over
// the limit's readings over time and the ledger's token flow; "now" is passed in. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/zeit.hpp"
#include "limits/limit_roh.hpp"

namespace quendrel {

// One reading of a limit at a moment: percent used.
struct Messpunkt {
    Zeitpunkt zeit{};
    double p = 0;
};

// Where a limit's window began: 5 hours before a session's reset, 7 days before a week's, one
// local calendar month before a month's. None for the extra-usage credits, which have no
// window of their own.
std::optional<Zeitpunkt> fensterBeginn(LimitArt art, Zeitpunkt reset);

// What the forecast of one limit is made from.
struct TempoEingabe {
    LimitArt art = LimitArt::Sitzung;
    double p = 0;  // the latest reading
    Zeitpunkt reset{};
    Zeitpunkt jetzt{};
    std::vector<Messpunkt> verlauf;    // earlier readings of this limit, any order, any window
    std::int64_t tokensImFenster = 0;  // the ledger's tokens (of the cap's scope) since the
                                       // window began; 0 when unknown
    double tokensProMinute = 0;        // the ledger's own flow of these tokens just now
};

// How far the ledger's flow carries the forecast before the readings' rate takes over.
inline constexpr Dauer kurzeSicht = std::chrono::minutes{10};

struct Tempo {
    double Soll = 0;                    // share of the window elapsed, in percent (0..100)
    double Prognose = 0;                // percent projected at the reset
    std::optional<Zeitpunkt> Erreicht;  // when the projection reaches 100 % before the reset
    std::optional<double> TokensProProzent;
    std::optional<std::int64_t> TokensRest;  // about how many tokens are left to 100 %
    bool operator==(const Tempo&) const = default;
};

// The forecast; none for the credits, a window without length, or a reset that has passed.
// The rate over the window is the readings' slope from the first reading of this window (after
// the last fall, which marks a reset) to now, or the window's average when the readings span
// less than a twentieth of it. For the next `kurzeSicht` the ledger's tokens per minute,
// turned into percent by the calibration, stand in for it when a calibration exists (at least
// 1 % used and tokens seen in a window that the ledger's eight days cover).
std::optional<Tempo> tempo(const TempoEingabe& e);

// "reicht bis zum Reset", or "Limit erreicht gegen 16:20 (Reset 17:00)"; a time on another
// day than `jetzt` carries its weekday ("gegen Do 16:20 (Reset Fr 09:00)").
std::string tempoText(const Tempo& t, Zeitpunkt reset, Zeitpunkt jetzt);

}  // namespace quendrel
