#include "limits/limits.hpp"

#include <algorithm>
#include <atomic>

#include <gtest/gtest.h>

#include "tests/limits/hilfen.hpp"

namespace quendrel {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::utc;

const std::string statusAufruf = "auth status --json";
const std::string nutzungAufruf =
    "-p /usage --output-format stream-json --verbose --no-session-persistence";
const std::string anmeldeAufruf = "auth login --claudeai";

// The stand-in tool on a private search path, home folder and temporary folder (each under
// the names both platforms read), with both clocks in the test's hand: the wall clock stands
// at Tuesday 11 March 2025, 16:20 in Berlin.
class LimitsDienst : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& ordner : {bin, heim, tmp}) fs::create_directories(ordner);
    }

    void installiere() { test::stellvertreter(bin); }
    void antwort(const char* name, const char* fixture) {
        fs::copy_file(test::testdaten / "daten" / fixture, bin / name,
                      fs::copy_options::overwrite_existing);
    }

    LimitsEinstellungen einstellungen() {
        LimitsEinstellungen e;
        e.Uhr = [this] { return steady_clock::time_point(nanoseconds(mono.load())); };
        e.Wanduhr = [this] { return Zeitpunkt(nanoseconds(wand.load())); };
        e.Arbeiter = false;
        return e;
    }
    void vorstellen(nanoseconds d) { mono += d.count(); }
    void wandVor(nanoseconds d) { wand += d.count(); }

    std::vector<std::string> zeilen(const char* name) {
        return test::zeilen(test::lies(bin / name));
    }
    std::size_t anzahl(const std::string& aufruf) {
        const auto a = zeilen("aufrufe");
        return static_cast<std::size_t>(std::count(a.begin(), a.end(), aufruf));
    }

    test::TempOrdner platz;
    const fs::path bin = platz / "bin", heim = platz / "heim", tmp = platz / "tmp";
    const fs::path programm = bin / pfadAus("claude" + test::programmEndung());
    test::Variable pfad{"PATH", pfadText(bin)};
    test::Variable home{"HOME", pfadText(heim)};
    test::Variable profil{"USERPROFILE", pfadText(heim)};
    test::Variable roaming{"APPDATA", std::nullopt};
    test::Variable lokal{"LOCALAPPDATA", std::nullopt};
    test::Variable tmpdir{"TMPDIR", pfadText(tmp)};
    test::Variable tmpWin{"TMP", pfadText(tmp)};
    test::Variable tempWin{"TEMP", pfadText(tmp)};
    test::Variable konfig{"QUENDREL_TEST_CONFIG", std::nullopt};
    test::Zeitzone berlin{"Europe/Berlin"};
    std::atomic<std::int64_t> mono{0};
    std::atomic<std::int64_t> wand{utc(2025, 3, 11, 15, 20).time_since_epoch().count()};
};

void erwarte(const std::optional<LimitWert>& w, double p, std::int64_t restMin) {
    ASSERT_TRUE(w);
    EXPECT_EQ(w->P, p);
    EXPECT_EQ(w->RestMin, restMin);
}

TEST_F(LimitsDienst, WithoutToolNothingRunsUntilTheToolIsInstalled) {
    Limits limits(einstellungen());
    EXPECT_EQ(limits.Programm(), "");
    limits.abfragen();
    limits.Anmelden();
    EXPECT_FALSE(limits.Werte());
    const AnmeldeStand stand = limits.Anmeldung();
    EXPECT_EQ(stand.angemeldet, -1);
    EXPECT_EQ(stand.abo, "");
    EXPECT_FALSE(stand.anmeldung);

    installiere();
    antwort("status", "status_angemeldet.json");
    antwort("nutzung", "nutzung_liste_und_text.jsonl");
    limits.abfragen();
    EXPECT_EQ(pfadAus(limits.Programm()), programm);
    EXPECT_TRUE(limits.Werte());
}

TEST_F(LimitsDienst, RefreshStoresTheListReadingsOverTheText) {
    installiere();
    antwort("status", "status_angemeldet.json");
    antwort("nutzung", "nutzung_liste_und_text.jsonl");
    Limits limits(einstellungen());
    limits.abfragen();
    EXPECT_EQ(zeilen("aufrufe"), (std::vector<std::string>{statusAufruf, nutzungAufruf}));
    const AnmeldeStand stand = limits.Anmeldung();
    EXPECT_EQ(stand.angemeldet, 1);
    EXPECT_EQ(stand.abo, "max");
    const auto werte = limits.Werte();
    ASSERT_TRUE(werte);
    erwarte(werte->H5, 23, 120);
    erwarte(werte->D7, 41.5, 3910);
}

TEST_F(LimitsDienst, EveryCapInOrderAndEachRefreshReported) {
    installiere();
    antwort("status", "status_angemeldet.json");
    antwort("nutzung", "nutzung_teilgrenzen.jsonl");
    Limits limits(einstellungen());
    std::vector<std::pair<Zeitpunkt, std::size_t>> gemeldet;
    limits.SetzeGelesen([&](Zeitpunkt zeit, const limitKarte& werte) {
        gemeldet.emplace_back(zeit, werte.size());
    });
    limits.abfragen();
    ASSERT_EQ(gemeldet.size(), 1u);
    EXPECT_EQ(gemeldet[0], (std::pair{utc(2025, 3, 11, 15, 20), std::size_t{5}}));

    const auto grenzen = limits.Grenzen();
    std::vector<std::string> schluessel;
    for (const Grenze& g : grenzen) schluessel.push_back(g.Schluessel);
    EXPECT_EQ(schluessel, (std::vector<std::string>{"h5", "d7", "woche:Opus", "monat", "extra"}));
    EXPECT_EQ(grenzen[2].Name, "Opus");
    EXPECT_EQ(grenzen[2].P, 97);
    EXPECT_EQ(grenzen[2].RestMin, 3910);
    EXPECT_FALSE(grenzen[4].RestMin);
    // The summary's two limits are what they always were.
    const auto werte = limits.Werte();
    ASSERT_TRUE(werte);
    erwarte(werte->H5, 23, 120);
    erwarte(werte->D7, 42, 3910);

    // Past the session's and the week's resets only the month and the credits would stay:
    // without a main limit there are no readings, as for the summary.
    wandVor(hours{24 * 3});
    EXPECT_FALSE(limits.Werte());
    EXPECT_TRUE(limits.Grenzen().empty());

    // A refresh that finds nothing reports nothing.
    antwort("nutzung", "nutzung_mehrere_ergebnisse.jsonl");
    limits.abfragen();
    EXPECT_EQ(gemeldet.size(), 1u);
}

TEST_F(LimitsDienst, TextReadingsWhenTheListGivesNothing) {
    installiere();
    antwort("status", "status_angemeldet.json");
    antwort("nutzung", "nutzung_nur_text.jsonl");
    Limits limits(einstellungen());
    limits.abfragen();
    const auto werte = limits.Werte();
    ASSERT_TRUE(werte);
    erwarte(werte->H5, 23, 22 * 60 + 40);
    erwarte(werte->D7, 41.5, 3910);
}

TEST_F(LimitsDienst, LoggedOutClearsReadingsAndPlanWithoutAskingForUsage) {
    installiere();
    antwort("status", "status_angemeldet.json");
    antwort("nutzung", "nutzung_liste_und_text.jsonl");
    Limits limits(einstellungen());
    limits.abfragen();
    ASSERT_TRUE(limits.Werte());

    antwort("status", "status_abgemeldet.json");
    limits.abfragen();
    EXPECT_EQ(zeilen("aufrufe"),
              (std::vector<std::string>{statusAufruf, nutzungAufruf, statusAufruf}));
    EXPECT_EQ(limits.Anmeldung().angemeldet, 0);
    EXPECT_EQ(limits.Anmeldung().abo, "");
    EXPECT_FALSE(limits.Werte());
}

TEST_F(LimitsDienst, UnreadableStatusKeepsTheStateAndUsageStillCounts) {
    installiere();
    test::schreibe(bin / "status", "Error: something went wrong\n");
    antwort("nutzung", "nutzung_liste_und_text.jsonl");
    Limits limits(einstellungen());
    limits.abfragen();
    EXPECT_EQ(limits.Anmeldung().angemeldet, -1);
    ASSERT_TRUE(limits.Werte());

    antwort("status", "status_angemeldet.json");
    limits.abfragen();
    test::schreibe(bin / "status", R"({"loggedIn":"yes"})");
    antwort("nutzung", "nutzung_nur_text.jsonl");
    limits.abfragen();
    EXPECT_EQ(limits.Anmeldung().angemeldet, 1);
    EXPECT_EQ(limits.Anmeldung().abo, "max");
    ASSERT_TRUE(limits.Werte());
    EXPECT_EQ(limits.Werte()->H5->RestMin, 22 * 60 + 40);
}

TEST_F(LimitsDienst, ReadingsStayThroughEmptyAnswersForFifteenMinutes) {
    installiere();
    antwort("status", "status_angemeldet.json");
    antwort("nutzung", "nutzung_liste_und_text.jsonl");
    Limits limits(einstellungen());
    limits.abfragen();

    fs::remove(bin / "nutzung");  // no output at all
    limits.abfragen();
    test::schreibe(bin / "nutzung", "plain text\n");
    limits.abfragen();
    antwort("nutzung", "nutzung_mehrere_ergebnisse.jsonl");
    limits.abfragen();
    EXPECT_EQ(anzahl(nutzungAufruf), 4u);

    vorstellen(900s);
    const auto werte = limits.Werte();
    ASSERT_TRUE(werte);
    erwarte(werte->H5, 23, 120);
    vorstellen(1ns);
    EXPECT_FALSE(limits.Werte());
}

TEST_F(LimitsDienst, MinutesLeftCountFromTheWallClockAndPassedResetsDrop) {
    installiere();
    antwort("status", "status_angemeldet.json");
    test::schreibe(
        bin / "nutzung",
        R"({"usage_report":{"rate_limits":{"limits":[)"
        R"({"kind":"session","percent":5,"resets_at":"2025-03-11T15:21:30Z"},)"
        R"({"kind":"weekly_all","percent":7.25,"resets_at":"2025-03-11T15:20:59Z"}]}}})");
    Limits limits(einstellungen());
    limits.abfragen();
    const struct {
        seconds spaeter;
        std::optional<std::int64_t> h5, d7;
    } faelle[] = {
        {0s, 1, 0},
        {59s, 0, 0},  // the weekly reset is exactly now
        {60s, 0, std::nullopt},
        {90s, 0, std::nullopt},
        {91s, std::nullopt, std::nullopt},
    };
    const auto anfang = wand.load();
    for (const auto& f : faelle) {
        wand = anfang + nanoseconds(f.spaeter).count();
        const auto werte = limits.Werte();
        EXPECT_EQ(werte.has_value(), f.h5 || f.d7) << f.spaeter.count();
        if (!werte) continue;
        EXPECT_EQ(werte->H5 ? std::optional(werte->H5->RestMin) : std::nullopt, f.h5);
        EXPECT_EQ(werte->D7 ? std::optional(werte->D7->RestMin) : std::nullopt, f.d7);
    }
}

TEST_F(LimitsDienst, LineOverEightMebibytesEndsTheAnswer) {
    installiere();
    antwort("status", "status_angemeldet.json");
    test::schreibe(bin / "frueher",
                   R"({"type":"result","result":"Current session: 10% used · resets 3pm"})"
                   "\n");
    test::schreibe(bin / "spaeter",
                   R"({"type":"result","result":"Current session: 20% used · resets 3pm"})"
                   "\n");
    // What follows the long line would take the tool a while to write; the run is stopped
    // before, since nothing of it could count.
    test::plan(bin, "nutzung.plan",
               {"zeige frueher", "zeichen 9437184 x", "zeile", "zeige spaeter",
                "zeichen 16777216 y", "marke danach"});
    Limits limits(einstellungen());
    limits.abfragen();
    const auto werte = limits.Werte();
    ASSERT_TRUE(werte);
    erwarte(werte->H5, 10, 22 * 60 + 40);
    EXPECT_FALSE(fs::exists(bin / "danach"));
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(LimitsDienst, EndlessStatusAnswerFailsAtItsCapAndTheUsageRunStillCounts) {
    installiere();
    antwort("status", "status_angemeldet.json");
    antwort("nutzung", "nutzung_liste_und_text.jsonl");
    // A valid answer followed by blanks without end: read on, it would count as logged in.
    test::plan(bin, "status.plan", {"zeige status", "flut"});
    Limits limits(einstellungen());
    limits.abfragen();
    EXPECT_EQ(limits.Anmeldung().angemeldet, -1);
    EXPECT_EQ(zeilen("aufrufe"), (std::vector<std::string>{statusAufruf, nutzungAufruf}));
    EXPECT_TRUE(limits.Werte());
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(LimitsDienst, ToolRunsInAPrivateFolderRemovedAfterwards) {
    installiere();
    antwort("status", "status_angemeldet.json");
    antwort("nutzung", "nutzung_liste_und_text.jsonl");
    // Leaves what makes removing hard: nested and read-only files, a non-ASCII name, and
    // links to the tool's own folder, which must survive.
    test::plan(bin, "nutzung.plan", {"fuelle", "verweise", "zeige nutzung"});
    Limits limits(einstellungen());
    limits.abfragen();
    const auto orte = zeilen("orte");
    ASSERT_EQ(orte.size(), 2u);
    EXPECT_EQ(orte[0], orte[1]);
    EXPECT_TRUE(fs::equivalent(pfadAus(orte[0]).parent_path(), tmp)) << orte[0];
    EXPECT_TRUE(pfadText(pfadAus(orte[0]).filename()).starts_with("quendrel-"));
    EXPECT_TRUE(fs::is_empty(tmp));
    EXPECT_TRUE(fs::exists(programm));
    EXPECT_TRUE(fs::exists(bin / "nutzung"));
    EXPECT_TRUE(limits.Werte());

    // Without a temporary folder both runs use ours.
    test::Variable fehlt("TMPDIR", pfadText(platz / "fehlt"));
    test::Variable fehltWin("TMP", pfadText(platz / "fehlt"));
    test::Ordnerwechsel hier(heim);
    fs::remove(bin / "nutzung.plan");
    limits.abfragen();
    const auto danach = zeilen("orte");
    ASSERT_EQ(danach.size(), 4u);
    EXPECT_TRUE(fs::equivalent(pfadAus(danach[2]), heim)) << danach[2];
    EXPECT_TRUE(fs::equivalent(pfadAus(danach[3]), heim)) << danach[3];
}

TEST_F(LimitsDienst, HangingUsageRunIsKilledAndWhatItSaidCounts) {
    installiere();
    antwort("status", "status_angemeldet.json");
    antwort("nutzung", "nutzung_liste_und_text.jsonl");
    test::plan(bin, "nutzung.plan", {"zeige nutzung", "kind", "haengen"});
    auto e = einstellungen();
    e.NutzungFrist = 1s;
    Limits limits(e);
    limits.abfragen();
    EXPECT_TRUE(limits.Werte());
    EXPECT_TRUE(fs::is_empty(tmp));
}

// The refresh worker and the login task, with the 60-second wait made an hour long so
// that only a wake-up can start a second refresh.
class LimitsArbeiter : public LimitsDienst {
protected:
    void SetUp() override {
        LimitsDienst::SetUp();
        installiere();
        antwort("status", "status_angemeldet.json");
        antwort("nutzung", "nutzung_liste_und_text.jsonl");
    }
    LimitsEinstellungen mitArbeiter() {
        auto e = einstellungen();
        e.Arbeiter = true;
        e.Pause = 1h;
        return e;
    }
};

TEST_F(LimitsArbeiter, OneLoginAtATimeAndItsEndStartsARefresh) {
    test::plan(bin, "anmelden.plan", {"warte los"});
    Limits limits(mitArbeiter());
    ASSERT_TRUE(test::warteBis([&] { return limits.Werte().has_value(); }));

    limits.Anmelden();
    EXPECT_TRUE(limits.Anmeldung().anmeldung);
    limits.Anmelden();
    ASSERT_TRUE(test::warteBis([&] { return anzahl(anmeldeAufruf) == 1; }));
    limits.Anmelden();
    test::schreibe(bin / "los", "");

    ASSERT_TRUE(test::warteBis([&] { return anzahl(statusAufruf) == 2; }));
    EXPECT_FALSE(limits.Anmeldung().anmeldung);
    EXPECT_EQ(anzahl(anmeldeAufruf), 1u);
    // The login runs in our own folder, not in a refresh's temporary one.
    const auto orte = zeilen("orte");
    ASSERT_GE(orte.size(), 3u);
    EXPECT_TRUE(fs::equivalent(pfadAus(orte[2]), fs::current_path())) << orte[2];

    // A later login may start once the first has ended.
    limits.Anmelden();
    ASSERT_TRUE(test::warteBis([&] { return anzahl(statusAufruf) == 3; }));
    EXPECT_EQ(anzahl(anmeldeAufruf), 2u);
}

TEST_F(LimitsArbeiter, LoginTimeOutEndsTheLoginLikeASuccess) {
    test::plan(bin, "anmelden.plan", {"haengen"});
    auto e = mitArbeiter();
    e.AnmeldeFrist = 300ms;
    Limits limits(e);
    ASSERT_TRUE(test::warteBis([&] { return limits.Anmeldung().angemeldet == 1; }));
    limits.Anmelden();
    ASSERT_TRUE(test::warteBis([&] { return anzahl(statusAufruf) == 2; }));
    EXPECT_FALSE(limits.Anmeldung().anmeldung);
}

// A process about to end (a second launch handing over) must leave no tool run behind.
TEST_F(LimitsArbeiter, EndingKillsTheRunsInProgressAndRemovesTheirFolder) {
    test::plan(bin, "nutzung.plan", {"haengen"});
    test::plan(bin, "anmelden.plan", {"haengen"});
    Limits limits(mitArbeiter());
    limits.Anmelden();
    ASSERT_TRUE(
        test::warteBis([&] { return anzahl(nutzungAufruf) == 1 && anzahl(anmeldeAufruf) == 1; }));
    EXPECT_FALSE(fs::is_empty(tmp));

    limits.beenden();
    EXPECT_TRUE(fs::is_empty(tmp));
    EXPECT_FALSE(limits.Anmeldung().anmeldung);
    limits.Anmelden();
    limits.abfragen();
    EXPECT_EQ(anzahl(anmeldeAufruf), 1u);
    EXPECT_EQ(anzahl(statusAufruf), 1u);
}

TEST_F(LimitsArbeiter, RefreshThatFailsLeavesNothingBehindAndTheWorkerGoesOn) {
    // The wall clock fails while the report is read; the tool waits to be killed.
    std::atomic<bool> uhrFehler{true};
    auto e = mitArbeiter();
    e.NutzungFrist = 1h;
    e.Wanduhr = [&, wanduhr = e.Wanduhr] {
        if (uhrFehler) throw std::runtime_error("Uhr");
        return wanduhr();
    };
    test::plan(bin, "nutzung.plan", {"zeige nutzung", "haengen"});
    Limits limits(e);
    ASSERT_TRUE(test::warteBis([&] { return anzahl(nutzungAufruf) == 1; }));
    ASSERT_TRUE(test::warteBis([&] { return fs::is_empty(tmp); }));
    EXPECT_FALSE(limits.Werte());

    uhrFehler = false;
    fs::remove(bin / "nutzung.plan");
    limits.Anmelden();
    ASSERT_TRUE(test::warteBis([&] { return limits.Werte().has_value(); }));
}

TEST_F(LimitsArbeiter, WakeUpDuringARefreshStartsTheNextRightAfter) {
    // The first usage run waits until the login has ended and its wake-up is pending.
    test::plan(bin, "nutzung.plan", {"warte weiter", "zeige nutzung"});
    Limits limits(mitArbeiter());
    ASSERT_TRUE(test::warteBis([&] { return anzahl(nutzungAufruf) == 1; }));
    limits.Anmelden();
    ASSERT_TRUE(test::warteBis([&] { return !limits.Anmeldung().anmeldung; }));
    EXPECT_EQ(anzahl(statusAufruf), 1u);
    test::schreibe(bin / "weiter", "");
    ASSERT_TRUE(test::warteBis([&] { return anzahl(statusAufruf) == 2; }));
}

}  // namespace
}  // namespace quendrel
