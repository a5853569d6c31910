/*
 * Checks the rules that turn limit readings and forecasts into warnings, on an invented clock, so
 * that hours and weeks pass without waiting. For the thresholds, tables of readings are played row
 * by row into one rules object, and each row states what must come out at that moment. The object
 * remembers what it has reported, so a row's result depends on the rows before it, and independent
 * cases need an object of their own. The forecast test walks one object through several windows in
 * the same way, and the wording of titles and texts is compared literally.
 */
#include "app/tray/warnungen.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quendrel {
namespace {

using namespace std::chrono_literals;

// A fixed instant, 20000 days after the clock's epoch, so no result depends on when the test runs.
constexpr Zeitpunkt start = Zeitpunkt{} + std::chrono::hours{24 * 20000};

// One reading of both limits after `minuten` on the clock; a negative percentage: no reading.
struct Blick {
    int minuten;
    double h5;
    // Minutes to the reset as this reading reports them. Together with `minuten` they place the
    // reset on the clock: minute 2 with 117 left means minute 119.
    std::int64_t h5Rest;
    double d7;
    std::int64_t d7Rest;
    // What this row alone must raise, in order; {} means the rules stay silent.
    std::vector<Warnung> erwartet;
};

std::optional<LimitWerte> werte(const Blick& b) {
    LimitWerte w;
    // NaN fails this comparison and becomes a missing reading, just like a negative number, while
    // infinity passes and reaches the rules as a value.
    if (b.h5 >= 0) w.H5 = LimitWert{b.h5, b.h5Rest};
    if (b.d7 >= 0) w.D7 = LimitWert{b.d7, b.d7Rest};
    return w;
}

// The percentage is a whole number because warnings carry the rounded figure: a reading of 79.5 is
// expected as 80. The field `art` keeps its default.
Warnung h5(int schwelle, long long p, std::int64_t rest) {
    return {.limit = Limit::Stunden5, .schwelle = schwelle, .prozent = p, .restMin = rest};
}
Warnung d7(int schwelle, long long p, std::int64_t rest) {
    return {.limit = Limit::Woche, .schwelle = schwelle, .prozent = p, .restMin = rest};
}

// One rules object serves all rows, since the memory between them is what is being tested.
void spiele(const std::vector<Blick>& blicke) {
    Warnungen regeln;
    for (const Blick& b : blicke) {
        SCOPED_TRACE("nach " + std::to_string(b.minuten) + " Minuten");
        EXPECT_EQ(regeln.Pruefen(werte(b), start + std::chrono::minutes{b.minuten}), b.erwartet);
    }
}

TEST(Warnungen, EinmalJeSchwelleUndPeriode) {
    // Two cases turn on where the reset lies. With the wobbling reset, minutes 0, 1 and 2 with
    // 120, 120 and 117 left give resets at 120, 121 and 119: one period, one warning. After a real
    // reset, minute 0 with 60 left gives 60, but minute 61 with 299 left gives 360, a new period,
    // so 84 % at minute 120 warns again.
    const struct {
        const char* name;
        std::vector<Blick> blicke;
    } faelle[] = {
        {"unter den Marken keine", {{0, 10, 300, 20, 5000, {}}, {1, 79.4, 299, 79, 4999, {}}}},
        {"80 steigend, dann 95, jede einmal",
         {{0, 70, 300, 10, 5000, {}},
          {1, 80, 299, 10, 4999, {h5(80, 80, 299)}},
          {2, 90, 298, 10, 4998, {}},
          {3, 95, 297, 10, 4997, {h5(95, 95, 297)}},
          {4, 99, 296, 10, 4996, {}}}},
        {"gerundet wie auf der Seite: 79,5 ist 80",
         {{0, 79.5, 100, 94.5, 3000, {h5(80, 80, 100), d7(95, 95, 3000)}}}},
        {"beide Marken auf einmal: nur die höhere, danach nicht die niedrigere",
         {{0, 50, 200, 10, 5000, {}},
          {1, 96, 199, 10, 4999, {h5(95, 96, 199)}},
          {2, 85, 198, 10, 4998, {}}}},
        {"zurück unter 80 und wieder darüber in derselben Periode: keine zweite",
         {{0, 81, 200, 10, 5000, {h5(80, 81, 200)}},
          {1, 60, 199, 10, 4999, {}},
          {2, 82, 198, 10, 4998, {}}}},
        {"schon beim ersten Blick darüber zählt als Überschreiten",
         {{0, 10, 200, 88, 5000, {d7(80, 88, 5000)}}}},
        {"neue Periode nach dem Reset: wieder",
         {{0, 85, 60, 10, 5000, {h5(80, 85, 60)}},
          {59, 90, 1, 10, 4941, {}},
          {61, 3, 299, 10, 4939, {}},
          {120, 84, 240, 10, 4880, {h5(80, 84, 240)}}}},
        {"die Reset-Zeit wackelt um eine Minute: dieselbe Periode",
         {{0, 85, 120, 10, 5000, {h5(80, 85, 120)}},
          {1, 86, 120, 10, 4999, {}},
          {2, 87, 117, 10, 4998, {}}}},
        {"eine fehlende Ablesung beendet die Periode nicht",
         {{0, 85, 120, 10, 5000, {h5(80, 85, 120)}},
          {1, -1, 0, 10, 4999, {}},
          {30, 86, 90, 10, 4970, {}}}},
        {"Reset fällig: die alte Zahl warnt nicht neu",
         {{0, 85, 1, 10, 5000, {h5(80, 85, 1)}},
          {1, 85, 0, 10, 4999, {}},
          {2, 85, -3, 10, 4998, {}}}},
        {"die Limits zählen getrennt",
         {{0, 81, 100, 96, 3000, {h5(80, 81, 100), d7(95, 96, 3000)}},
          {1, 97, 99, 97, 2999, {h5(95, 97, 99)}}}},
        {"keine Zahl: keine Warnung",
         {{0,
           std::numeric_limits<double>::quiet_NaN(),
           100,
           std::numeric_limits<double>::infinity(),
           3000,
           {}}}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Each call starts with fresh rules, so the order of the cases does not matter.
        spiele(fall.blicke);
    }
}

TEST(Warnungen, OhneLimitsNichts) {
    Warnungen regeln;
    // No limits at all and limits without a single reading are different inputs with the same
    // answer.
    EXPECT_TRUE(regeln.Pruefen(std::nullopt, start).empty());
    EXPECT_TRUE(regeln.Pruefen(LimitWerte{}, start).empty());
}

TEST(Warnungen, TexteMitDerRestzeitDerSeite) {
    EXPECT_EQ(warnTitel(h5(80, 82, 72)), "5-Stunden-Limit bei 80 %");
    EXPECT_EQ(warnText(h5(80, 82, 72)), "82 % verbraucht · Reset in 1 Std 12 Min");
    EXPECT_EQ(warnTitel(d7(95, 97, 3000)), "Wochenlimit bei 95 %");
    // 3000 minutes are two days (2880) and 120 minutes, hence 2 T 2 Std.
    EXPECT_EQ(warnText(d7(95, 97, 3000)), "97 % verbraucht · Reset in 2 T 2 Std");
    EXPECT_EQ(warnText(h5(95, 100, 1)), "100 % verbraucht · Reset in 1 Min");
}

}  // namespace
}  // namespace quendrel

namespace quendrel {
namespace {

// One turn's forecast of one cap: its figure, its reset and whether it runs out before it.
Vorschau eineGrenze(double p, Zeitpunkt reset, Zeitpunkt jetzt, bool knapp, double soll = 50) {
    // The remaining time is worked out from the two instants and cut to whole minutes: a reset 48
    // hours ahead gives 2880. The instant itself goes in as well.
    Grenze g{"woche:Opus",
             LimitArt::WocheTeil,
             "Opus",
             p,
             std::chrono::duration_cast<std::chrono::minutes>(reset - jetzt).count(),
             reset};
    Tempo t;
    t.Soll = soll;
    // Erreicht is set only for a cap that runs out, here always one hour before the reset.
    if (knapp) t.Erreicht = reset - std::chrono::hours{1};
    // The sentence is fixed text, not computed from `reset`; the test only checks that it reaches
    // the warning unchanged.
    return Vorschau{
        {{g, "Woche · Opus", t,
          knapp ? "Limit erreicht gegen Fr 08:30 (Reset Fr 09:30)" : "reicht bis zum Reset"}},
        0};
}

TEST(WarnungenVorschau, OnceAWindowWhenItRunsOutAndOnceWhenAWarnedCapResets) {
    using std::chrono::hours;
    using std::chrono::minutes;
    const Zeitpunkt reset = start + hours{48};
    const Zeitpunkt naechster = reset + hours{24 * 7};
    // The calls below build on each other: this object carries its memory from one window into the
    // next, so neither their order nor their times can be changed freely.
    Warnungen regeln;
    // Reduces warnings to their kinds, so one comparison covers number, order and kind.
    const auto arten = [](const std::vector<Warnung>& w) {
        std::vector<WarnArt> a;
        for (const auto& x : w) a.push_back(x.art);
        return a;
    };
    using V = std::vector<WarnArt>;
    // Early in the window a forecast says nothing yet.
    EXPECT_EQ(arten(regeln.PruefenVorschau(eineGrenze(5, reset, start, true, 5), start)), V{});
    const auto erste = regeln.PruefenVorschau(eineGrenze(40, reset, start, true), start);
    ASSERT_EQ(arten(erste), V{WarnArt::Prognose});
    EXPECT_EQ(warnTitel(erste[0]), "Woche · Opus: Limit vor dem Reset erreicht");
    EXPECT_EQ(warnText(erste[0]),
              "Limit erreicht gegen Fr 08:30 (Reset Fr 09:30) · 40 % verbraucht");
    // Once per window, even when the forecast recovers and falls back again.
    EXPECT_EQ(arten(regeln.PruefenVorschau(eineGrenze(41, reset, start + minutes{1}, false),
                                           start + minutes{1})),
              V{});
    // This 50 % is the last figure seen before the reset, and the reset message quotes it below.
    EXPECT_EQ(arten(regeln.PruefenVorschau(eineGrenze(50, reset, start + minutes{2}, true),
                                           start + minutes{2})),
              V{});
    // No readings for a while end nothing; the reset passing does.
    EXPECT_EQ(arten(regeln.PruefenVorschau({}, start + hours{1})), V{});
    // No forecast is passed in, so name, reset time and last figure must come from what the rules
    // remembered.
    const auto zurueck = regeln.PruefenVorschau({}, reset + minutes{1});
    ASSERT_EQ(arten(zurueck), V{WarnArt::Reset});
    EXPECT_EQ(warnTitel(zurueck[0]), "Woche · Opus zurückgesetzt");
    EXPECT_EQ(warnText(zurueck[0]), "Das Limit ist wieder frei (zuletzt 50 %)");
    EXPECT_EQ(arten(regeln.PruefenVorschau({}, reset + minutes{2})), V{});

    // The next window warns again; a window without any warning resets silently.
    const Zeitpunkt t = reset + minutes{3};
    EXPECT_EQ(arten(regeln.PruefenVorschau(eineGrenze(60, naechster, t, true), t)),
              V{WarnArt::Prognose});
    const Zeitpunkt danach = naechster + hours{24 * 7};
    // This time the reset shows in a forecast that already belongs to the following window, not in
    // an empty one.
    EXPECT_EQ(arten(regeln.PruefenVorschau(eineGrenze(1, danach, naechster, false), naechster)),
              V{WarnArt::Reset});
    // The window ending at `danach` only saw 1 % and no warning, so there is nothing to announce.
    EXPECT_EQ(
        arten(regeln.PruefenVorschau(eineGrenze(2, danach + hours{24 * 7}, danach, false), danach)),
        V{});
    // A cap already at its limit has had its 95 % warning; the forecast adds nothing.
    Warnungen voll;
    EXPECT_EQ(arten(voll.PruefenVorschau(eineGrenze(100, reset, start, true), start)), V{});
}

}  // namespace
}  // namespace quendrel
