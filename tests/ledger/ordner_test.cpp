// Runs against each backend of the folder walk (the test program is built once per backend).
#include <gtest/gtest.h>

#include "ledger/ordner.hpp"
#include "tests/ledger/transkript.hpp"

namespace quendrel {
namespace {

using namespace quendrel::test;

std::vector<std::string> besuchte(const fs::path& wurzel) {
    std::vector<std::string> pfade;
    durchlaufe(wurzel, ".jsonl", [&](const std::string& pfad, const dateiStand&) {
        const std::string basis = pfadText(wurzel);
        pfade.push_back(pfad == basis ? "." : pfad.substr(basis.size() + 1));
    });
    return pfade;
}

std::vector<std::string> nativAlle(std::vector<std::string> pfade) {
    for (std::string& p : pfade) p = nativ(p);
    return pfade;
}

// Names that differ in more than letter case, so the case also holds where file names do not
// tell upper from lower case. UTF-8 order puts U+FF21 before U+1F600; UTF-16 would not.
TEST(Ordner, DepthFirstInByteOrder) {
    TempOrdner tmp;
    const fs::path w = tmp / "w";
    for (const char* p : {"c.jsonl", "B.jsonl", "a.jsonl", "a/z.jsonl", "a/y/x.jsonl", "a-b.jsonl",
                          "\xC3\xA4.jsonl", "J\xC3\xBCrgen/\xE2\x82\xAC.jsonl", "n.txt",
                          "\xF0\x9F\x98\x80.jsonl", "\xEF\xBC\xA1.jsonl", "x.jsonl/innen.jsonl"})
        schreibe(w / pfadAus(p), "x\n");
    EXPECT_EQ(besuchte(w),
              nativAlle({"B.jsonl", "J\xC3\xBCrgen/\xE2\x82\xAC.jsonl", "a/y/x.jsonl", "a/z.jsonl",
                         "a-b.jsonl", "a.jsonl", "c.jsonl", "x.jsonl/innen.jsonl", "\xC3\xA4.jsonl",
                         "\xEF\xBC\xA1.jsonl", "\xF0\x9F\x98\x80.jsonl"}));
}

TEST(Ordner, DepthFirstInByteOrderWithoutFollowingFolderLinks) {
    TempOrdner tmp;
    const fs::path w = tmp / "w";
    for (const char* p : {"b.jsonl", "B.jsonl", "a.jsonl", "a/z.jsonl", "a/y/x.jsonl", "a-b.jsonl",
                          "\xC3\xA4.jsonl", "n.txt", "x.jsonl/innen.jsonl"})
        schreibe(w / pfadAus(p), "x\n");
    if (fs::equivalent(w / "b.jsonl", w / "B.jsonl")) GTEST_SKIP() << "names here ignore case";
    schreibe(tmp / "draussen/d.jsonl", "x\n");
    if (!verknuepfe(tmp / "draussen", w / "link"))
        GTEST_SKIP() << "no symbolic links on this platform";
    ASSERT_TRUE(verknuepfe(tmp / "draussen", w / "link.jsonl"));
    ASSERT_TRUE(verknuepfe(w / "b.jsonl", w / "c.jsonl"));
    EXPECT_EQ(besuchte(w),
              nativAlle({"B.jsonl", "a/y/x.jsonl", "a/z.jsonl", "a-b.jsonl", "a.jsonl", "b.jsonl",
                         "c.jsonl", "x.jsonl/innen.jsonl", "\xC3\xA4.jsonl"}));
}

TEST(Ordner, LinkedFileCountsAsItsTarget) {
    TempOrdner tmp;
    schreibe(tmp / "ziel.txt", "12345");
    const Zeitpunkt t = utc(2025, 3, 7, 12);
    setzeZeit(tmp / "ziel.txt", t);
    fs::create_directory(tmp / "w");
    if (!verknuepfe(tmp / "ziel.txt", tmp / "w/s.jsonl"))
        GTEST_SKIP() << "no symbolic links on this platform";
    std::vector<dateiStand> staende;
    durchlaufe(tmp / "w", ".jsonl",
               [&](const std::string&, const dateiStand& s) { staende.push_back(s); });
    ASSERT_EQ(staende.size(), 1u);
    EXPECT_EQ(staende[0].groesse, 5);
    EXPECT_EQ(staende[0].geaendert, t);
}

TEST(Ordner, SizeAndTimeOfEachFile) {
    TempOrdner tmp;
    schreibe(tmp / "s.jsonl", "12345");
    // To the 100 ns, the finest step a Windows file time has.
    const Zeitpunkt t = utc(2025, 3, 7, 12) + std::chrono::nanoseconds{250'000'100};
    setzeZeit(tmp / "s.jsonl", t);
    std::vector<dateiStand> staende;
    durchlaufe(tmp.pfad(), ".jsonl",
               [&](const std::string&, const dateiStand& s) { staende.push_back(s); });
    ASSERT_EQ(staende.size(), 1u);
    EXPECT_EQ(staende[0].groesse, 5);
    EXPECT_EQ(staende[0].geaendert, t);
}

TEST(Ordner, MissingRootAndFileRoot) {
    TempOrdner tmp;
    schreibe(tmp / "echt/s.jsonl", "x\n");
    EXPECT_TRUE(besuchte(tmp / "fehlt").empty());
    EXPECT_EQ(besuchte(tmp / "echt/s.jsonl"), std::vector<std::string>{"."});
    EXPECT_EQ(besuchte(tmp / "echt"), std::vector<std::string>{"s.jsonl"});
}

// A transcript folder kept among dotfiles, or synced, may itself be a link: the root is
// followed, the links below it are not.
TEST(Ordner, LinkedRootIsWalkedButNotTheLinksBelowIt) {
    TempOrdner tmp;
    schreibe(tmp / "echt/s.jsonl", "x\n");
    schreibe(tmp / "draussen/d.jsonl", "x\n");
    if (!verknuepfe(tmp / "echt", tmp / "link"))
        GTEST_SKIP() << "no symbolic links on this platform";
    ASSERT_TRUE(verknuepfe(tmp / "draussen", tmp / "echt/unter"));
    EXPECT_EQ(besuchte(tmp / "link"), std::vector<std::string>{"s.jsonl"});
}

TEST(Ordner, FarOffFileTimesAreHeldToTheRange) {
    EXPECT_EQ(dateiZeit(40'000'000'000, 0), Zeitpunkt::max());
    EXPECT_EQ(dateiZeit(-40'000'000'000, 0), nullZeit);
    EXPECT_EQ(dateiZeit(1, 5), Zeitpunkt{std::chrono::nanoseconds{1'000'000'005}});
}

}  // namespace
}  // namespace quendrel
