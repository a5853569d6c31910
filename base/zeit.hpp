// Points in time, local calendar arithmetic and RFC 3339 texts. Local-time work goes
// through the C library (localtime_r, mktime with tm_isdst = -1), so the TZ variable decides
// the zone and daylight-saving days come out as the system sees them. Thread-safe.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quendrel {

using Zeitpunkt = std::chrono::sys_time<std::chrono::nanoseconds>;
using Dauer = std::chrono::nanoseconds;

// The zero time: earlier than any real time, the state before anything was seen.
inline constexpr Zeitpunkt nullZeit = Zeitpunkt::min();

Zeitpunkt jetzt();

// The broken-down local time of an instant (fraction of a second dropped).
struct LokaleZeit {
    int jahr = 0;
    int monat = 0;            // 1..12
    int tag = 0;              // 1..31
    int stunde = 0;           // 0..23
    int minute = 0;           // 0..59
    int sekunde = 0;          // 0..60
    int wochentag = 0;        // 0 = Sunday
    long offsetSekunden = 0;  // east of UTC
};

LokaleZeit lokal(Zeitpunkt t);

// The instant of a local wall-clock time. Fields beyond their range roll over into the next
// unit (31 April is 1 May, 9:75 is 10:15); the zone's daylight-saving rule decides gaps.
Zeitpunkt ausLokal(int jahr, int monat, int tag, int stunde, int minute, int sekunde);

// Local midnight at the start of the calendar day on which `t` falls.
Zeitpunkt lokaleMitternacht(Zeitpunkt t);

// The local midnight `tage` calendar days after (or before) the midnight `mitternacht`;
// a calendar step, so days of 23 or 25 hours count as one day.
Zeitpunkt plusKalendertage(Zeitpunkt mitternacht, int tage);

// Reads an RFC 3339 date-time: date, upper-case T, hh:mm:ss, an optional fraction after a
// period or comma (any number of digits, counted to the nanosecond), then upper-case Z or
// +hh:mm / -hh:mm. Nothing else is accepted; out-of-range fields fail.
std::optional<Zeitpunkt> leseRfc3339(std::string_view text);

// The local time of `t` in RFC 3339 form with whole seconds and the local offset, or Z when
// the offset is zero: 2026-03-07T14:05:09+01:00.
std::string rfc3339Lokal(Zeitpunkt t);

}  // namespace quendrel
