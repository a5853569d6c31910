// Turning the Claude Code tool's usage answer into limit readings: the structured list of
// limits, the plain-text report, and the reset phrases of that report. Pure functions
// without state; any thread may call them. What does not fit is left out, never reported.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <simdjson.h>

#include "base/zeit.hpp"

namespace quendrel {

// One reading: percent used, taken over without any bound, and the instant of the reset.
struct limitRoh {
    double p = 0;
    Zeitpunkt reset = nullZeit;
};

// Readings by key: "h5" for the 5-hour limit, "d7" for the weekly limit over all models.
using limitKarte = std::map<std::string, limitRoh, std::less<>>;

inline constexpr std::array<std::pair<std::string_view, int>, 12> monate{{
    {"jan", 1},
    {"feb", 2},
    {"mar", 3},
    {"apr", 4},
    {"may", 5},
    {"jun", 6},
    {"jul", 7},
    {"aug", 8},
    {"sep", 9},
    {"oct", 10},
    {"nov", 11},
    {"dec", 12},
}};

// Readings from the array under usage_report.rate_limits.limits: objects of kind "session"
// or "weekly_all" with a numeric percent and an RFC 3339 resets_at; a later one of the same
// kind replaces an earlier one.
limitKarte limitsAusListe(simdjson::dom::array liste);

// Readings from the text report: the first "Current session:" and "Current week (all
// models):" lines. A line whose reset phrase gives no time, or whose percentage is not a
// finite number, gives no reading. `jetzt` is the current time the phrases are read against.
limitKarte limitsAusText(std::string_view text, Zeitpunkt jetzt);
limitKarte limitsAusText(std::string_view text);

// The instant a reset phrase such as "3pm", "Dec 19, 9:30am" or "Mar 14 at 9:30am" names,
// read as local time, the next such instant from `jetzt` on; none when the phrase names none.
std::optional<Zeitpunkt> resetZeit(std::string_view phrase, Zeitpunkt jetzt);
std::optional<Zeitpunkt> resetZeit(std::string_view phrase);

}  // namespace quendrel
