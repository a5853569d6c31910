#include "app/tray/einstellungen.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/pfad.hpp"
#include "tests/hilfen/dateien.hpp"
#include "tests/hilfen/temp_ordner.hpp"

namespace quendrel {
namespace {

namespace fs = std::filesystem;

TEST(Einstellungen, HinUndZurueck) {
    test::TempOrdner ordner;
    // A folder that does not exist yet, with a name outside any ANSI code page.
    const fs::path datei = ordner / pfadAus("Jürgen ☃") / ".quendrel" / "einstellungen.json";
    for (bool an : {false, true, false}) {
        ASSERT_TRUE(schreibeEinstellungen(datei, Einstellungen{an}));
        EXPECT_EQ(leseEinstellungen(datei), Einstellungen{an});
    }
    EXPECT_EQ(test::lies(datei), R"({"warnungen":false})");
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(datei.parent_path()), fs::directory_iterator{}),
              1);
}

TEST(Einstellungen, BeschaedigtOderFremdGibtDieVorgaben) {
    const struct {
        const char* text;
        bool warnungen;
    } faelle[] = {
        {R"({"warnungen":false})", false},
        {R"({"Warnungen":false})", false},                  // regardless of case, as all our JSON
        {R"({"WARNUNGEN":false,"warnungen":true})", true},  // the exact name wins
        {R"({"warnungen":false,"neu":[1,2]})", false},      // unknown members ignored
        {R"({})", true},
        {R"({"warnungen":"nein"})", true},  // wrong type spoils the value
        {R"({"warnungen":null})", true},
        {R"({"warnungen":fal)", true},  // cut short
        {R"([false])", true},
        {"", true},
        {"\xff\xfe{", true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(leseEinstellungenAus(f.text).Warnungen, f.warnungen);
    }
}

TEST(Einstellungen, DateiFehltOderIstEinOrdner) {
    test::TempOrdner ordner;
    EXPECT_EQ(leseEinstellungen(ordner / "fehlt.json"), Einstellungen{});
    fs::create_directories(ordner / "ordner.json");
    EXPECT_EQ(leseEinstellungen(ordner / "ordner.json"), Einstellungen{});
    // Where a folder is in the way, writing fails and says so.
    EXPECT_FALSE(schreibeEinstellungen(ordner / "ordner.json", Einstellungen{false}));
    test::schreibe(ordner / "kaputt.json", R"({"warnungen":false)");
    EXPECT_EQ(leseEinstellungen(ordner / "kaputt.json"), Einstellungen{});
}

}  // namespace
}  // namespace quendrel
