// Turning the Claude Code tool's usage answer into limit readings: the structured list of
// limits, the plain-text report, and the reset phrases of that report. Pure functions
// without state; any thread may call them. What does not fit is left out, never reported.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <simdjson.h>

#include "base/zeit.hpp"
#include "limits/limit_roh.hpp"

namespace quendrel {

// The month abbreviations a reset phrase may start with, lower case, and their numbers.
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

// Readings from the array under usage_report.rate_limits.limits: objects of kind "session",
// "weekly_all", "weekly_scoped" or "monthly" with a numeric percent and an RFC 3339
// resets_at; a scoped cap is named by scope.model (or scope.surface) display_name. A later
// one of the same key replaces an earlier one; other kinds are left out.
limitKarte limitsAusListe(simdjson::dom::array liste);

// The extra-usage credits under usage_report.rate_limits.extra_usage: a reading (kind
// `Extra`, no reset) when they are enabled and their utilization, or the used credits and a
// positive monthly limit, are numbers.
std::optional<limitRoh> limitsAusExtra(simdjson::dom::object extra);

// Readings from the text report: the first "Current session:" and "Current week (all
// models):" lines, and each "Current week (<name> only):" line as the weekly cap of <name>
// (the first per name). A line whose reset phrase gives no time, or whose percentage is not
// a finite number, gives no reading. `jetzt` is the current time the phrases are read against.
limitKarte limitsAusText(std::string_view text, Zeitpunkt jetzt);
limitKarte limitsAusText(std::string_view text);

// The instant a reset phrase such as "3pm", "Dec 19, 9:30am" or "Mar 14 at 9:30am" names, in
// local time: a bare clock time is its next occurrence from `jetzt` on; a date without a year
// is this year's, or next year's when it lies more than 24 hours back. None when the phrase
// names no time (no am/pm, or a three-letter word that is no month before the day).
std::optional<Zeitpunkt> resetZeit(std::string_view phrase, Zeitpunkt jetzt);
std::optional<Zeitpunkt> resetZeit(std::string_view phrase);

}  // namespace quendrel
