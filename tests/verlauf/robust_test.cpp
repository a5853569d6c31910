// The store when things go wrong: two programs writing at once, a writer killed mid-write, a
// damaged file, a file of a newer program.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <set>
#include <thread>

#include "limits/prozess.hpp"
#include "tests/verlauf/geschichte.hpp"
#include "verlauf/verlauf.hpp"

namespace quendrel::test {
namespace {

using namespace std::chrono;

// No time zone of the test's own: the writers it starts reckon days in the system's zone, and
// so must the oracle.
struct Robust : ::testing::Test {
    TempOrdner ordner;
    fs::path transkripte = ordner / "projects";
    fs::path datei = ordner / "daten" / "verlauf.sqlite";

    VerlaufEinstellungen einstellungen() const {
        return {.Datei = datei, .Arbeiter = false, .Abgleichtakt = {}, .Wiederholung = {}};
    }
    LaufErgebnis schreiber(const std::string& runden, const std::string& name,
                           milliseconds frist = seconds{120}) {
        Lauf lauf;
        lauf.programm = QUENDREL_VERLAUF_SCHREIBER;
        lauf.argumente = {pfadText(datei), pfadText(transkripte), runden, name};
        lauf.umgebung = eigeneUmgebung();
        lauf.frist = frist;
        return fuehreAus(lauf);
    }
    std::vector<TagesZeile> alleTage() {
        Verbrauch v({transkripte});
        Verlauf s(einstellungen());
        const Zeitpunkt t = jetzt();
        v.Aktualisieren(t, s.Rueckblick(t));
        s.Abgleichen(v);
        return s.Tage("0000-00-00", "9999-99-99");
    }
    // The percentages of the readings named `name`, in the order stored.
    std::vector<double> runden(const std::string& name) {
        Verlauf s(einstellungen());
        std::vector<double> p;
        for (const auto& a : s.Ablesungen(nullZeit, Zeitpunkt::max()))
            if (a.Name == name) p.push_back(a.Prozent);
        return p;
    }
};

std::vector<double> bis(int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return v;
}

TEST_F(Robust, TwoProgramsWritingAtOnceCountEveryDayOnce) {
    auto dateien = schreibeGeschichte(transkripte, jetzt(), 12);
    std::jthread a([&] { EXPECT_TRUE(schreiber("25", "A").gestartet); });
    std::jthread b([&] { EXPECT_TRUE(schreiber("25", "B").gestartet); });
    // Meanwhile Claude Code goes on writing.
    antwort neu;
    for (int i = 0; i < 20; ++i) {
        neu.id = "msg_neu" + std::to_string(i);
        neu.zeit = stempel(jetzt());
        haengeAn(transkripte / "p0" / "neu.jsonl", neu.json());
        std::this_thread::sleep_for(milliseconds{5});
    }
    dateien.push_back({transkripte / "p0" / "neu.jsonl", jetzt()});
    a.join();
    b.join();
    EXPECT_EQ(alleTage(), erwarteteTage(dateien, jetzt()));
    EXPECT_EQ(runden("A"), bis(25));
    EXPECT_EQ(runden("B"), bis(25));
}

TEST_F(Robust, AWriterKilledMidWriteLeavesNoDayTwiceAndNoReadingHalf) {
    const auto dateien = schreibeGeschichte(transkripte, jetzt(), 12);
    for (const int frist : {150, 400, 900}) {
        const LaufErgebnis lauf = schreiber("0", "K" + std::to_string(frist), milliseconds{frist});
        ASSERT_TRUE(lauf.gestartet);
        EXPECT_TRUE(lauf.abgebrochen);
        const auto gelesen = runden("K" + std::to_string(frist));
        EXPECT_EQ(gelesen, bis(static_cast<int>(gelesen.size())));
        RecordProperty("runden" + std::to_string(frist), static_cast<int>(gelesen.size()));
    }
    Verlauf s(einstellungen());
    EXPECT_EQ(s.Hinweis(), "");
    EXPECT_EQ(alleTage(), erwarteteTage(dateien, jetzt()));
}

void schreibeRoh(const fs::path& p, const std::string& inhalt, std::size_t ab = 0) {
    std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
    if (!f) f.open(p, std::ios::binary | std::ios::out);
    f.seekp(static_cast<std::streamoff>(ab));
    f << inhalt;
}

std::string lies(const fs::path& p) {
    std::ifstream ein(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

TEST_F(Robust, ADamagedFileIsSetAsideUnderItsDateAndANewOneStarted) {
    const auto dateien = schreibeGeschichte(transkripte, jetzt(), 12);
    struct fall {
        const char* name;
        std::function<void(const fs::path&)> beschaedige;
    };
    const std::vector<fall> faelle = {
        {"no database at all", [](const fs::path& p) { schreibeRoh(p, std::string(5000, 'x')); }},
        {"pages overwritten",
         [](const fs::path& p) { schreibeRoh(p, std::string(4096 * 3, '\x5a'), 4096); }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        fs::remove_all(datei.parent_path());
        alleTage();  // a healthy store with days in it
        f.beschaedige(datei);
        const std::string kaputt = lies(datei);

        Verlauf s(einstellungen());
        const LokaleZeit l = lokal(jetzt());
        char name[64];
        std::snprintf(name, sizeof name, "verlauf-kaputt-%04d-%02d-%02d.sqlite", l.jahr, l.monat,
                      l.tag);
        EXPECT_EQ(lies(datei.parent_path() / name), kaputt);
        EXPECT_NE(s.Hinweis().find(name), std::string::npos) << s.Hinweis();
        // The new store fills again from the transcripts, and says nothing a second time.
        EXPECT_EQ(s.Rueckblick(jetzt()), nullZeit);
        EXPECT_EQ(alleTage(), erwarteteTage(dateien, jetzt()));
        EXPECT_EQ(Verlauf(einstellungen()).Hinweis(), "");
    }
}

TEST_F(Robust, AStoreOfANewerProgramIsLeftAlone) {
    alleTage();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(pfadText(datei).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string vorher = lies(datei);

    Verlauf s(einstellungen());
    EXPECT_EQ(s.Hinweis(), "");
    s.SpeichereAblesungen({{jetzt(), "session", "", "", 1, {}, {}, {}}});
    EXPECT_TRUE(s.Tage("0000-00-00", "9999-99-99").empty());
    EXPECT_EQ(lies(datei), vorher);
}

TEST_F(Robust, AFreshStoreIsInWalModeAtTheCurrentSchema) {
    alleTage();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(pfadText(datei).c_str(), &db), SQLITE_OK);
    auto wert = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        sqlite3_step(s);
        std::string w = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return w;
    };
    EXPECT_EQ(wert("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(wert("PRAGMA user_version"), "1");
    sqlite3_close(db);
}

}  // namespace
}  // namespace quendrel::test
