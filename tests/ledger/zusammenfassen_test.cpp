#include <map>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "ledger/verbrauch.hpp"
#include "tests/ledger/transkript.hpp"

namespace quendrel {
namespace {

using namespace std::chrono;
using namespace quendrel::test;

Zeitpunkt berlin(int j, int mo, int t, int h = 0, int mi = 0, int s = 0) {
    return *ausLokal(j, mo, t, h, mi, s);
}

antwort tokens(std::int64_t ein) {
    return {.ein = ein, .aus = 0, .cs = 0, .cl = 0};
}

// A ledger over one folder whose entries are written to one file per working folder; the
// summary is taken in Berlin time.
class Summe : public ::testing::Test {
protected:
    Zeitzone tz{"Europe/Berlin"};
    TempOrdner tmp;
    Verbrauch v{{tmp.pfad()}};
    std::map<std::string, fs::path> dateien;  // per cwd
    int zaehler = 0;
    std::optional<Zeitpunkt> geaendert;  // file time; an hour before "now" unless set

    void neu(Zeitpunkt t, antwort a = {}) {
        a.id = "m" + std::to_string(++zaehler);
        a.zeit = stempel(t);
        const auto [it, _] =
            dateien.try_emplace(a.cwd, tmp / (std::to_string(dateien.size()) + ".jsonl"));
        haengeAn(it->second, a.json());
    }
    Zusammenfassung summe(Zeitpunkt jetzt, std::optional<LimitWerte> limits = std::nullopt) {
        for (const auto& [_, p] : dateien) setzeZeit(p, geaendert.value_or(jetzt - hours{1}));
        v.Aktualisieren(jetzt);
        return v.Zusammenfassen(limits, jetzt);
    }
};

TEST_F(Summe, LastSecondOfYesterdayAndFirstSecondOfToday) {
    neu(berlin(2025, 3, 6, 23, 59, 59), tokens(1));
    neu(berlin(2025, 3, 7, 0, 0, 0), {.ein = 2, .aus = 3, .cs = 4, .cl = 5});
    const Zusammenfassung s = summe(berlin(2025, 3, 7, 10));
    EXPECT_EQ(*s.Tage, (std::vector<std::int64_t>{0, 0, 0, 0, 0, 1, 14}));
    EXPECT_EQ(s.Heute, 14);
    EXPECT_EQ(s.Woche, 15);
    EXPECT_EQ(s.AnfragenHeute, 1);
    EXPECT_EQ(s.Teile, (std::array<std::int64_t, 4>{2, 3, 4, 5}));
}

TEST_F(Summe, UtcStampLateInTheEveningCountsForTheNextLocalDay) {
    neu(utc(2025, 3, 6, 23, 30), tokens(7));
    EXPECT_EQ(summe(berlin(2025, 3, 7, 10)).Heute, 7);
}

TEST_F(Summe, TokensSinceAMomentOfEveryModelOrOfOneScope) {
    const Zeitpunkt jetzt = berlin(2025, 3, 7, 15);
    neu(jetzt - hours{6},
        {.modell = "claude-opus-4-1-20250805", .ein = 1, .aus = 0, .cs = 0, .cl = 0});
    neu(jetzt - hours{2},
        {.modell = "claude-opus-4-1-20250805", .ein = 10, .aus = 20, .cs = 0, .cl = 0});
    neu(jetzt - minutes{3},
        {.modell = "claude-sonnet-4-5-20250929", .ein = 100, .aus = 0, .cs = 0, .cl = 0});
    summe(jetzt);
    const auto summen = v.TokensSeit({{jetzt - hours{5}, ""},
                                      {jetzt - hours{5}, "Opus"},
                                      {jetzt - hours{7}, "opus"},
                                      {jetzt - minutes{5}, "Sonnet"},
                                      {jetzt - minutes{5}, "Haiku"}});
    EXPECT_EQ(summen, (std::vector<std::int64_t>{130, 30, 31, 100, 0}));
}

// Each turn asks again with the windows a second on; an answer kept from the turn before must
// be what a fresh count gives, whichever way the windows moved and whatever the ledger took in.
TEST_F(Summe, TokenAnswersFollowMovingWindowsAndEveryChangeOfTheLedger) {
    const Zeitpunkt jetzt = berlin(2025, 3, 7, 15);
    neu(jetzt - minutes{8}, tokens(1));
    neu(jetzt - minutes{4}, tokens(10));
    summe(jetzt);
    const auto seit = [&](Zeitpunkt t) {
        return v.TokensSeit({{t, ""}, {jetzt - hours{1}, "sonnet"}, {t, "opus"}});
    };
    const struct {
        const char* was;
        Zeitpunkt seit;
        std::int64_t soll;
    } schritte[] = {
        {"first count", jetzt - minutes{10}, 11},
        {"moved on, short of the earliest entry", jetzt - minutes{9}, 11},
        {"at the earliest entry, which still counts", jetzt - minutes{8}, 11},
        {"past it", jetzt - minutes{8} + seconds{1}, 10},
        {"moved back", jetzt - minutes{10}, 11},
        {"past both", jetzt - minutes{3}, 0},
    };
    for (const auto& s : schritte)
        EXPECT_EQ(seit(s.seit), (std::vector<std::int64_t>{s.soll, 11, 0})) << s.was;

    neu(jetzt - minutes{1}, tokens(100));
    summe(jetzt);
    EXPECT_EQ(seit(jetzt - minutes{3}), (std::vector<std::int64_t>{100, 111, 0})) << "new entry";
    // A later line of the same answer raises its counts.
    antwort spaeter = tokens(100);
    spaeter.id = "m3";
    spaeter.aus = 5;
    spaeter.zeit = stempel(jetzt - minutes{1});
    haengeAn(dateien.begin()->second, spaeter.json());
    summe(jetzt);
    EXPECT_EQ(seit(jetzt - minutes{3}), (std::vector<std::int64_t>{105, 116, 0})) << "raised";
}

TEST(SummeSommerzeit, EveryEntryLandsOnItsOwnDayInDaylightSavingWeeks) {
    Zeitzone tz{"Europe/Berlin"};
    const struct {
        Zeitpunkt jetzt;
        std::vector<std::string> tagnamen;
    } wochen[] = {
        {berlin(2025, 4, 1, 23), {"Mi", "Do", "Fr", "Sa", "So", "Mo", "Di"}},    // 30 March: 23 h
        {berlin(2025, 10, 28, 23), {"Mi", "Do", "Fr", "Sa", "So", "Mo", "Di"}},  // 26 Oct: 25 h
        {berlin(2025, 3, 30, 23), {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}},   // today 23 h
        {berlin(2025, 10, 26, 23), {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}},  // today 25 h
    };
    for (const auto& w : wochen) {
        TempOrdner tmp;
        const LokaleZeit heute = lokal(w.jetzt);
        std::string zeilen;
        for (int i = 0; i < 7; ++i) {
            const int tag = heute.tag - 6 + i;  // out-of-range days roll into the month before
            for (const Zeitpunkt t : {berlin(heute.jahr, heute.monat, tag, 0, 0, 0),
                                      berlin(heute.jahr, heute.monat, tag, 23, 59, 59)})
                zeilen += antwort{.id = stempel(t),
                                  .zeit = stempel(t),
                                  .ein = i + 1,
                                  .aus = 0,
                                  .cs = 0,
                                  .cl = 0}
                              .json();
        }
        schreibe(tmp / "s.jsonl", zeilen);
        Verbrauch v({tmp.pfad()});
        v.Aktualisieren(w.jetzt);
        const Zusammenfassung s = v.Zusammenfassen(std::nullopt, w.jetzt);
        EXPECT_EQ(*s.Tage, (std::vector<std::int64_t>{2, 4, 6, 8, 10, 12, 14}))
            << rfc3339Lokal(w.jetzt);
        EXPECT_EQ(*s.Tagnamen, w.tagnamen);
    }
}

// Havana puts 01:00 back to 00:00 on 2 November 2025, so midnight happens twice: an entry in
// the first of the two midnight hours is of the 2nd (the week's first day, six days later),
// one a second before it of the 1st.
TEST(SummeHavanna, EntryInTheFirstOfTwoMidnightHoursCountsForItsDay) {
    std::optional<Zeitzone> tz;
    try {
        tz.emplace("America/Havana");
    } catch (const std::invalid_argument&) {
        GTEST_SKIP() << "no Windows zone is known here for America/Havana";
    }
    TempOrdner tmp;
    schreibe(tmp / "s.jsonl",
             antwort{.id = "m1", .zeit = "2025-11-02T04:30:00Z", .ein = 1}.json() +
                 antwort{.id = "m2", .zeit = "2025-11-02T03:59:59Z", .ein = 10}.json());
    Verbrauch v({tmp.pfad()});
    const Zeitpunkt jetzt = utc(2025, 11, 8, 17);
    v.Aktualisieren(jetzt);
    const Zusammenfassung s = v.Zusammenfassen(std::nullopt, jetzt);
    EXPECT_EQ(*s.Tage, (std::vector<std::int64_t>{10, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.AnzahlProjekte, 1);
}

TEST_F(Summe, EntryBeforeTheFirstDayStillCountsForTheMinuteHighMark) {
    neu(berlin(2025, 2, 28, 20), tokens(500));  // the Friday before, 20:00
    const Zusammenfassung s = summe(berlin(2025, 3, 7, 10));
    EXPECT_EQ(*s.Tage, std::vector<std::int64_t>(7, 0));
    EXPECT_EQ(*s.Tagnamen, (std::vector<std::string>{"Sa", "So", "Mo", "Di", "Mi", "Do", "Fr"}));
    EXPECT_TRUE(s.Modelle->empty());
    EXPECT_TRUE(s.Projekte->empty());
    EXPECT_EQ(s.AnzahlProjekte, 0);
    EXPECT_EQ(s.MinuteMax, 500);
}

TEST_F(Summe, EntriesFromTheFuture) {
    const Zeitpunkt jetzt = berlin(2025, 3, 7, 10);
    neu(jetzt + seconds{30}, tokens(3));
    neu(berlin(2025, 3, 8, 1), tokens(40));  // tomorrow
    const Zusammenfassung s = summe(jetzt);
    EXPECT_EQ(s.Heute, 3);
    EXPECT_EQ(s.Woche, 3);
    EXPECT_EQ(s.AnfragenHeute, 1);
    EXPECT_EQ(s.ProMinute, 43);
    EXPECT_EQ(s.MinuteMax, 40);
}

TEST_F(Summe, TimeWindowsAreStrict) {
    const Zeitpunkt jetzt = berlin(2025, 3, 7, 10);
    neu(jetzt - seconds{60}, tokens(1));
    neu(jetzt - seconds{60} + nanoseconds{1}, tokens(2));
    neu(jetzt - hours{24 * 7}, tokens(1000));
    const Zusammenfassung s = summe(jetzt);
    EXPECT_EQ(s.ProMinute, 2);
    EXPECT_EQ(s.MinuteMax, 3);  // both recent entries share a minute; the week-old one is out
}

TEST(SummeMinuten, HighMarkIsTheNinetiethPercentileMinute) {
    const struct {
        std::vector<std::int64_t> minuten;
        std::int64_t erwartet;
    } faelle[] = {
        {{5, 1, 9}, 9},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 10},
        {{-5, 0}, 0},
        {{}, 0},
    };
    const Zeitpunkt jetzt = utc(2025, 3, 7, 10);
    for (const auto& f : faelle) {
        TempOrdner tmp;
        std::string zeilen;
        for (std::size_t i = 0; i < f.minuten.size(); ++i) {
            const Zeitpunkt t = jetzt - hours{2} + minutes{i};
            zeilen += antwort{.id = stempel(t),
                              .zeit = stempel(t),
                              .ein = f.minuten[i],
                              .aus = 0,
                              .cs = 0,
                              .cl = 0}
                          .json();
        }
        schreibe(tmp / "s.jsonl", zeilen);
        Verbrauch v({tmp.pfad()});
        v.Aktualisieren(jetzt);
        EXPECT_EQ(v.Zusammenfassen(std::nullopt, jetzt).MinuteMax, f.erwartet);
    }
}

TEST_F(Summe, FiveLargestProjectsAndTheRest) {
    const Zeitpunkt jetzt = berlin(2025, 3, 7, 10);
    for (int i = 1; i <= 7; ++i)
        neu(jetzt - hours{i},
            {.ein = i * 10, .aus = 0, .cs = 0, .cl = 0, .cwd = "/p/projekt" + std::to_string(i)});
    const Zusammenfassung s = summe(jetzt);
    ASSERT_EQ(s.Projekte->size(), 5u);
    EXPECT_EQ((*s.Projekte)[0].name, "projekt7");
    EXPECT_EQ((*s.Projekte)[4].wert, 30);
    EXPECT_EQ(s.ProjekteRest, 30);
    EXPECT_EQ(s.AnzahlProjekte, 7);
}

TEST_F(Summe, FewProjectsLeaveNoRestAndLongNamesAreCut) {
    const Zeitpunkt jetzt = berlin(2025, 3, 7, 10);
    const auto name = [](int zeichen) {
        std::string s;
        for (int i = 0; i < zeichen; ++i) s += i % 2 ? "\xC3\xA4" : "o";  // o and ä
        return s;
    };
    neu(jetzt - hours{1}, {.cwd = "/p/" + name(30)});
    neu(jetzt - hours{2}, tokens(1000));
    const Zusammenfassung s = summe(jetzt);
    ASSERT_EQ(s.Projekte->size(), 2u);
    EXPECT_EQ((*s.Projekte)[0].name, "webshop");
    EXPECT_EQ((*s.Projekte)[1].name, name(26));
    EXPECT_EQ(s.ProjekteRest, 0);
}

TEST_F(Summe, FourLargestModelsByDisplayName) {
    const Zeitpunkt jetzt = berlin(2025, 3, 7, 10);
    const std::pair<const char*, int> modelle[] = {
        {"claude-sonnet-4-5", 50}, {"claude-sonnet-4-5-20250929", 45},
        {"claude-opus-4-1", 90},   {"claude-haiku-4-5", 80},
        {"claude-opus-4", 70},     {"claude-3-5-haiku", 60},
    };
    for (const auto& [id, ein] : modelle)
        neu(jetzt - hours{1}, {.modell = id, .ein = ein, .aus = 0, .cs = 0, .cl = 0});
    const Zusammenfassung s = summe(jetzt);
    const std::vector<std::pair<std::string, std::int64_t>> erwartet = {
        {"Sonnet 4.5", 95}, {"Opus 4.1", 90}, {"Haiku 4.5", 80}, {"Opus 4", 70}};
    ASSERT_EQ(s.Modelle->size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(std::make_pair((*s.Modelle)[i].name, (*s.Modelle)[i].wert), erwartet[i]);
}

TEST_F(Summe, ActiveWhileAFileChangedLessThanSixSecondsAgo) {
    const Zeitpunkt jetzt = berlin(2025, 3, 7, 10);
    neu(jetzt - hours{1});
    geaendert = jetzt - seconds{5};
    EXPECT_TRUE(summe(jetzt).Aktiv);
    EXPECT_FALSE(summe(jetzt + seconds{1}).Aktiv);  // the same change, six seconds on
}

// A file touched to next year counts as changed now, not then: once it is gone the ledger
// goes quiet as after any change.
TEST_F(Summe, FileStampedInTheFutureCountsAsChangedNow) {
    const Zeitpunkt jetzt = berlin(2025, 3, 7, 10);
    neu(jetzt - hours{1});
    geaendert = jetzt + hours{24 * 365};
    EXPECT_TRUE(summe(jetzt).Aktiv);
    EXPECT_EQ(v.LetzteAenderung(), jetzt);
    for (const auto& [_, p] : dateien) fs::remove(p);
    v.Aktualisieren(jetzt + seconds{6});
    EXPECT_FALSE(v.Zusammenfassen(std::nullopt, jetzt + seconds{6}).Aktiv);
}

TEST_F(Summe, EntryWithoutTokensStillCounts) {
    const Zeitpunkt jetzt = berlin(2025, 3, 7, 10);
    neu(jetzt - hours{1}, tokens(0));
    const Zusammenfassung s = summe(jetzt);
    EXPECT_EQ(s.AnfragenHeute, 1);
    ASSERT_EQ(s.Modelle->size(), 1u);
    EXPECT_EQ((*s.Modelle)[0].wert, 0);
    EXPECT_EQ(s.AnzahlProjekte, 1);
}

TEST_F(Summe, EmptyLedgerGivesAFullRecordOfZeros) {
    const LimitWerte limits{std::nullopt, LimitWert{41.5, 5432}};
    EXPECT_EQ(alsJson(summe(berlin(2025, 3, 7, 14, 5, 59), limits)),
              R"({"typ":"daten","uhr":"14:05","datum":"07.03.","heute":0,"teile":[0,0,0,0],)"
              R"("woche":0,"tage":[0,0,0,0,0,0,0],"tagnamen":["Sa","So","Mo","Di","Mi","Do","Fr"],)"
              R"("modelle":[],"projekte":[],"projekte_rest":0,"anzahl_projekte":0,)"
              R"("anfragen_heute":0,"pro_minute":0,"minute_max":0,"aktiv":false,)"
              R"("limits":{"d7":{"p":41.5,"rest_min":5432}}})");
}

TEST_F(Summe, HugeCountsWrapInsteadOfOverflowing) {
    const Zeitpunkt jetzt = berlin(2025, 3, 7, 10);
    constexpr std::int64_t gross = INT64_MAX;
    neu(jetzt - seconds{1}, {.ein = gross, .aus = gross, .cs = gross, .cl = gross});
    neu(jetzt - seconds{2}, {.ein = gross, .aus = gross, .cs = gross, .cl = gross});
    const Zusammenfassung s = summe(jetzt);
    EXPECT_EQ(s.AnfragenHeute, 2);
    EXPECT_EQ(s.Heute, -8);  // eight times INT64_MAX, modulo 2^64
}

}  // namespace
}  // namespace quendrel
