// Local time through the C library: TZ decides the zone, and mktime with tm_isdst = -1 lets
// the zone's rules decide daylight saving (glibc reads a skipped or repeated wall time as
// standard time, which is what zeit.hpp promises).
#include <cerrno>
#include <ctime>

#include "base/zeit.hpp"

namespace quendrel {

using namespace std::chrono;

LokaleZeit lokal(Zeitpunkt t) {
    const std::time_t sekunden = floor<seconds>(t).time_since_epoch().count();
    std::tm tm{};
    localtime_r(&sekunden, &tm);
    return LokaleZeit{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                      tm.tm_min,         tm.tm_sec,     tm.tm_wday, tm.tm_gmtoff};
}

std::optional<Zeitpunkt> ausLokal(local_seconds wandzeit) {
    const local_days tage = floor<days>(wandzeit);
    const year_month_day datum{tage};
    const hh_mm_ss zeit{wandzeit - tage};
    std::tm tm{};
    tm.tm_year = static_cast<int>(datum.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(datum.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(datum.day()));
    tm.tm_hour = static_cast<int>(zeit.hours().count());
    tm.tm_min = static_cast<int>(zeit.minutes().count());
    tm.tm_sec = static_cast<int>(zeit.seconds().count());
    tm.tm_isdst = -1;
    // -1 is also the last second of 1969; only errno tells a failure.
    errno = 0;
    const std::time_t t = std::mktime(&tm);
    if (t == -1 && errno != 0) return std::nullopt;
    return zeitpunktAus(sys_seconds{seconds{t}});
}

}  // namespace quendrel
