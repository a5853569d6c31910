#include "base/datei.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/pfad.hpp"
#include "tests/hilfen/dateien.hpp"
#include "tests/hilfen/fifo.hpp"
#include "tests/hilfen/temp_ordner.hpp"

namespace quendrel {
namespace {

namespace fs = std::filesystem;
using namespace quendrel::test;

void haengeAn(const fs::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary | std::ios::app) << text;
}

std::string lies(lesbareDatei& datei, std::size_t anzahl) {
    std::string text(anzahl, '\0');
    text.resize(datei.lies(text.data(), anzahl));
    return text;
}

TEST(LesbareDatei, ReadsFromAnOffsetAsFarAsTheFileGoes) {
    TempOrdner tmp;
    schreibe(tmp / pfadAus("\xC3\xA4.jsonl"), "0123456789");
    lesbareDatei datei(pfadText(tmp / pfadAus("\xC3\xA4.jsonl")));
    ASSERT_TRUE(datei.offen());
    ASSERT_TRUE(datei.springe(3));
    EXPECT_EQ(lies(datei, 4), "3456");
    EXPECT_EQ(lies(datei, 100), "789");
    EXPECT_EQ(lies(datei, 100), "");
    ASSERT_TRUE(datei.springe(20));
    EXPECT_EQ(lies(datei, 100), "");
}

TEST(LesbareDatei, MissingFileIsNotOpen) {
    TempOrdner tmp;
    for (const fs::path& p : {tmp / "fehlt.jsonl", tmp.pfad(), fs::path()}) {
        lesbareDatei datei(pfadText(p));
        char c;
        EXPECT_FALSE(datei.offen() && datei.springe(0) && datei.lies(&c, 1) == 1) << pfadText(p);
    }
}

// Claude Code goes on with its transcript while a scan reads it: it appends, and it may
// rename or delete the file.
TEST(LesbareDatei, OthersMayAppendRenameAndDeleteWhileItIsOpen) {
    TempOrdner tmp;
    schreibe(tmp / "s.jsonl", "alt\n");
    lesbareDatei datei(pfadText(tmp / "s.jsonl"));
    ASSERT_TRUE(datei.offen());
    EXPECT_EQ(lies(datei, 4), "alt\n");
    haengeAn(tmp / "s.jsonl", "neu\n");
    EXPECT_EQ(lies(datei, 100), "neu\n");
    std::error_code fehler;
    fs::rename(tmp / "s.jsonl", tmp / "t.jsonl", fehler);
    EXPECT_FALSE(fehler) << fehler.message();
    fs::remove(tmp / "t.jsonl", fehler);
    EXPECT_FALSE(fehler) << fehler.message();
    ASSERT_TRUE(datei.springe(0));
    EXPECT_EQ(lies(datei, 100), "alt\nneu\n");
}

// A transcript swapped for a named pipe (or a folder, or a device) while a scan runs is no
// file to read: opening it neither waits for a writer nor yields anything.
TEST(LesbareDatei, OnlyARegularFileOpensAndANamedPipeDoesNotWait) {
    TempOrdner tmp;
    if (!macheFifo(tmp / "r.jsonl")) GTEST_SKIP() << "no named pipes in folders here";
    bool offen = true;
    EXPECT_TRUE(kehrtZurueck(tmp / "r.jsonl", [&] {
        lesbareDatei datei(pfadText(tmp / "r.jsonl"));
        offen = datei.offen();
    }));
    EXPECT_FALSE(offen);
    lesbareDatei geraet("/dev/zero");
    EXPECT_FALSE(geraet.offen());
}

}  // namespace
}  // namespace quendrel
