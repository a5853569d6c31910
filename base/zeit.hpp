// Points in time, local calendar arithmetic and RFC 3339 texts. The system's local time zone
// decides calendar days and daylight saving: on POSIX through the C library (TZ, then the
// system's zone), on Windows through the Win32 time-zone functions, whose rules per year the
// C runtime does not know. Both backends read a wall time the same way. Thread-safe.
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
// unit (31 April is 1 May, 9:75 is 10:15). None when the instant lies outside what Zeitpunkt
// holds (about 1678 to 2262).
std::optional<Zeitpunkt> ausLokal(int jahr, int monat, int tag, int stunde, int minute,
                                  int sekunde);

// The instant of a local wall-clock time given as a count from 1970-01-01 00:00 local. A time
// that the spring change skips, or that the autumn change repeats, is read as standard time
// (02:30 on the day Berlin skips 02:00 to 03:00 is 01:30 UTC, so 03:30 summer time). None
// outside what Zeitpunkt holds.
std::optional<Zeitpunkt> ausLokal(std::chrono::local_seconds wandzeit);

// `t` as a Zeitpunkt, or none when it lies outside what Zeitpunkt holds, where converting it
// to nanoseconds would overflow.
std::optional<Zeitpunkt> zeitpunktAus(std::chrono::sys_seconds t);

// Local midnight at the start of the calendar day on which `t` falls: the earliest instant of
// that date, the first of two midnights where a change of the clock repeats midnight.
Zeitpunkt lokaleMitternacht(Zeitpunkt t);

// The local midnight `tage` calendar days after (or before) the midnight `mitternacht`, read
// as above; a calendar step, so days of 23 or 25 hours count as one day.
Zeitpunkt plusKalendertage(Zeitpunkt mitternacht, int tage);

// Reads an RFC 3339 date-time: date, upper-case T, hh:mm:ss, an optional fraction after a
// period or comma (any number of digits, counted to the nanosecond), then upper-case Z or
// +hh:mm / -hh:mm. Nothing else is accepted; out-of-range fields fail.
std::optional<Zeitpunkt> leseRfc3339(std::string_view text);

// The local time of `t` in RFC 3339 form with whole seconds and the local offset, or Z when
// the offset is zero: 2026-03-07T14:05:09+01:00.
std::string rfc3339Lokal(Zeitpunkt t);

}  // namespace quendrel
