// Local time through the Win32 time-zone functions. The C runtime reads TZ in a form of its
// own, in which TZ=Europe/Berlin is no zone, and knows no zone's rules by year; so each
// conversion asks the system for the rules of the year it falls in. When the system cannot
// tell, times are told in UTC.
#include <windows.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>

#include "base/utf16_win.hpp"
#include "base/zeit.hpp"
#include "base/zeit_win.hpp"

namespace quendrel {

using namespace std::chrono;

namespace {

// Asking for a year's rules reads the registry, which under Wine costs a good part of a
// millisecond, and a summary converts a few dozen times; so the rules are kept a minute, and
// a change of the system's zone shows within one.
constexpr auto frisch = minutes{1};

struct gemerkteRegeln {
    int jahr = 0;  // 0 for a free place
    steady_clock::time_point geholt;
    TIME_ZONE_INFORMATION tzi{};
};

std::mutex zoneMu;
std::wstring gewaehlteZone;              // by waehleZeitzone; empty for the system's zone
std::array<gemerkteRegeln, 4> gemerkte;  // of the zone in force, by year

// Under zoneMu.
std::optional<TIME_ZONE_INFORMATION> frageRegeln(int jahr) {
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    gewaehlteZone.copy(zone.TimeZoneKeyName, std::size(zone.TimeZoneKeyName) - 1);
    TIME_ZONE_INFORMATION tzi{};
    if (!GetTimeZoneInformationForYear(static_cast<USHORT>(jahr),
                                       zone.TimeZoneKeyName[0] ? &zone : nullptr, &tzi))
        return std::nullopt;
    return tzi;
}

// The rules of the local zone in force in `jahr`; none when the system cannot tell.
std::optional<TIME_ZONE_INFORMATION> regeln(int jahr) {
    if (jahr < 1601 || jahr > 30827) return std::nullopt;  // what a SYSTEMTIME holds
    const auto jetzt = steady_clock::now();
    std::lock_guard sperre(zoneMu);
    auto platz = std::find_if(gemerkte.begin(), gemerkte.end(),
                              [&](const gemerkteRegeln& g) { return g.jahr == jahr; });
    if (platz != gemerkte.end() && jetzt - platz->geholt <= frisch) return platz->tzi;
    const auto tzi = frageRegeln(jahr);
    if (!tzi) return std::nullopt;
    if (platz == gemerkte.end())
        platz = std::min_element(gemerkte.begin(), gemerkte.end(),
                                 [](const auto& a, const auto& b) { return a.geholt < b.geholt; });
    *platz = {jahr, jetzt, *tzi};
    return tzi;
}

// A count of seconds since 1970-01-01 00:00 (UTC or local) as a calendar time and back.
SYSTEMTIME kalender(seconds s) {
    const sys_seconds t{s};
    const sys_days tage = floor<days>(t);
    const year_month_day datum{tage};
    const hh_mm_ss zeit{t - tage};
    SYSTEMTIME k{};
    k.wYear = static_cast<WORD>(static_cast<int>(datum.year()));
    k.wMonth = static_cast<WORD>(static_cast<unsigned>(datum.month()));
    k.wDay = static_cast<WORD>(static_cast<unsigned>(datum.day()));
    k.wDayOfWeek = static_cast<WORD>(weekday{tage}.c_encoding());
    k.wHour = static_cast<WORD>(zeit.hours().count());
    k.wMinute = static_cast<WORD>(zeit.minutes().count());
    k.wSecond = static_cast<WORD>(zeit.seconds().count());
    return k;
}

seconds zaehler(const SYSTEMTIME& k) {
    const sys_days tage{year{k.wYear} / month{k.wMonth} / day{k.wDay}};
    return tage.time_since_epoch() + hours{k.wHour} + minutes{k.wMinute} + seconds{k.wSecond};
}

// The local wall time at `utc`, as seconds since 1970-01-01 00:00 local; none on failure.
std::optional<seconds> wandzeitBei(sys_seconds utc) {
    const SYSTEMTIME u = kalender(utc.time_since_epoch());
    SYSTEMTIME l{};
    auto tzi = regeln(u.wYear);
    if (!tzi || !SystemTimeToTzSpecificLocalTime(&*tzi, &u, &l)) return std::nullopt;
    if (l.wYear != u.wYear) {  // on new year's eve the local year's rules decide
        tzi = regeln(l.wYear);
        if (!tzi || !SystemTimeToTzSpecificLocalTime(&*tzi, &u, &l)) return std::nullopt;
    }
    return zaehler(l);
}

}  // namespace

std::string waehleZeitzone(const std::string& schluessel) {
    std::lock_guard sperre(zoneMu);
    std::string vorher = schmal(gewaehlteZone);
    gewaehlteZone = breit(schluessel);
    gemerkte.fill({});
    return vorher;
}

LokaleZeit lokal(Zeitpunkt t) {
    const sys_seconds utc = floor<seconds>(t);
    const seconds wand = wandzeitBei(utc).value_or(utc.time_since_epoch());
    const local_seconds w{wand};
    const local_days tage = floor<days>(w);
    const year_month_day datum{tage};
    const hh_mm_ss zeit{w - tage};
    return LokaleZeit{static_cast<int>(datum.year()),
                      static_cast<int>(static_cast<unsigned>(datum.month())),
                      static_cast<int>(static_cast<unsigned>(datum.day())),
                      static_cast<int>(zeit.hours().count()),
                      static_cast<int>(zeit.minutes().count()),
                      static_cast<int>(zeit.seconds().count()),
                      static_cast<int>(weekday{tage}.c_encoding()),
                      static_cast<long>((wand - utc.time_since_epoch()).count())};
}

std::optional<Zeitpunkt> ausLokal(local_seconds wandzeit) {
    const seconds w = wandzeit.time_since_epoch();
    const SYSTEMTIME l = kalender(w);
    const auto tzi = regeln(l.wYear);
    if (!tzi) return zeitpunktAus(sys_seconds{w});
    // Standard time is tried first: it is the reading of an hour that the autumn change
    // repeats and of one that the spring change skips. The C library on POSIX reads them so;
    // the system's conversion need not (Wine's takes summer time for both), and both
    // platforms are to count the same days.
    const sys_seconds standard{w + minutes{tzi->Bias + tzi->StandardBias}};
    if (wandzeitBei(standard) == w) return zeitpunktAus(standard);
    SYSTEMTIME u{};
    if (TzSpecificLocalTimeToSystemTime(&*tzi, &l, &u)) {
        const sys_seconds sommer{zaehler(u)};
        if (wandzeitBei(sommer) == w) return zeitpunktAus(sommer);
    }
    return zeitpunktAus(standard);
}

}  // namespace quendrel
