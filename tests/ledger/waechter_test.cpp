// The watcher of this platform against its contract: every change to a transcript is
// reported, spelled as the walk spells the file, each path once per call; what only a walk can
// tell is reported as incomplete. Notifications may come later than their change, so each case
// collects reports until what it expects has come.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "ledger/ordner.hpp"
#include "ledger/waechter.hpp"
#include "tests/ledger/transkript.hpp"
#include "tests/warten.hpp"

namespace quendrel {
namespace {

using namespace quendrel::test;
using ::testing::IsEmpty;

class WaechterBasis : public ::testing::Test {
protected:
    TempOrdner tmp;
    fs::path wurzel = tmp / "projects";
    std::unique_ptr<ordnerWaechter> waechter = neuerWaechter(".jsonl");
    // What the calls so far reported together.
    std::set<std::string> gemeldet;
    bool vollstaendig = true;
    std::vector<std::string> doppelt;  // reported twice by one call

    void SetUp() override {
        if (!waechter) GTEST_SKIP() << "no change notification here";
    }

    void hole() {
        aenderungen a = waechter->abholen();
        vollstaendig = vollstaendig && a.vollstaendig;
        std::sort(a.pfade.begin(), a.pfade.end());
        for (auto p = a.pfade.begin(); (p = std::adjacent_find(p, a.pfade.end())) != a.pfade.end();
             ++p)
            doppelt.push_back(*p);
        gemeldet.insert(a.pfade.begin(), a.pfade.end());
    }

    bool holeBis(const std::set<std::string>& erwartet) {
        return warteBis([&] {
            hole();
            return std::includes(gemeldet.begin(), gemeldet.end(), erwartet.begin(),
                                 erwartet.end());
        });
    }

    // Removes `p` with all in it. Where a folder held open is deleted only when the last handle
    // goes, a watched one may stay, empty, until the watcher lets go of it on its next report.
    bool entferne(const fs::path& p) {
        return warteBis([&] {
            std::error_code fehler;
            fs::remove_all(p, fehler);
            hole();
            return !fs::exists(p, fehler);
        });
    }

    bool holeBisUnvollstaendig() {
        return warteBis([&] {
            hole();
            return !vollstaendig;
        });
    }

    // Names below the root, written with slashes, spelled as the walk spells them.
    std::set<std::string> pfade(const std::vector<std::string>& unten) const {
        std::set<std::string> p;
        for (const std::string& u : unten)
            p.insert(pfadText(wurzel) + static_cast<char>(fs::path::preferred_separator) +
                     nativ(u));
        return p;
    }
};

// A root with a project folder: p/a.jsonl, p/notiz.txt and b.jsonl at the top.
struct dateiFall {
    const char* name;
    std::function<void(const fs::path& wurzel, const fs::path& draussen)> aendere;
    std::vector<std::string> gemeldet;
};

void PrintTo(const dateiFall& f, std::ostream* aus) {
    *aus << f.name;
}

class WaechterDatei : public WaechterBasis, public ::testing::WithParamInterface<dateiFall> {};

TEST_P(WaechterDatei, ReportsExactlyTheTranscriptsThatChanged) {
    schreibe(wurzel / "p/a.jsonl", "eins\n");
    schreibe(wurzel / "p/notiz.txt", "eins\n");
    schreibe(wurzel / "b.jsonl", "eins\n");
    schreibe(tmp / "draussen.jsonl", "eins\n");
    ASSERT_TRUE(waechter->beobachte({wurzel}));

    GetParam().aendere(wurzel, tmp.pfad());
    const std::set<std::string> soll = pfade(GetParam().gemeldet);
    EXPECT_TRUE(holeBis(soll));
    EXPECT_EQ(gemeldet, soll);
    EXPECT_TRUE(vollstaendig);
    EXPECT_THAT(doppelt, IsEmpty());
}

const dateiFall dateiFaelle[] = {
    {"Appended", [](auto& w, auto&) { haengeAn(w / "p/a.jsonl", "zwei\n"); }, {"p/a.jsonl"}},
    {"AppendedOftenInTwoFiles",
     [](auto& w, auto&) {
         for (const char* zeile : {"zwei\n", "drei\n", "vier\n"}) haengeAn(w / "p/a.jsonl", zeile);
         haengeAn(w / "b.jsonl", "zwei\n");
         haengeAn(w / "p/a.jsonl", "fuenf\n");
     },
     {"p/a.jsonl", "b.jsonl"}},
    {"Shortened", [](auto& w, auto&) { fs::resize_file(w / "p/a.jsonl", 2); }, {"p/a.jsonl"}},
    {"Created", [](auto& w, auto&) { schreibe(w / "p/c.jsonl", "eins\n"); }, {"p/c.jsonl"}},
    {"Deleted", [](auto& w, auto&) { fs::remove(w / "p/a.jsonl"); }, {"p/a.jsonl"}},
    {"Renamed",
     [](auto& w, auto&) { fs::rename(w / "p/a.jsonl", w / "p/c.jsonl"); },
     {"p/a.jsonl", "p/c.jsonl"}},
    {"MovedToAnotherFolder",
     [](auto& w, auto&) { fs::rename(w / "p/a.jsonl", w / "c.jsonl"); },
     {"p/a.jsonl", "c.jsonl"}},
    {"RenamedToAnotherEnding",
     [](auto& w, auto&) { fs::rename(w / "p/a.jsonl", w / "p/a.txt"); },
     {"p/a.jsonl"}},
    {"RenamedFromAnotherEnding",
     [](auto& w, auto&) { fs::rename(w / "p/notiz.txt", w / "p/notiz.jsonl"); },
     {"p/notiz.jsonl"}},
    {"MovedIn",
     [](auto& w, auto& d) { fs::rename(d / "draussen.jsonl", w / "p/d.jsonl"); },
     {"p/d.jsonl"}},
    {"MovedOut",
     [](auto& w, auto& d) { fs::rename(w / "p/a.jsonl", d / "weg.jsonl"); },
     {"p/a.jsonl"}},
    {"Touched",
     [](auto& w, auto&) { setzeZeit(w / "p/a.jsonl", utc(2025, 3, 7, 9)); },
     {"p/a.jsonl"}},
    // The change that is reported comes after the one that is not, so once it is there the
    // other would have been too.
    {"OtherEndingChangedIsNotReported",
     [](auto& w, auto&) {
         haengeAn(w / "p/notiz.txt", "zwei\n");
         haengeAn(w / "b.jsonl", "zwei\n");
     },
     {"b.jsonl"}},
    {"EndingInOtherCaseIsNotReported",
     [](auto& w, auto&) {
         schreibe(w / "p/c.JSONL", "eins\n");
         haengeAn(w / "p/c.JSONL", "zwei\n");
         haengeAn(w / "b.jsonl", "zwei\n");
     },
     {"b.jsonl"}},
};

INSTANTIATE_TEST_SUITE_P(Faelle, WaechterDatei, ::testing::ValuesIn(dateiFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

// Changes whose files only a walk finds (or that the watches no longer see).
struct ordnerFall {
    const char* name;
    std::function<void(const fs::path& wurzel, const fs::path& draussen)> aendere;
};

void PrintTo(const ordnerFall& f, std::ostream* aus) {
    *aus << f.name;
}

class WaechterOrdner : public WaechterBasis, public ::testing::WithParamInterface<ordnerFall> {};

TEST_P(WaechterOrdner, ReportsThatOnlyAWalkTells) {
    schreibe(wurzel / "p/a.jsonl", "eins\n");
    schreibe(tmp / "draussen/d.jsonl", "eins\n");
    ASSERT_TRUE(waechter->beobachte({wurzel}));

    GetParam().aendere(wurzel, tmp.pfad());
    EXPECT_TRUE(holeBisUnvollstaendig());
}

const ordnerFall ordnerFaelle[] = {
    {"FolderCreated", [](auto& w, auto&) { fs::create_directory(w / "neu"); }},
    {"FolderCreatedBelow", [](auto& w, auto&) { fs::create_directory(w / "p/tiefer"); }},
    {"FolderMovedIn", [](auto& w, auto& d) { fs::rename(d / "draussen", w / "drin"); }},
    {"FolderRenamed", [](auto& w, auto&) { fs::rename(w / "p", w / "q"); }},
    {"FolderMovedOut", [](auto& w, auto& d) { fs::rename(w / "p", d / "weg"); }},
    {"RootRenamed", [](auto& w, auto& d) { fs::rename(w, d / "anders"); }},
};

INSTANTIATE_TEST_SUITE_P(Faelle, WaechterOrdner, ::testing::ValuesIn(ordnerFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

using Waechter = WaechterBasis;

TEST_F(Waechter, AFolderDeletedIsReportedAsIncomplete) {
    for (const char* unten : {"p", ""}) {
        const fs::path weg = unten[0] ? wurzel / unten : wurzel;
        schreibe(wurzel / "p/a.jsonl", "eins\n");
        ASSERT_TRUE(waechter->beobachte({wurzel}));
        vollstaendig = true;

        EXPECT_TRUE(entferne(weg)) << pfadText(weg);
        EXPECT_TRUE(holeBisUnvollstaendig()) << pfadText(weg);
    }
}

TEST_F(Waechter, PathsAreSpelledAsTheWalkSpellsThem) {
    const fs::path zweite = tmp / pfadAus("J\xC3\xBCrgen") / "projekte";
    const fs::path datei = zweite / pfadAus(
                                        "Stra\xC3\x9F"
                                        "e/Gespr\xC3\xA4"
                                        "ch.jsonl");
    schreibe(wurzel / "p/a.jsonl", "eins\n");
    schreibe(datei, "eins\n");
    ASSERT_TRUE(waechter->beobachte({wurzel, zweite}));

    haengeAn(wurzel / "p/a.jsonl", "zwei\n");
    haengeAn(datei, "zwei\n");
    std::set<std::string> gelaufen;
    for (const fs::path& w : {wurzel, zweite})
        durchlaufe(w, ".jsonl",
                   [&](const std::string& p, const dateiStand&) { gelaufen.insert(p); });
    ASSERT_EQ(gelaufen.size(), 2u);
    EXPECT_TRUE(holeBis(gelaufen));
    EXPECT_EQ(gemeldet, gelaufen);
    EXPECT_TRUE(vollstaendig);
}

TEST_F(Waechter, ARootThatIsALinkIsFollowedAndSpelledAsGiven) {
    schreibe(tmp / "echt/p/a.jsonl", "eins\n");
    if (!verknuepfe(tmp / "echt", wurzel)) GTEST_SKIP() << "no symbolic links on this platform";
    ASSERT_TRUE(waechter->beobachte({wurzel}));

    haengeAn(tmp / "echt/p/a.jsonl", "zwei\n");
    EXPECT_TRUE(holeBis(pfade({"p/a.jsonl"})));
    EXPECT_EQ(gemeldet, pfade({"p/a.jsonl"}));
    EXPECT_TRUE(vollstaendig);
}

TEST_F(Waechter, ARootThatAppearsLaterIsReportedAsIncomplete) {
    ASSERT_TRUE(waechter->beobachte({wurzel}));
    hole();
    EXPECT_TRUE(vollstaendig) << "a missing root alone is no change";
    EXPECT_THAT(gemeldet, IsEmpty());

    schreibe(wurzel / "p/a.jsonl", "eins\n");
    EXPECT_TRUE(holeBisUnvollstaendig());
}

TEST_F(Waechter, StartingAfreshDropsWhatIsPendingAndWatchesNewFolders) {
    schreibe(wurzel / "p/a.jsonl", "eins\n");
    ASSERT_TRUE(waechter->beobachte({wurzel}));
    haengeAn(wurzel / "p/a.jsonl", "zwei\n");
    schreibe(wurzel / "neu/c.jsonl", "eins\n");

    ASSERT_TRUE(waechter->beobachte({wurzel}));
    haengeAn(wurzel / "neu/c.jsonl", "zwei\n");
    EXPECT_TRUE(holeBis(pfade({"neu/c.jsonl"})));
    EXPECT_EQ(gemeldet, pfade({"neu/c.jsonl"}));
    EXPECT_TRUE(vollstaendig);
}

TEST_F(Waechter, StartingAfreshWithOtherRootsLeavesTheOldOnes) {
    const fs::path andere = tmp / "andere";
    schreibe(wurzel / "a.jsonl", "eins\n");
    schreibe(andere / "b.jsonl", "eins\n");
    ASSERT_TRUE(waechter->beobachte({wurzel}));
    ASSERT_TRUE(waechter->beobachte({andere}));

    haengeAn(wurzel / "a.jsonl", "zwei\n");
    haengeAn(andere / "b.jsonl", "zwei\n");
    const std::set<std::string> soll{pfadText(andere / "b.jsonl")};
    EXPECT_TRUE(holeBis(soll));
    EXPECT_EQ(gemeldet, soll);
}

TEST_F(Waechter, SaysWhetherEveryRootIsWatched) {
    schreibe(tmp / "ordner/a.jsonl", "eins\n");
    schreibe(tmp / "datei.jsonl", "eins\n");
    const struct {
        std::vector<fs::path> wurzeln;
        bool alle;
    } faelle[] = {
        {{tmp / "ordner"}, true},       {{tmp / "fehlt", tmp / "ordner"}, true},        {{}, true},
        {{tmp / "datei.jsonl"}, false}, {{tmp / "ordner", tmp / "datei.jsonl"}, false},
    };
    for (const auto& f : faelle) {
        std::string namen;
        for (const fs::path& w : f.wurzeln) namen += pfadText(w) + ' ';
        EXPECT_EQ(waechter->beobachte(f.wurzeln), f.alle) << namen;
    }
}

}  // namespace
}  // namespace quendrel
