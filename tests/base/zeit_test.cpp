#include "base/zeit.hpp"

#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/zeitzone.hpp"

namespace quendrel {
namespace {

using namespace std::chrono;

using test::Zeitzone;

Zeitpunkt utc(int j, int mo, int t, int h = 0, int mi = 0, int s = 0) {
    return Zeitpunkt{sys_days{year{j} / mo / t}} + hours{h} + minutes{mi} + seconds{s};
}

TEST(Rfc3339, AcceptedForms) {
    const struct {
        const char* text;
        Zeitpunkt erwartet;
    } faelle[] = {
        {"2025-03-12T14:00:00Z", utc(2025, 3, 12, 14)},
        {"2025-03-14T09:30:00.25+01:00", utc(2025, 3, 14, 8, 30) + milliseconds{250}},
        {"2025-03-14T09:30:00,5-02:30", utc(2025, 3, 14, 12, 0) + milliseconds{500}},
        {"2025-03-14T09:30:00.123456789123Z", utc(2025, 3, 14, 9, 30) + nanoseconds{123456789}},
        {"2024-02-29T23:59:59Z", utc(2024, 2, 29, 23, 59, 59)},
    };
    for (const auto& f : faelle) {
        const auto t = leseRfc3339(f.text);
        ASSERT_TRUE(t) << f.text;
        EXPECT_EQ(*t, f.erwartet) << f.text;
    }
}

TEST(Rfc3339, RejectedForms) {
    for (const char* text :
         {"2025-03-12T14:00:00", "2025-03-12t14:00:00Z", "2025-03-12T14:00:00z",
          "2025-13-01T00:00:00Z", "2025-04-31T00:00:00Z", "2025-02-29T00:00:00Z",
          "2025-03-12T24:00:00Z", "2025-03-12T10:60:00Z", "2025-03-12T10:00:60Z",
          "2025-03-12T10:00Z", "2025-03-12T10:00:00.Z", "2025-03-12 10:00:00Z",
          "2025-03-12T10:00:00+0100", "2025-03-12T10:00:00Z ", "next Friday", ""})
        EXPECT_FALSE(leseRfc3339(text)) << text;
}

TEST(LokaleZeit, MidnightsAcrossDaylightSavingChange) {
    Zeitzone berlin("Europe/Berlin");
    // Sunday 30 March 2025 has 23 hours in Berlin.
    const Zeitpunkt mittag = utc(2025, 3, 30, 11);
    const Zeitpunkt mitternacht = lokaleMitternacht(mittag);
    EXPECT_EQ(mitternacht, utc(2025, 3, 29, 23));
    EXPECT_EQ(plusKalendertage(mitternacht, 1), utc(2025, 3, 30, 22));
    EXPECT_EQ(plusKalendertage(mitternacht, -1), utc(2025, 3, 28, 23));
    EXPECT_EQ(plusKalendertage(mitternacht, 1) - mitternacht, hours{23});
}

// Havana puts 01:00 back to 00:00 on 2 November 2025, so midnight happens twice there, and
// the day starts at the first; on 9 March 2025 it skips from 00:00 to 01:00, and the day
// starts at the change.
TEST(LokaleZeit, DayStartsAtTheEarliestInstantOfItsDate) {
    std::optional<Zeitzone> havanna;
    try {
        havanna.emplace("America/Havana");
    } catch (const std::invalid_argument&) {
        GTEST_SKIP() << "no Windows zone is known here for America/Havana";
    }
    const Zeitpunkt erste = utc(2025, 11, 2, 4), zweite = utc(2025, 11, 2, 5);
    EXPECT_EQ(lokaleMitternacht(erste + minutes{30}), erste);
    EXPECT_EQ(lokaleMitternacht(zweite + minutes{30}), erste);
    EXPECT_EQ(lokaleMitternacht(utc(2025, 11, 2, 17)), erste);
    EXPECT_EQ(lokaleMitternacht(erste - seconds{1}), utc(2025, 11, 1, 4));
    EXPECT_EQ(plusKalendertage(utc(2025, 11, 1, 4), 1), erste);
    EXPECT_EQ(plusKalendertage(erste, 1), utc(2025, 11, 3, 5));  // a day of 25 hours
    EXPECT_EQ(plusKalendertage(utc(2025, 11, 3, 5), -1), erste);
    EXPECT_EQ(lokaleMitternacht(utc(2025, 3, 9, 17)), utc(2025, 3, 9, 5));
    EXPECT_EQ(plusKalendertage(utc(2025, 3, 8, 5), 1), utc(2025, 3, 9, 5));
}

TEST(LokaleZeit, RollsOverOutOfRangeFields) {
    Zeitzone utcZone("UTC");
    EXPECT_EQ(ausLokal(2025, 4, 31, 9, 75, 0), utc(2025, 5, 1, 10, 15));
    const LokaleZeit l = lokal(utc(2025, 3, 7, 14, 5, 9));
    EXPECT_EQ(l.wochentag, 5);
    EXPECT_EQ(l.stunde, 14);

    const struct {
        int j, mo, t, h, mi, s;
        Zeitpunkt erwartet;
    } faelle[] = {
        {2025, 13, 1, 0, 0, 0, utc(2026, 1, 1)},
        {2025, 0, 1, 0, 0, 0, utc(2024, 12, 1)},
        {2025, -11, 1, 0, 0, 0, utc(2024, 1, 1)},
        {2025, 1, 0, 0, 0, 0, utc(2024, 12, 31)},
        {2024, 2, 30, 0, 0, 0, utc(2024, 3, 1)},
        {2025, 2, 29, 0, 0, 0, utc(2025, 3, 1)},
        {2025, 3, 1, -1, 0, 0, utc(2025, 2, 28, 23)},
        {2025, 1, 1, 0, 0, -1, utc(2024, 12, 31, 23, 59, 59)},
        {2025, 12, 31, 24, 0, 0, utc(2026, 1, 1)},
        {2025, 3, 7, 0, 0, 86400 * 3, utc(2025, 3, 10)},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(ausLokal(f.j, f.mo, f.t, f.h, f.mi, f.s), f.erwartet)
            << f.j << "-" << f.mo << "-" << f.t << " " << f.h << ":" << f.mi << ":" << f.s;
}

// An instant outside what Zeitpunkt holds gives none, in a zone with rules and in UTC, as an
// RFC 3339 text of it does not parse.
TEST(LokaleZeit, InstantBeyondWhatTheTimeHoldsGivesNone) {
    for (const char* name : {"UTC", "Europe/Berlin"}) {
        Zeitzone zone(name);
        for (const int jahr : {0, 1, 1677, 2263, 2612, 9999})
            EXPECT_FALSE(ausLokal(jahr, 6, 1, 12, 0, 0)) << name << " " << jahr;
        EXPECT_FALSE(ausLokal(2262, 1, 1, 0, 0, 86400 * 365)) << name;
        EXPECT_TRUE(ausLokal(2262, 1, 1, 0, 0, 0)) << name;
        EXPECT_TRUE(ausLokal(1678, 1, 1, 0, 0, 0)) << name;
    }
    EXPECT_FALSE(leseRfc3339("2612-01-02T15:05:00Z"));
    EXPECT_FALSE(leseRfc3339("0000-01-02T15:05:00Z"));
}

// The clock just before and at each change, and on new year's eve where the local year is
// not the UTC year (its rules decide).
TEST(LokaleZeit, ClockAroundDaylightSavingChanges) {
    const struct {
        const char* zone;
        Zeitpunkt t;
        const char* erwartet;
    } faelle[] = {
        {"Europe/Berlin", utc(2025, 3, 30, 0, 59, 59), "2025-03-30T01:59:59+01:00"},
        {"Europe/Berlin", utc(2025, 3, 30, 1), "2025-03-30T03:00:00+02:00"},
        {"Europe/Berlin", utc(2025, 10, 26, 0, 59, 59), "2025-10-26T02:59:59+02:00"},
        {"Europe/Berlin", utc(2025, 10, 26, 1), "2025-10-26T02:00:00+01:00"},
        {"Australia/Sydney", utc(2025, 4, 5, 15, 59, 59), "2025-04-06T02:59:59+11:00"},
        {"Australia/Sydney", utc(2025, 4, 5, 16), "2025-04-06T02:00:00+10:00"},
        {"Australia/Sydney", utc(2025, 10, 4, 15, 59, 59), "2025-10-05T01:59:59+10:00"},
        {"Australia/Sydney", utc(2025, 10, 4, 16), "2025-10-05T03:00:00+11:00"},
        {"Australia/Sydney", utc(2025, 12, 31, 13, 30), "2026-01-01T00:30:00+11:00"},
        {"America/St_Johns", utc(2026, 1, 1, 2), "2025-12-31T22:30:00-03:30"},
    };
    for (const auto& f : faelle) {
        Zeitzone zone(f.zone);
        EXPECT_EQ(rfc3339Lokal(f.t), f.erwartet) << f.zone;
    }
}

// A wall time that the spring change skips, or the autumn change repeats, is read as standard
// time, in both hemispheres; a summer time as summer time.
TEST(LokaleZeit, SkippedAndRepeatedWallTimesReadAsStandardTime) {
    const struct {
        const char* zone;
        int j, mo, t, h, mi;
        Zeitpunkt erwartet;
    } faelle[] = {
        {"Europe/Berlin", 2025, 3, 30, 2, 30, utc(2025, 3, 30, 1, 30)},
        {"Europe/Berlin", 2025, 10, 26, 2, 30, utc(2025, 10, 26, 1, 30)},
        {"Europe/Berlin", 2025, 3, 29, 26, 30, utc(2025, 3, 30, 1, 30)},
        {"Europe/Berlin", 2025, 7, 1, 12, 0, utc(2025, 7, 1, 10)},
        {"America/New_York", 2025, 3, 9, 2, 30, utc(2025, 3, 9, 7, 30)},
        {"America/New_York", 2025, 11, 2, 1, 30, utc(2025, 11, 2, 6, 30)},
        {"Australia/Sydney", 2025, 10, 5, 2, 30, utc(2025, 10, 4, 16, 30)},
        {"Australia/Sydney", 2025, 4, 6, 2, 30, utc(2025, 4, 5, 16, 30)},
        {"Australia/Sydney", 2025, 1, 15, 12, 0, utc(2025, 1, 15, 1)},
    };
    for (const auto& f : faelle) {
        Zeitzone zone(f.zone);
        EXPECT_EQ(ausLokal(f.j, f.mo, f.t, f.h, f.mi, 0), f.erwartet)
            << f.zone << " " << f.j << "-" << f.mo << "-" << f.t << " " << f.h << ":" << f.mi;
    }
}

TEST(LokaleZeit, Rfc3339WithLocalOffset) {
    {
        Zeitzone berlin("Europe/Berlin");
        EXPECT_EQ(rfc3339Lokal(utc(2026, 3, 7, 13, 5, 9) + milliseconds{900}),
                  "2026-03-07T14:05:09+01:00");
    }
    {
        Zeitzone ny("America/St_Johns");
        EXPECT_EQ(rfc3339Lokal(utc(2026, 1, 7, 13)), "2026-01-07T09:30:00-03:30");
    }
    Zeitzone utcZone("UTC");
    EXPECT_EQ(rfc3339Lokal(utc(2026, 1, 7, 13)), "2026-01-07T13:00:00Z");
}

}  // namespace
}  // namespace quendrel
