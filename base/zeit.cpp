#include "base/zeit.hpp"

#include <cstdio>

namespace quendrel {

using namespace std::chrono;

Zeitpunkt jetzt() {
    return time_point_cast<nanoseconds>(system_clock::now());
}

std::optional<Zeitpunkt> zeitpunktAus(sys_seconds t) {
    constexpr seconds grenze = duration_cast<seconds>(Zeitpunkt::duration::max()) - seconds{1};
    if (t.time_since_epoch() > grenze || t.time_since_epoch() < -grenze) return std::nullopt;
    return Zeitpunkt{t};
}

std::optional<Zeitpunkt> ausLokal(int jahr, int monat, int tag, int stunde, int minute,
                                  int sekunde) {
    // Months roll into years first, then every other field counts on from the first of the
    // month, as mktime does; the backends only ever see a wall time that exists on a calendar.
    const long long monate = static_cast<long long>(jahr) * 12 + (monat - 1);
    const long long jahre = monate >= 0 ? monate / 12 : -((11 - monate) / 12);
    const auto imJahr = static_cast<unsigned>(monate - jahre * 12);
    const local_days erster{year{static_cast<int>(jahre)} / month{imJahr + 1} / 1};
    return ausLokal(erster + days{tag - 1} + hours{stunde} + minutes{minute} + seconds{sekunde});
}

namespace {

local_days datumVon(const LokaleZeit& l) {
    return local_days{year{l.jahr} / l.monat / l.tag};
}

// The earliest instant whose local date is `datum`. Where the autumn change repeats midnight
// (Havana puts 01:00 back to 00:00), the standard-time reading of midnight is the second of
// the two, and the day began an hour earlier, at midnight in the offset in force before: so
// midnight is read in the offsets of the day before as well, and the earliest that holds wins.
// Where the spring change skips midnight, its standard-time reading is the change itself.
// A day at the edge of what Zeitpunkt holds begins at that edge.
Zeitpunkt tagesAnfang(local_days datum) {
    const auto lokalGelesen = ausLokal(local_seconds{datum});
    if (!lokalGelesen)
        return datum.time_since_epoch().count() < 0 ? Zeitpunkt::min() : Zeitpunkt::max();
    const Zeitpunkt gelesen = *lokalGelesen;
    Zeitpunkt frueheste = gelesen;
    for (const Dauer vorher : {Dauer{hours{24}}, Dauer{seconds{1}}}) {
        const seconds versatz{lokal(gelesen - vorher).offsetSekunden};
        const Zeitpunkt kandidat{datum.time_since_epoch() - versatz};
        if (kandidat >= frueheste) continue;
        const LokaleZeit l = lokal(kandidat);
        if (datumVon(l) == datum && l.stunde == 0 && l.minute == 0 && l.sekunde == 0)
            frueheste = kandidat;
    }
    return frueheste;
}

}  // namespace

Zeitpunkt lokaleMitternacht(Zeitpunkt t) {
    return tagesAnfang(datumVon(lokal(t)));
}

Zeitpunkt plusKalendertage(Zeitpunkt mitternacht, int tage) {
    return tagesAnfang(datumVon(lokal(mitternacht)) + days{tage});
}

namespace {

// Reads exactly `n` ASCII digits at `pos`, advancing it.
bool ziffern(std::string_view s, std::size_t& pos, int n, int& wert) {
    if (pos + n > s.size()) return false;
    wert = 0;
    for (int i = 0; i < n; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        wert = wert * 10 + (c - '0');
    }
    pos += n;
    return true;
}

bool zeichen(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

// Digits after the separator: at least one, counted to the nanosecond, the rest dropped.
bool bruchteil(std::string_view s, std::size_t& pos, nanoseconds& bruch) {
    std::int64_t ns = 0;
    int gelesen = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        if (gelesen < 9) ns = ns * 10 + (s[pos] - '0');
        ++gelesen;
        ++pos;
    }
    if (gelesen == 0) return false;
    for (int i = gelesen; i < 9; ++i) ns *= 10;
    bruch = nanoseconds{ns};
    return true;
}

bool zone(std::string_view s, std::size_t& pos, seconds& versatz) {
    if (zeichen(s, pos, 'Z')) {
        versatz = seconds{0};
        return true;
    }
    if (pos >= s.size() || (s[pos] != '+' && s[pos] != '-')) return false;
    const int vorzeichen = s[pos++] == '-' ? -1 : 1;
    int hh = 0, mm = 0;
    if (!ziffern(s, pos, 2, hh) || !zeichen(s, pos, ':') || !ziffern(s, pos, 2, mm)) return false;
    if (hh > 23 || mm > 59) return false;
    versatz = seconds{vorzeichen * (hh * 3600 + mm * 60)};
    return true;
}

}  // namespace

std::optional<Zeitpunkt> leseRfc3339(std::string_view s) {
    std::size_t pos = 0;
    int j = 0, mo = 0, t = 0, h = 0, mi = 0, se = 0;
    if (!ziffern(s, pos, 4, j) || !zeichen(s, pos, '-') || !ziffern(s, pos, 2, mo) ||
        !zeichen(s, pos, '-') || !ziffern(s, pos, 2, t) || !zeichen(s, pos, 'T') ||
        !ziffern(s, pos, 2, h) || !zeichen(s, pos, ':') || !ziffern(s, pos, 2, mi) ||
        !zeichen(s, pos, ':') || !ziffern(s, pos, 2, se))
        return std::nullopt;
    nanoseconds bruch{0};
    if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
        ++pos;
        if (!bruchteil(s, pos, bruch)) return std::nullopt;
    }
    seconds versatz{0};
    if (!zone(s, pos, versatz) || pos != s.size()) return std::nullopt;

    const year_month_day datum{year{j}, month{static_cast<unsigned>(mo)},
                               day{static_cast<unsigned>(t)}};
    if (!datum.ok() || h > 23 || mi > 59 || se > 59) return std::nullopt;
    // Whole seconds first: an instant outside what Zeitpunkt holds does not parse.
    const auto sekunden =
        zeitpunktAus(sys_days{datum} + hours{h} + minutes{mi} + seconds{se} - versatz);
    if (!sekunden) return std::nullopt;
    return *sekunden + bruch;
}

std::string rfc3339Lokal(Zeitpunkt t) {
    const LokaleZeit l = lokal(t);
    char text[40];
    int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", l.jahr, l.monat,
                          l.tag, l.stunde, l.minute, l.sekunde);
    if (l.offsetSekunden == 0) {
        std::snprintf(text + n, sizeof text - n, "Z");
    } else {
        const long betrag = l.offsetSekunden < 0 ? -l.offsetSekunden : l.offsetSekunden;
        std::snprintf(text + n, sizeof text - n, "%c%02ld:%02ld", l.offsetSekunden < 0 ? '-' : '+',
                      betrag / 3600, betrag / 60 % 60);
    }
    return text;
}

}  // namespace quendrel
