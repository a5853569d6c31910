// The ledger kept by change notification must be the ledger kept by walking: the same
// sequence of changes goes through both, and after each step their entries and newest
// modification time must agree, in the same order.
#include <gtest/gtest.h>

#include <functional>

#include "ledger/verbrauch.hpp"
#include "ledger/waechter.hpp"
#include "tests/ledger/transkript.hpp"
#include "tests/warten.hpp"

namespace quendrel {
namespace {

using namespace std::chrono;
using namespace quendrel::test;

std::string alsText(const Verbrauch& v) {
    std::string s;
    for (const eintrag& e : v.Eintraege())
        s += stempel(e.zeit) + ' ' + std::to_string(e.ein) + ' ' + std::to_string(e.aus) + ' ' +
             std::to_string(e.cs) + ' ' + std::to_string(e.cl) + ' ' + e.modell + ' ' + e.projekt +
             '\n';
    return s + "letzte Aenderung " + stempel(v.LetzteAenderung()) + '\n';
}

class ZweiWege : public ::testing::Test {
protected:
    TempOrdner tmp;
    fs::path a = tmp / "claude", b = tmp / "config", c = tmp / "spaeter";
    Zeitpunkt jetzt = utc(2025, 3, 7, 12);
    Verbrauch gelaufen{{a, b, c}};
    Verbrauch gemeldet{{a, b, c},
                       Verbrauch::standardBlock,
                       Verbrauch::standardZeilenGrenze,
                       Suchweise::benachrichtigung};

    void SetUp() override {
        if (!neuerWaechter(".jsonl")) GTEST_SKIP() << "no change notification here";
    }

    std::string zeile(std::string id, std::string cwd, std::int64_t aus = 2) {
        return antwort{.id = std::move(id),
                       .zeit = stempel(jetzt - hours{1}),
                       .aus = aus,
                       .cwd = std::move(cwd)}
            .json();
    }
    void datei(const fs::path& p, const std::string& text, bool anhaengen = true) {
        schreibe(p, text, anhaengen);
        setzeZeit(p, jetzt);
    }

    // Both ledgers scan once more; the notified one may have to wait for its news where the
    // platform delivers them late.
    void vergleiche(const std::string& schritt) {
        jetzt += seconds{1};
        gelaufen.Aktualisieren(jetzt);
        const std::string soll = alsText(gelaufen);
        const bool gleich = warteBis([&] {
            gemeldet.Aktualisieren(jetzt);
            return alsText(gemeldet) == soll;
        });
        EXPECT_TRUE(gleich) << schritt;
        EXPECT_EQ(alsText(gemeldet), soll) << schritt;
    }
};

TEST_F(ZweiWege, EverySequenceOfChangesGivesTheLedgerOfTheWalk) {
    datei(a / "p1/s1.jsonl", zeile("m1", "/x/web") + zeile("m2", "/x/web"));
    datei(a / "p2/s2.jsonl", zeile("m3", "/x/api"));
    datei(b / "p3/s3.jsonl", zeile("m1", "/x/anders"));
    datei(a / "p1/alt.jsonl", zeile("m9", "/x/alt"));
    setzeZeit(a / "p1/alt.jsonl", jetzt - days{9});
    vergleiche("start");

    const std::string halb = zeile("m5", "/x/web");
    struct schritt {
        const char* name;
        std::function<void()> tun;
    };
    const std::vector<schritt> schritte = {
        {"appended", [&] { datei(a / "p1/s1.jsonl", zeile("m4", "/x/web")); }},
        {"half a line", [&] { datei(a / "p1/s1.jsonl", halb.substr(0, 30)); }},
        {"its rest", [&] { datei(a / "p1/s1.jsonl", halb.substr(30)); }},
        // The walk meets a/ before b/, so the answer counts with the project of a/.
        {"one answer in two files",
         [&] {
             datei(b / "p3/s3.jsonl", zeile("m6", "/x/anders", 7));
             datei(a / "p2/s2.jsonl", zeile("m6", "/x/api", 5));
         }},
        {"a later line raises it", [&] { datei(b / "p3/s3.jsonl", zeile("m6", "/x/anders", 9)); }},
        {"new file", [&] { datei(a / "p2/neu.jsonl", zeile("m7", "/x/api")); }},
        {"new folders", [&] { datei(a / "p4/tief/s.jsonl", zeile("m8", "/x/tief")); }},
        {"file renamed",
         [&] {
             fs::rename(a / "p2/neu.jsonl", a / "p2/umbenannt.jsonl");
             datei(a / "p2/umbenannt.jsonl", zeile("m10", "/x/api"));
         }},
        {"folder renamed", [&] { fs::rename(a / "p4", a / "p5"); }},
        {"written in the renamed folder",
         [&] { datei(a / "p5/tief/s.jsonl", zeile("m11", "/x/tief")); }},
        {"file deleted", [&] { fs::remove(a / "p1/s1.jsonl"); }},
        {"folder deleted", [&] { fs::remove_all(b / "p3"); }},
        {"file shortened", [&] { datei(a / "p2/s2.jsonl", zeile("m12", "/x/api"), false); }},
        {"old file touched", [&] { setzeZeit(a / "p1/alt.jsonl", jetzt); }},
        {"other files changed", [&] { datei(a / "p2/notiz.txt", "x"); }},
        {"a missing root appears", [&] { datei(c / "p/s.jsonl", zeile("m13", "/x/neu")); }},
        {"written below it", [&] { datei(c / "p/s.jsonl", zeile("m14", "/x/neu")); }},
        {"a deleted file comes back",
         [&] { datei(a / "p1/s1.jsonl", zeile("m1", "/x/web") + zeile("m15", "/x/web")); }},
    };
    for (const schritt& s : schritte) {
        s.tun();
        vergleiche(s.name);
    }
    // Every answer counted once, m9 too, once its old file was touched.
    EXPECT_EQ(gelaufen.Eintraege().size(), 15u);
}

// What holds a root can be replaced under it: the folder above it moved away and made anew,
// or a link to it pointed elsewhere. The watches then follow the old folders; the notified
// ledger must notice within a scan and find the new transcripts, and their appends after
// that, as the walk does, without waiting for the walk of the minute.
class ErsetzteWurzel : public ZweiWege {
protected:
    fs::path heim = tmp / "heim", claude = heim / ".claude";
    Verbrauch gelaufenImHeim{{claude / "projects"}};
    Verbrauch gemeldetImHeim{{claude / "projects"},
                             Verbrauch::standardBlock,
                             Verbrauch::standardZeilenGrenze,
                             Suchweise::benachrichtigung};

    void vergleicheImHeim(const std::string& schritt) {
        jetzt += seconds{1};
        gelaufenImHeim.Aktualisieren(jetzt);
        const std::string soll = alsText(gelaufenImHeim);
        EXPECT_TRUE(warteBis([&] {
            gemeldetImHeim.Aktualisieren(jetzt);
            return alsText(gemeldetImHeim) == soll;
        })) << schritt;
        EXPECT_EQ(alsText(gemeldetImHeim), soll) << schritt;
    }
};

TEST_F(ErsetzteWurzel, AParentMovedAwayAndMadeAnew) {
    datei(claude / "projects/p/s.jsonl", zeile("m1", "/x/web"));
    vergleicheImHeim("start");
    fs::rename(claude, heim / ".claude.alt");
    // Another name: a file of the same name and size would count as the one read already.
    datei(claude / "projects/p/t.jsonl", zeile("m2", "/x/web"));
    vergleicheImHeim("made anew");
    datei(claude / "projects/p/t.jsonl", zeile("m3", "/x/web"));
    vergleicheImHeim("appended in the new one");
    datei(heim / ".claude.alt/projects/p/s.jsonl", zeile("m4", "/x/web"));
    vergleicheImHeim("appended in the old one");
    ASSERT_EQ(gemeldetImHeim.Eintraege().size(), 3u);
}

TEST_F(ErsetzteWurzel, ALinkPointedElsewhere) {
    datei(tmp / "eins/projects/p/s.jsonl", zeile("m1", "/x/web"));
    datei(tmp / "zwei/projects/p/t.jsonl", zeile("m2", "/x/api"));
    fs::create_directories(heim);
    if (!verknuepfe(tmp / "eins", claude)) GTEST_SKIP() << "no links here";
    vergleicheImHeim("start");
    fs::remove(claude);
    ASSERT_TRUE(verknuepfe(tmp / "zwei", claude));
    vergleicheImHeim("pointed elsewhere");
    datei(tmp / "zwei/projects/p/t.jsonl", zeile("m3", "/x/api"));
    vergleicheImHeim("appended where it points now");
    ASSERT_EQ(gemeldetImHeim.Eintraege().size(), 3u);
}

// A change the watcher cannot see, to a file reached through a link, is found by the walk
// that runs about once a minute; until then the notified ledger does not look.
TEST_F(ZweiWege, WhatNoNotificationShowsIsFoundByTheWalkOfTheMinute) {
    const fs::path ziel = tmp / "anderswo.jsonl";
    datei(ziel, zeile("m1", "/x/web"));
    fs::create_directories(a / "p");
    if (!verknuepfe(ziel, a / "p/verweis.jsonl")) GTEST_SKIP() << "no links here";
    vergleiche("start");
    ASSERT_EQ(gemeldet.Eintraege().size(), 1u);

    datei(ziel, zeile("m2", "/x/web"));
    gemeldet.Aktualisieren(jetzt + seconds{30});
    EXPECT_EQ(gemeldet.Eintraege().size(), 1u);
    gemeldet.Aktualisieren(jetzt + minutes{1});
    EXPECT_EQ(gemeldet.Eintraege().size(), 2u);
}

}  // namespace
}  // namespace quendrel
