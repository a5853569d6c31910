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
        const std::string basis = wurzel.string();
        pfade.push_back(pfad == basis ? "." : pfad.substr(basis.size() + 1));
    });
    return pfade;
}

TEST(Ordner, DepthFirstInByteOrderWithoutFollowingFolderLinks) {
    tempOrdner tmp;
    const fs::path w = tmp / "w";
    for (const char* p : {"b.jsonl", "B.jsonl", "a.jsonl", "a/z.jsonl", "a/y/x.jsonl", "a-b.jsonl",
                          "\xC3\xA4.jsonl", "n.txt", "x.jsonl/innen.jsonl"})
        schreibe(w / p, "x\n");
    schreibe(tmp / "draussen/d.jsonl", "x\n");
    fs::create_directory_symlink(tmp / "draussen", w / "link");
    fs::create_directory_symlink(tmp / "draussen", w / "link.jsonl");
    fs::create_symlink(w / "b.jsonl", w / "c.jsonl");
    EXPECT_EQ(besuchte(w), (std::vector<std::string>{"B.jsonl", "a/y/x.jsonl", "a/z.jsonl",
                                                     "a-b.jsonl", "a.jsonl", "b.jsonl", "c.jsonl",
                                                     "x.jsonl/innen.jsonl", "\xC3\xA4.jsonl"}));
}

TEST(Ordner, SizeAndTimeOfEachFile) {
    tempOrdner tmp;
    schreibe(tmp / "s.jsonl", "12345");
    const Zeitpunkt t = utc(2025, 3, 7, 12) + std::chrono::milliseconds{250};
    setzeZeit(tmp / "s.jsonl", t);
    std::vector<dateiStand> staende;
    durchlaufe(tmp.pfad(), ".jsonl",
               [&](const std::string&, const dateiStand& s) { staende.push_back(s); });
    ASSERT_EQ(staende.size(), 1u);
    EXPECT_EQ(staende[0].groesse, 5);
    EXPECT_EQ(staende[0].geaendert, t);
}

TEST(Ordner, MissingRootLinkedRootAndFileRoot) {
    tempOrdner tmp;
    schreibe(tmp / "echt/s.jsonl", "x\n");
    fs::create_directory_symlink(tmp / "echt", tmp / "link");
    EXPECT_TRUE(besuchte(tmp / "fehlt").empty());
    EXPECT_TRUE(besuchte(tmp / "link").empty());
    EXPECT_EQ(besuchte(tmp / "echt/s.jsonl"), std::vector<std::string>{"."});
}

TEST(Ordner, FarOffFileTimesAreHeldToTheRange) {
    EXPECT_EQ(dateiZeit(40'000'000'000, 0), Zeitpunkt::max());
    EXPECT_EQ(dateiZeit(-40'000'000'000, 0), nullZeit);
    EXPECT_EQ(dateiZeit(1, 5), Zeitpunkt{std::chrono::nanoseconds{1'000'000'005}});
}

}  // namespace
}  // namespace quendrel
