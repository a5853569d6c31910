// The store against the ledger's rules, its readings, and its life across restarts.
#include "verlauf/verlauf.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/verlauf/geschichte.hpp"

namespace quendrel::test {
namespace {

using namespace std::chrono;

// Now: a Saturday in April whose 40 days reach back over the change to summer time.
const Zeitpunkt jetztFest = utc(2025, 4, 5, 13, 30);

struct Aufbau : ::testing::Test {
    Zeitzone zone{"Europe/Berlin"};
    TempOrdner ordner;
    fs::path transkripte = ordner / "projects";
    fs::path datei = ordner / "daten" / "verlauf.sqlite";

    VerlaufEinstellungen einstellungen() const {
        return {.Datei = datei, .Arbeiter = false, .Abgleichtakt = {}, .Wiederholung = {}};
    }
    // One start of the program: a new ledger and store, the first scan as far back as the
    // store asks, and the days written.
    std::vector<TagesZeile> starte(Zeitpunkt jetzt, Verbrauch& v, Verlauf& s) {
        v.Aktualisieren(jetzt, s.Rueckblick(jetzt));
        s.Abgleichen(v);
        return s.Tage("0000-00-00", "9999-99-99");
    }
};

TEST_F(Aufbau, TheFirstStartTakesInEveryDayAsTheLedgerCountsIt) {
    const auto dateien = schreibeGeschichte(transkripte, jetztFest, 40);
    Verbrauch v({transkripte});
    Verlauf s(einstellungen());
    EXPECT_EQ(s.Rueckblick(jetztFest), nullZeit);
    const auto tage = starte(jetztFest, v, s);

    const auto erwartet = erwarteteTage(dateien, jetztFest);
    ASSERT_EQ(tage.size(), erwartet.size());
    for (std::size_t i = 0; i < tage.size(); ++i) EXPECT_EQ(tage[i], erwartet[i]) << i;
    std::set<std::string> tageMitDaten;
    for (const auto& t : tage) tageMitDaten.insert(t.Tag);
    EXPECT_EQ(tageMitDaten.size(), 40u);
    EXPECT_EQ(*tageMitDaten.begin(), "2025-02-25");
    // The store has what it needs: from now on the ledger's eight days suffice.
    EXPECT_EQ(s.Rueckblick(jetztFest), jetztFest - hours{24 * 8});

    // Once written, the older days leave the ledger with its next scan.
    v.Aktualisieren(jetztFest + seconds{1});
    for (const eintrag& e : v.Eintraege()) EXPECT_GE(e.zeit, jetztFest - hours{24 * 8});
}

TEST_F(Aufbau, OldDaysOutliveTheirTranscriptsAndTodayKeepsGrowing) {
    const auto dateien = schreibeGeschichte(transkripte, jetztFest, 40);
    std::vector<TagesZeile> vorher;
    {
        Verbrauch v({transkripte});
        Verlauf s(einstellungen());
        vorher = starte(jetztFest, v, s);
    }
    // Claude Code's clean-up: every transcript older than 30 days goes.
    for (const auto& d : dateien)
        if (d.zeit < jetztFest - hours{24 * 30}) fs::remove(d.pfad);

    const Zeitpunkt spaeter = jetztFest + hours{2};
    Verbrauch v({transkripte});
    Verlauf s(einstellungen());
    EXPECT_EQ(s.Rueckblick(spaeter), spaeter - hours{24 * 8});
    EXPECT_EQ(starte(spaeter, v, s), vorher);

    // A new answer today adds to today's row only.
    antwort a;
    a.id = "msg_neu";
    a.req = "req_neu";
    a.zeit = stempel(spaeter);
    a.modell = "claude-opus-4-1";
    a.cwd = "/home/anna/webshop";
    a.ein = 1000;
    haengeAn(transkripte / "p0" / "neu.jsonl", a.json());
    v.Aktualisieren(spaeter + seconds{1});
    s.Abgleichen(v);
    auto nachher = s.Tage("0000-00-00", "9999-99-99");
    auto heute = [](std::vector<TagesZeile>& zeilen) {
        for (auto& z : zeilen)
            if (z.Tag == "2025-04-05" && z.Modell == "claude-opus-4-1" && z.Projekt == "webshop")
                return &z;
        return static_cast<TagesZeile*>(nullptr);
    };
    ASSERT_NE(heute(nachher), nullptr);
    const std::int64_t vorherEin = heute(vorher) ? heute(vorher)->Ein : 0;
    EXPECT_EQ(heute(nachher)->Ein, vorherEin + 1000);
    *heute(nachher) = heute(vorher) ? *heute(vorher) : *heute(nachher);
    if (!heute(vorher)) std::erase(nachher, *heute(nachher));
    EXPECT_EQ(nachher, vorher);
}

TEST_F(Aufbau, AStartAfterWeeksAwayTakesInTheDaysSinceTheLastWrite) {
    const fs::path alle = ordner / "alle";
    const auto dateien = schreibeGeschichte(alle, jetztFest, 40);
    const Zeitpunkt damals = jetztFest - hours{24 * 20};
    auto bringe = [&](bool frueh) {
        for (const auto& d : dateien) {
            if ((d.zeit < damals) != frueh) continue;
            const fs::path ziel = transkripte / fs::relative(d.pfad, alle);
            fs::create_directories(ziel.parent_path());
            fs::copy_file(d.pfad, ziel);
            setzeZeit(ziel, d.zeit);
        }
    };
    bringe(true);
    {
        // The last run, twenty days ago, saw what existed then.
        Verbrauch v({transkripte});
        Verlauf s(einstellungen());
        starte(damals, v, s);
    }
    bringe(false);
    Verbrauch v({transkripte});
    Verlauf s(einstellungen());
    EXPECT_EQ(s.Rueckblick(jetztFest), lokaleMitternacht(damals));
    EXPECT_EQ(starte(jetztFest, v, s), erwarteteTage(dateien, jetztFest));
}

TEST_F(Aufbau, ReadingsOfEveryKindComeBackOverATimeRange) {
    Verlauf s(einstellungen());
    const Zeitpunkt t1 = jetztFest, t2 = jetztFest + minutes{1}, t3 = jetztFest + minutes{2};
    const Zeitpunkt reset = jetztFest + hours{3};
    const std::vector<LimitAblesung> erste = {
        {t1, "session", "", "", 23, reset, {}, {}},
        {t1, "weekly_all", "", "", 41.5, reset + hours{48}, {}, {}},
        {t1, "weekly_scoped", "opus", "Opus", 97, reset + hours{48}, {}, {}},
        {t1, "weekly_scoped", "claude_code", "Claude Code", 12.25, reset, {}, {}},
        {t1, "monthly", "", "", 5, reset + hours{24 * 20}, {}, {}},
        {t1, "extra_usage", "", "", 30, std::nullopt, 15.5, 50},
    };
    s.SpeichereAblesungen(erste);
    s.SpeichereAblesungen({{t2, "session", "", "", 24, reset, {}, {}},
                           {t2, "session", "", "", std::nan(""), reset, {}, {}}});
    s.SpeichereAblesungen({{t3, "session", "", "", 25, reset, {}, {}}});

    EXPECT_EQ(s.Ablesungen(t1, t1), erste);
    const auto mitte = s.Ablesungen(t1 + nanoseconds{1}, t3);
    ASSERT_EQ(mitte.size(), 2u);  // the reading without a number is not kept
    EXPECT_EQ(mitte[0].Prozent, 24);
    EXPECT_EQ(mitte[1].Zeit, t3);
    EXPECT_EQ(s.Ablesungen(nullZeit, Zeitpunkt::max()).size(), 8u);
    EXPECT_TRUE(s.Ablesungen(t3 + nanoseconds{1}, Zeitpunkt::max()).empty());
}

TEST_F(Aufbau, NamesFromTranscriptsAreDataNotStatements) {
    antwort a;
    a.cwd = "/home/x/a'); DROP TABLE tage; --";
    a.modell = "claude-x\\\"'";
    a.zeit = stempel(jetztFest);
    haengeAn(transkripte / "p" / "s.jsonl", a.json());
    Verbrauch v({transkripte});
    Verlauf s(einstellungen());
    const auto tage = starte(jetztFest, v, s);
    ASSERT_EQ(tage.size(), 1u);
    EXPECT_EQ(tage[0].Projekt, "a'); DROP TABLE tage; --");
    EXPECT_EQ(tage[0].Modell, "claude-x\"'");
}

TEST_F(Aufbau, TheWorkerWritesTheFirstDaysAtOnceAndWhatIsQueuedBeforeItEnds) {
    const auto dateien = schreibeGeschichte(transkripte, jetztFest, 10);
    Verbrauch v({transkripte});
    {
        VerlaufEinstellungen e = einstellungen();
        e.Arbeiter = true;
        e.Abgleichtakt = hours{1};
        Verlauf s(e);
        v.Aktualisieren(jetztFest, s.Rueckblick(jetztFest));
        s.Abgleichen(v);
        s.Warten();
        EXPECT_EQ(s.Tage("0000-00-00", "9999-99-99"), erwarteteTage(dateien, jetztFest));
        // Readings and a changed ledger still queued when the store goes are written first.
        s.SpeichereAblesungen({{jetztFest, "session", "", "", 50, {}, {}, {}}});
        antwort a;
        a.id = "msg_spaet";
        a.zeit = stempel(jetztFest);
        haengeAn(transkripte / "p0" / "spaet.jsonl", a.json());
        v.Aktualisieren(jetztFest + seconds{1});
        s.Abgleichen(v);
    }
    auto alle = dateien;
    alle.push_back({transkripte / "p0" / "spaet.jsonl", jetztFest});
    Verlauf s(einstellungen());
    EXPECT_EQ(s.Tage("0000-00-00", "9999-99-99"), erwarteteTage(alle, jetztFest));
    EXPECT_EQ(s.Ablesungen(nullZeit, Zeitpunkt::max()).size(), 1u);
}

}  // namespace
}  // namespace quendrel::test
