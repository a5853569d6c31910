#include "app/tray/einstellungen.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/pfad.hpp"
#include "tests/hilfen/dateien.hpp"
#include "tests/hilfen/fifo.hpp"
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

// A named pipe in the file's place would hold the program at start-up; it is no file, and the
// defaults hold.
TEST(Einstellungen, EinePipeStattDerDateiHaeltNichtAuf) {
    test::TempOrdner ordner;
    const fs::path datei = ordner / "einstellungen.json";
    if (!test::macheFifo(datei)) GTEST_SKIP() << "no named pipes in folders here";
    Einstellungen gelesen{false};
    EXPECT_TRUE(test::kehrtZurueck(datei, [&] { gelesen = leseEinstellungen(datei); }));
    EXPECT_EQ(gelesen, Einstellungen{});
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

// Moving from an older version's place: once, with the choice, and never over a newer file.
TEST(Einstellungen, UmzugVomAltenOrt) {
    test::TempOrdner ordner;
    const fs::path alt = ordner / ".quendrel" / "einstellungen.json";
    const fs::path neu = ordner / pfadAus("konfig ☃") / "quendrel" / "einstellungen.json";

    test::schreibe(alt, R"({"warnungen":false,"neu":1})");
    ziehEinstellungenUm(alt, neu);
    EXPECT_FALSE(fs::exists(alt));
    EXPECT_TRUE(fs::exists(alt.parent_path()));  // the first-start marker's folder stays
    EXPECT_EQ(test::lies(neu), R"({"warnungen":false})");

    // Both there: the new file's choice wins and the old one is left as it is.
    test::schreibe(alt, R"({"warnungen":true})");
    ziehEinstellungenUm(alt, neu);
    EXPECT_EQ(test::lies(neu), R"({"warnungen":false})");
    EXPECT_EQ(test::lies(alt), R"({"warnungen":true})");
}

TEST(Einstellungen, KeinUmzugOhneLesbareAlteDatei) {
    test::TempOrdner ordner;
    const fs::path neu = ordner / "neu" / "einstellungen.json";
    ziehEinstellungenUm({}, neu);  // no older place on this platform
    ziehEinstellungenUm(ordner / "fehlt.json", neu);
    // A folder where the old file would be cannot be read: nothing is written in its name.
    fs::create_directories(ordner / "ordner.json");
    ziehEinstellungenUm(ordner / "ordner.json", neu);
    EXPECT_FALSE(fs::exists(neu));
    EXPECT_TRUE(fs::is_directory(ordner / "ordner.json"));

    // When the new place cannot be written, the old file stays for a later start.
    test::schreibe(ordner / "alt.json", R"({"warnungen":false})");
    test::schreibe(ordner / "datei", "kein Ordner");
    ziehEinstellungenUm(ordner / "alt.json", ordner / "datei" / "einstellungen.json");
    EXPECT_EQ(test::lies(ordner / "alt.json"), R"({"warnungen":false})");
}

}  // namespace
}  // namespace quendrel
