/*
 * Checks how the preview is put together from the caps, their readings and the ledger.
 * tokenFragen() turns the caps into questions for the ledger, and vorschauAus() takes the answers
 * as a plain list matched by position, so caps and answers must keep the same order between the
 * two calls. The result holds a title, a forecast and its text for each cap, and the index of the
 * one that binds.
 */
#include "limits/vorschau.hpp"

#include <gtest/gtest.h>

#include "tests/limits/hilfen.hpp"

namespace quendrel {
namespace {

using namespace std::chrono;
using test::utc;

TEST(Vorschau, TitlesTheBindingCapAndTheLedgersAnswersPerCap) {
    test::Zeitzone berlin{"Europe/Berlin"};
    const Zeitpunkt jetzt = utc(2025, 3, 11, 14);  // 15:00
    const Zeitpunkt woche = utc(2025, 3, 14, 8, 30);
    const std::vector<Grenze> grenzen{
        {"h5", LimitArt::Sitzung, "", 60, 120, utc(2025, 3, 11, 16)},
        {"d7", LimitArt::Woche, "", 42, 4170, woche},
        {"woche:Opus", LimitArt::WocheTeil, "Opus", 97, 4170, woche},
        {"woche:Sonnet", LimitArt::WocheTeil, "Sonnet", 97, 4170, woche},
        {"extra", LimitArt::Extra, "", 99, std::nullopt, nullZeit},
    };
    const auto fragen = tokenFragen(grenzen, jetzt);
    // Two questions per cap, even for the credits: cap i asks at 2i for its whole window and at
    // 2i+1 for the recent flow. Index 5 is therefore the flow of the third cap, Opus.
    ASSERT_EQ(fragen.size(), 10u);
    EXPECT_EQ(fragen[0].seit, utc(2025, 3, 11, 11));
    EXPECT_EQ(fragen[0].modell, "");
    EXPECT_EQ(fragen[5].seit, jetzt - flussSpanne);
    EXPECT_EQ(fragen[5].modell, "Opus");

    std::vector<std::int64_t> tokens(10, 0);
    tokens[0] = 6'000'000;  // the session: 100 000 tokens a percent
    tokens[1] = 2'500'000;  // 500 000 a minute: 5 % a minute runs it out in eight
    // Readings are found by the cap's key; the caps without an entry here have no readings to go
    // by.
    const Messreihen reihen{{"h5", {{utc(2025, 3, 11, 12), 0}}}};
    const Vorschau v = vorschauAus(grenzen, reihen, tokens, jetzt);
    ASSERT_EQ(v.Grenzen.size(), 5u);
    std::vector<std::string> titel;
    for (const auto& g : v.Grenzen) titel.push_back(g.Titel);
    EXPECT_EQ(titel, (std::vector<std::string>{"5 Std", "Woche", "Woche · Opus", "Woche · Sonnet",
                                               "Extra-Nutzung"}));
    EXPECT_EQ(v.Bindend, 2u);  // the first of two equal highest caps; the credits do not bind
    ASSERT_TRUE(v.Grenzen[0].tempo);
    // 40 % are left at 100 000 tokens a percent.
    EXPECT_EQ(v.Grenzen[0].tempo->TokensRest, 4'000'000);
    EXPECT_EQ(v.Grenzen[0].TempoText, "Limit erreicht gegen 15:08 (Reset 17:00)");
    EXPECT_FALSE(v.Grenzen[4].tempo);
    EXPECT_EQ(v.Grenzen[4].TempoText, "");

    // With no caps there is no index to give, so Bindend stays empty.
    EXPECT_FALSE(vorschauAus({}, {}, {}, jetzt).Bindend);
}

}  // namespace
}  // namespace quendrel
