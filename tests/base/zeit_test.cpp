#include "base/zeit.hpp"

#include <cstdlib>
#include <ctime>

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

TEST(LokaleZeit, RollsOverOutOfRangeFields) {
    Zeitzone utcZone("UTC");
    EXPECT_EQ(ausLokal(2025, 4, 31, 9, 75, 0), utc(2025, 5, 1, 10, 15));
    const LokaleZeit l = lokal(utc(2025, 3, 7, 14, 5, 9));
    EXPECT_EQ(l.wochentag, 5);
    EXPECT_EQ(l.stunde, 14);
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
