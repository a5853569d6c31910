/*
 * Checks the forecast for a usage limit. tempo() takes the percentage used, the reset, the present
 * time, earlier readings and the ledger's token counts, and gives the share of the window elapsed,
 * the percentage expected at the reset, the moment 100 % is reached and the tokens left.
 * tempoText() then turns that result, with the same reset and present time, into the sentence
 * shown. One table takes each case through both calls; a second test covers input that allows no
 * forecast and a window that has not begun.
 */
#include "limits/tempo.hpp"

#include <gtest/gtest.h>

#include "tests/limits/hilfen.hpp"

namespace quendrel {
namespace {

using namespace std::chrono;
using test::utc;

// Berlin is UTC+1 in March: utc(…, 14) is 15:00 on the clock.
struct Fall {
    // The name is printed with a failure. soll is the percentage of the window elapsed and
    // prognose the percentage expected at the reset. erreicht stays empty if the limit lasts until
    // then, and tokensRest if the tokens cannot be calibrated; the empty values are compared too.
    const char* was;
    TempoEingabe ein;
    double soll;
    double prognose;
    std::optional<Zeitpunkt> erreicht;
    const char* text;
    std::optional<std::int64_t> tokensRest = std::nullopt;
};

// p is the percentage used now and tokens the ledger's count for the same window, so 5'000'000
// tokens at 50 % make 100 000 a percent. With both defaults at 0 only the readings or the window's
// average can set the rate.
TempoEingabe sitzung(double p, std::vector<Messpunkt> verlauf, std::int64_t tokens = 0,
                     double proMinute = 0) {
    // The session resets at 17:00 and it is 15:00 now: three of its five hours have passed.
    return {LimitArt::Sitzung,
            p,
            utc(2025, 3, 11, 16),
            utc(2025, 3, 11, 14),
            std::move(verlauf),
            tokens,
            proMinute};
}

TEST(Tempo, TableOfWindowsRatesAndCalibration) {
    // The zone must be in force before tempo() and tempoText() run: the texts show local clock
    // time, and the month's window is one hour short of 31 days because of the change to summer
    // time.
    test::Zeitzone berlin{"Europe/Berlin"};
    const Zeitpunkt wochenReset = utc(2025, 3, 14, 8, 30);  // Friday 09:30
    const Zeitpunkt dienstag = utc(2025, 3, 11, 15, 20);    // Tuesday 16:20
    // The week began on Friday at 09:30, so 4 days, 6 hours and 50 minutes of its 168 hours have
    // passed, about 61.2 %.
    const double wocheSoll = 100.0 * (4 * 24 + 6 + 50 / 60.0) / (7 * 24);
    // The ledger's flow holds for ten minutes only, then the readings' rate takes over. At 500 000
    // tokens a minute and 100 000 a percent, 50 % grows to 100 % in ten minutes; the other 110
    // minutes add 5 % an hour, from 40 to 50 % in two hours, which gives about 109.2. In the quiet
    // case the first ten minutes add nothing, which gives about 59.2. After a fall the rate starts
    // from the low reading: 1 to 31 % in 160 minutes adds 22.5 in the two hours left.
    const Fall faelle[] = {
        {"30 % an hour since 13:00 reaches 100 % at 16:20",
         sitzung(60, {{utc(2025, 3, 11, 12), 0}, {utc(2025, 3, 11, 13), 30}}), 60, 120,
         utc(2025, 3, 11, 15, 20), "Limit erreicht gegen 16:20 (Reset 17:00)"},
        {"20 % an hour reaches 100 % exactly at the reset: that is making it",
         sitzung(60, {{utc(2025, 3, 11, 11), 0}}), 60, 100, std::nullopt, "reicht bis zum Reset"},
        {"readings over less than a twentieth of the window: the window's average",
         sitzung(30, {{utc(2025, 3, 11, 13, 55), 29}}), 60, 50, std::nullopt,
         "reicht bis zum Reset"},
        {"a fall marks a reset; the readings before it do not count",
         sitzung(31, {{utc(2025, 3, 11, 11, 10), 80}, {utc(2025, 3, 11, 11, 20), 1}}), 60,
         31 + 30.0 / 160 * 120, std::nullopt, "reicht bis zum Reset"},
        {"readings of other windows and of the future are left out",
         sitzung(30, {{utc(2025, 3, 11, 9), 0}, {utc(2025, 3, 11, 15), 99}}), 60, 50, std::nullopt,
         "reicht bis zum Reset"},
        {"the ledger's flow runs the limit out in ten minutes; calibrated 100 000 tokens a %",
         sitzung(50, {{utc(2025, 3, 11, 12), 40}}, 5'000'000, 500'000), 60, 100 + 5 * (110 / 60.0),
         utc(2025, 3, 11, 14, 10), "Limit erreicht gegen 15:10 (Reset 17:00)", 5'000'000},
        {"no flow just now: ten quiet minutes, then the readings' rate",
         sitzung(50, {{utc(2025, 3, 11, 12), 40}}, 5'000'000, 0), 60, 50 + 5 * (110 / 60.0),
         std::nullopt, "reicht bis zum Reset", 5'000'000},
        {"under 1 % gives no calibration", sitzung(0.5, {}, 1000, 10), 60, 0.5 + 0.5 / 3 * 2,
         std::nullopt, "reicht bis zum Reset"},
        {"at the limit already", sitzung(100, {}), 60, 100 + 100 / 3.0 * 2, utc(2025, 3, 11, 14),
         "Limit erreicht gegen 15:00 (Reset 17:00)"},
        {"the week without readings: its average",
         {LimitArt::Woche, 42, wochenReset, dienstag, {}, 0, 0},
         wocheSoll,
         42 / wocheSoll * 100,
         std::nullopt,
         "reicht bis zum Reset"},
        {"the week at 22 % a day since Monday runs out on Friday morning",
         {LimitArt::WocheTeil, 42, wochenReset, dienstag, {{dienstag - 24h, 20}}, 0, 0},
         wocheSoll,
         42 + 22 * (65 + 10 / 60.0) / 24,
         dienstag + duration_cast<Dauer>(duration<double>(58.0 / 22 * 86400)),
         "Limit erreicht gegen Fr 07:36 (Reset Fr 09:30)"},
        {"the month: a calendar month back, and no calibration beyond the ledger's days",
         {LimitArt::Monat, 20, utc(2025, 3, 31, 22), dienstag, {}, 9'000'000, 0},
         100.0 * (10 * 24 + 16 + 20 / 60.0) / (31 * 24 - 1),
         20 / (10 * 24 + 16 + 20 / 60.0) * (31 * 24 - 1),
         std::nullopt,
         "reicht bis zum Reset"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const auto t = tempo(f.ein);
        ASSERT_TRUE(t);
        EXPECT_NEAR(t->Soll, f.soll, 1e-9);
        EXPECT_NEAR(t->Prognose, f.prognose, 1e-6);
        // This has to stop the case on a mismatch, since the comparison below dereferences both
        // values.
        ASSERT_EQ(t->Erreicht.has_value(), f.erreicht.has_value());
        if (f.erreicht) {
            // The moment comes from a fractional rate, so it is compared within a millisecond
            // rather than exactly.
            EXPECT_LT(abs(*t->Erreicht - *f.erreicht), 1ms);
        }
        EXPECT_EQ(tempoText(*t, f.ein.reset, f.ein.jetzt), f.text);
        EXPECT_EQ(t->TokensRest, f.tokensRest);
    }
}

TEST(Tempo, NoForecastWithoutAWindow) {
    const Zeitpunkt jetzt = utc(2025, 3, 11, 14);
    // Four inputs give no forecast: credits without a reset, a reset at this very moment, a reset
    // already past, and a percentage that is not a number.
    EXPECT_FALSE(tempo({LimitArt::Extra, 30, nullZeit, jetzt, {}, 0, 0}));
    EXPECT_FALSE(tempo({LimitArt::Sitzung, 30, jetzt, jetzt, {}, 0, 0}));
    EXPECT_FALSE(tempo({LimitArt::Sitzung, 30, jetzt - 1min, jetzt, {}, 0, 0}));
    EXPECT_FALSE(tempo({LimitArt::Sitzung, std::nan(""), jetzt + 1h, jetzt, {}, 0, 0}));
    // The window has not begun by the clock (a reset more than five hours off): nothing has
    // elapsed, the figure should stand at 0.
    const auto frueh = tempo({LimitArt::Sitzung, 0, jetzt + 6h, jetzt, {}, 0, 0});
    // A reset six hours off puts the start of the five-hour window one hour ahead. Soll is held at
    // 0 instead of falling to -20, and no moment of reaching the limit is given.
    ASSERT_TRUE(frueh);
    EXPECT_EQ(frueh->Soll, 0);
    EXPECT_FALSE(frueh->Erreicht);
}

}  // namespace
}  // namespace quendrel
