// Autostart and the first start as every platform has them; how the state is stored is tested
// beside each backend (autostart_xdg_test.cpp, autostart_win_test.cpp).
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/autostart/autostart.hpp"
#include "base/zeit.hpp"
#include "tests/app/temp_heim.hpp"
#include "tests/hilfen/dateien.hpp"
#include "tests/zeitzone.hpp"

namespace quendrel {
namespace {

namespace fs = std::filesystem;

using test::lies;

// What the platform keeps of `bits` on a file or folder: all of them on POSIX, on Windows only
// whether it is read-only.
fs::perms rechteWie(fs::perms bits, fs::file_type art) {
    // Asks the file system rather than computing the answer: a throwaway entry gets the bits, and
    // what status reports back becomes the expected value.
    const test::TempOrdner probe;
    const fs::path pfad = probe / "probe";
    if (art == fs::file_type::directory)
        fs::create_directory(pfad);
    else
        std::ofstream(pfad) << "x";
    fs::permissions(pfad, bits);
    return fs::status(pfad).permissions();
}

class Autostart : public TempHeim {};

TEST_F(Autostart, OnOffOn) {
    EXPECT_FALSE(AutostartAktiv());
    // The setter returns an error text or nothing, so EXPECT_FALSE here means that the change
    // succeeded.
    EXPECT_FALSE(SetzeAutostart(true));
    EXPECT_TRUE(AutostartAktiv());
    EXPECT_FALSE(SetzeAutostart(true)) << "switching on again replaces the registration";
    EXPECT_TRUE(AutostartAktiv());

    EXPECT_FALSE(SetzeAutostart(false));
    EXPECT_FALSE(AutostartAktiv());
    const auto fehler = SetzeAutostart(false);
    ASSERT_TRUE(fehler) << "removing a missing registration is an error";
    EXPECT_FALSE(fehler->empty());
    EXPECT_FALSE(AutostartAktiv());

    EXPECT_FALSE(SetzeAutostart(true));
    EXPECT_TRUE(AutostartAktiv());
}

class ErsterStart : public TempHeim {};

TEST_F(ErsterStart, SwitchesAutostartOnOnceAndWritesTheMarker) {
    const test::Zeitzone utc("UTC");
    // The marker holds whole seconds: a start at 10:00:00.7 is written as 10:00:00, which would
    // lie before a lower bound that was not rounded down.
    const Zeitpunkt vorher = std::chrono::floor<std::chrono::seconds>(jetzt());
    ersterStart();
    const Zeitpunkt nachher = jetzt();

    const fs::path marker = heim / ".quendrel" / "app.json";
    ASSERT_TRUE(fs::is_regular_file(marker));
    EXPECT_TRUE(AutostartAktiv());
    const std::string text = lies(marker);
    const std::string anfang = R"({"autostart":true,"erster_start":")";
    ASSERT_TRUE(text.starts_with(anfang)) << text;
    EXPECT_TRUE(text.ends_with(R"(Z"})")) << text;
    // Only the sample's length matters, not its date; it rules out fractions of a second between
    // the fixed start and end.
    EXPECT_EQ(text.size(),
              std::string(R"({"autostart":true,"erster_start":"2026-12-16T01:02:03Z"})").size());
    // Cuts off the closing quote and brace, two characters, but keeps the Z, since an RFC 3339
    // time needs its offset.
    const auto zeit = leseRfc3339(text.substr(anfang.size(), text.size() - anfang.size() - 2));
    ASSERT_TRUE(zeit) << text;
    EXPECT_GE(*zeit, vorher);
    EXPECT_LE(*zeit, nachher);

    EXPECT_EQ(fs::status(marker).permissions(), rechteWie(fs::perms(0644), fs::file_type::regular));
    EXPECT_EQ(fs::status(marker.parent_path()).permissions(),
              rechteWie(fs::perms(0755), fs::file_type::directory));

    // The user switches off; the next start leaves that choice alone.
    EXPECT_FALSE(SetzeAutostart(false));
    // The marker from the first call exists by now, so this call must neither register again nor
    // change the file.
    ersterStart();
    EXPECT_FALSE(AutostartAktiv());
    EXPECT_EQ(lies(marker), text);
}

TEST_F(ErsterStart, MarkerNameTakenByAFolderMeansNoFirstStart) {
    // A folder under the marker's name counts as a marker that is already there, so autostart
    // stays off.
    fs::create_directories(heim / ".quendrel" / "app.json");
    ersterStart();
    EXPECT_FALSE(AutostartAktiv());
}

TEST_F(ErsterStart, UnwritableMarkerStillSwitchesAutostartOn) {
    // With a plain file where the folder belongs, the marker cannot be created; the registration
    // must not depend on that write.
    std::ofstream(heim / ".quendrel") << "eine Datei, kein Ordner";
    ersterStart();
    EXPECT_TRUE(AutostartAktiv());
    EXPECT_FALSE(fs::exists(heim / ".quendrel" / "app.json"));
}

}  // namespace
}  // namespace quendrel
