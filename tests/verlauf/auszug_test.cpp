// The Verlauf view's extract: every day of the range, the range's totals by display name, the
// weekly course, and its three forms.
#include "verlauf/auszug.hpp"

#include <gtest/gtest.h>

#include "tests/ledger/transkript.hpp"

namespace quendrel::test {
namespace {

using namespace std::chrono;

TEST(VerlaufAuszug, EveryDayOfTheRangeWithItsModelsAndProjects) {
    // Days are local days, so the zone must be set before the extract is made.
    Zeitzone zone("Europe/Berlin");
    const Zeitpunkt jetzt = utc(2025, 3, 31, 10);  // the day after the change to summer time
    const std::vector<TagesZeile> zeilen = {
        {"2025-03-01", "claude-opus-4-1", "alt", 1, 1, 1, 1, 1},  // before the range
        {"2025-03-29", "claude-opus-4-1", "webshop", 10, 20, 30, 40, 2},
        {"2025-03-29", "claude-sonnet-4-5-20250929", "webshop", 1, 2, 3, 4, 1},
        {"2025-03-29", "claude-sonnet-4-5", "R&D, \"tools\"", 100, 0, 0, 0, 1},
        {"2025-03-31", "claude-opus-4-1", "webshop", 6, 5, 0, 0, 1},
    };
    // Only the two weekly_all readings of the last 14 days reach the course. The reading for a
    // single model is left out although it is recent.
    const std::vector<LimitAblesung> ablesungen = {
        {jetzt - hours{24 * 15}, "weekly_all", "", "", 90, {}, {}, {}},  // older than 14 days
        {jetzt - hours{24}, "weekly_all", "", "", 40, {}, {}, {}},
        {jetzt - hours{24}, "weekly_scoped", "opus", "Opus", 97, {}, {}, {}},
        {jetzt, "weekly_all", "", "", 41.5, {}, {}, {}},
    };
    // Three days means today and the two calendar days before it, one of which has only 23 hours.
    const VerlaufAuszug a = verlaufAuszug(zeilen, ablesungen, 3, jetzt);
    ASSERT_EQ(a.Tage.size(), 3u);
    EXPECT_EQ(a.Tage[0].Datum, "2025-03-29");
    EXPECT_EQ(a.Tage[1].Datum, "2025-03-30");
    EXPECT_EQ(a.Tage[2].Datum, "2025-03-31");
    // All four kinds of token count: 100 for Opus, 10 and 100 for the two Sonnet rows.
    EXPECT_EQ(a.Tage[0].Tokens(), 210);
    EXPECT_EQ(a.Tage[0].Antworten, 4);
    // A day without rows keeps its place with zeros, so the course has no gaps.
    EXPECT_EQ(a.Tage[1].Tokens(), 0);
    // Ids with the same display name are one model.
    using paare = std::vector<std::pair<std::string, std::int64_t>>;
    // Each list is sorted by its own tokens, largest first. Sonnet leads on the 29th with 10 + 100
    // against 100, but over the range Opus leads with 100 + 11 against 110.
    EXPECT_EQ(a.Tage[0].Modelle, (paare{{"Sonnet 4.5", 110}, {"Opus 4.1", 100}}));
    EXPECT_EQ(a.Modelle, (paare{{"Opus 4.1", 111}, {"Sonnet 4.5", 110}}));
    EXPECT_EQ(a.Projekte, (paare{{"webshop", 121}, {"R&D, \"tools\"", 100}}));
    // Input, for example, is 10 + 1 + 100 + 6 = 117; the row before the range adds nothing.
    EXPECT_EQ(std::vector<std::int64_t>({a.Ein, a.Aus, a.Cs, a.Cl}),
              std::vector<std::int64_t>({117, 27, 33, 44}));
    ASSERT_EQ(a.Woche.size(), 2u);
    EXPECT_EQ(a.Woche[1].second, 41.5);

    const std::string json = alsJson(a);
    const std::string anfang =
        "{\"tage\":[{\"datum\":\"2025-03-29\",\"tokens\":210,\"ein\":111,\"aus\":22,\"cs\":33,"
        "\"cl\":44,\"antworten\":4,\"modelle\":[[\"Sonnet 4.5\",110],[\"Opus 4.1\",100]]";
    EXPECT_EQ(json.substr(0, anfang.size()), anfang);
    EXPECT_NE(json.find("\"projekte\":[[\"webshop\",121],[\"R\\u0026D, \\\"tools\\\"\",100]]"),
              std::string::npos);
    // The times of the course are milliseconds since the Unix epoch, here exactly 24 hours apart.
    EXPECT_NE(
        json.find("\"teile\":[117,27,33,44],\"woche\":[[1743328800000,40],[1743415200000,41.5]]"),
        std::string::npos);
    // In CSV the comma forces quotes around the name and its own quotes are doubled. A project's
    // row carries only its total, the remaining columns stay empty, and the line ends in CR LF.
    EXPECT_NE(alsCsv(a).find("2025-03-29,projekt,\"R&D, \"\"tools\"\"\",100,,,,,\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace quendrel::test
