#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/autostart.hpp"
#include "app/autostart_eintrag.hpp"
#include "tests/app/temp_heim.hpp"

namespace quendrel {
namespace {

namespace fs = std::filesystem;

std::string lies(const fs::path& pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    std::ostringstream text;
    text << ein.rdbuf();
    return text.str();
}

TEST(AutostartEintrag, ExecQuotesEveryPathSafely) {
    const struct {
        const char* pfad;
        const char* exec;
    } faelle[] = {
        {"/usr/bin/quendrel", R"("/usr/bin/quendrel" --hintergrund)"},
        {"/opt/mein programm/q", R"("/opt/mein programm/q" --hintergrund)"},
        {"/a\"b$c`d", R"("/a\\"b\\$c\\`d" --hintergrund)"},
        {"/a\\b", R"("/a\\\\b" --hintergrund)"},
        {"/100%/q", R"("/100%%/q" --hintergrund)"},
        {"/a\nb", R"("/a\nb" --hintergrund)"},
    };
    for (const auto& f : faelle) EXPECT_EQ(execZeile(f.pfad), f.exec) << f.pfad;
}

TEST(AutostartEintrag, HiddenOnlyCountsInTheMainGroup) {
    const struct {
        const char* text;
        bool versteckt;
    } faelle[] = {
        {"[Desktop Entry]\nExec=q\n", false},
        {"[Desktop Entry]\nHidden=true\n", true},
        {"[Desktop Entry]\nHidden = true \r\n", true},
        {"[Desktop Entry]\nHidden=false\n", false},
        {"[Desktop Entry]\n[Desktop Action x]\nHidden=true\n", false},
        {"Hidden=true\n[Desktop Entry]\n", false},
        {"[Desktop Entry]\nX-Hidden=true\n", false},
    };
    for (const auto& f : faelle) EXPECT_EQ(eintragVersteckt(f.text), f.versteckt) << f.text;
}

class Autostart : public TempHeim {};

TEST_F(Autostart, OnOffOnWithTheRunningProgramsPath) {
    const fs::path eintrag = konfig / "autostart" / "quendrel.desktop";
    EXPECT_FALSE(AutostartAktiv());
    EXPECT_FALSE(SetzeAutostart(true));
    EXPECT_TRUE(AutostartAktiv());
    const std::string programm = fs::read_symlink("/proc/self/exe").string();
    EXPECT_NE(lies(eintrag).find("\nExec=" + execZeile(programm) + "\n"), std::string::npos);

    EXPECT_FALSE(SetzeAutostart(false));
    EXPECT_FALSE(AutostartAktiv());
    EXPECT_FALSE(fs::exists(eintrag));
    EXPECT_TRUE(SetzeAutostart(false)) << "removing a missing entry is an error";
    EXPECT_FALSE(AutostartAktiv());

    EXPECT_FALSE(SetzeAutostart(true));
    EXPECT_TRUE(AutostartAktiv());
}

TEST_F(Autostart, DefaultsToDotConfigWithoutXdgConfigHome) {
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_FALSE(SetzeAutostart(true));
    EXPECT_TRUE(fs::is_regular_file(heim / ".config" / "autostart" / "quendrel.desktop"));
    setenv("XDG_CONFIG_HOME", "relativ", 1);  // invalid, so ignored
    EXPECT_TRUE(AutostartAktiv());
}

TEST_F(Autostart, HiddenEntryOrFolderCountsAsOff) {
    fs::create_directories(konfig / "autostart");
    std::ofstream(konfig / "autostart" / "quendrel.desktop")
        << "[Desktop Entry]\nExec=/woanders/quendrel\nHidden=true\n";
    EXPECT_FALSE(AutostartAktiv());
    EXPECT_FALSE(SetzeAutostart(true)) << "switching on replaces the hidden entry";
    EXPECT_TRUE(AutostartAktiv());

    fs::remove(konfig / "autostart" / "quendrel.desktop");
    fs::create_directory(konfig / "autostart" / "quendrel.desktop");
    EXPECT_FALSE(AutostartAktiv());
    EXPECT_TRUE(SetzeAutostart(true));
    EXPECT_TRUE(SetzeAutostart(false));
    EXPECT_TRUE(fs::is_directory(konfig / "autostart" / "quendrel.desktop"));
}

TEST_F(Autostart, EntryOfAnotherProgramPathStillCountsAsOn) {
    fs::create_directories(konfig / "autostart");
    std::ofstream(konfig / "autostart" / "quendrel.desktop")
        << "[Desktop Entry]\nExec=\"/alter/ort/quendrel\" --hintergrund\n";
    EXPECT_TRUE(AutostartAktiv());
}

class ErsterStart : public TempHeim {};

TEST_F(ErsterStart, SwitchesAutostartOnOnceAndWritesTheMarker) {
    merke("TZ", "UTC");
    tzset();
    ersterStart();
    const fs::path marker = heim / ".quendrel" / "app.json";
    ASSERT_TRUE(fs::is_regular_file(marker));
    EXPECT_TRUE(AutostartAktiv());
    const std::string text = lies(marker);
    EXPECT_TRUE(text.starts_with(R"({"autostart":true,"erster_start":")")) << text;
    EXPECT_TRUE(text.ends_with(R"(Z"})")) << text;
    EXPECT_EQ(text.size(),
              std::string(R"({"autostart":true,"erster_start":"2026-12-16T01:02:03Z"})").size());

    struct stat s {};
    ASSERT_EQ(stat(marker.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0644u);
    ASSERT_EQ(stat(marker.parent_path().c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0755u);

    // The user switches off; the next start leaves that choice alone.
    EXPECT_FALSE(SetzeAutostart(false));
    ersterStart();
    EXPECT_FALSE(AutostartAktiv());
    EXPECT_EQ(lies(marker), text);
}

TEST_F(ErsterStart, MarkerNameTakenByAFolderMeansNoFirstStart) {
    fs::create_directories(heim / ".quendrel" / "app.json");
    ersterStart();
    EXPECT_FALSE(AutostartAktiv());
}

TEST_F(ErsterStart, UnwritableMarkerStillSwitchesAutostartOn) {
    std::ofstream(heim / ".quendrel") << "eine Datei, kein Ordner";
    ersterStart();
    EXPECT_TRUE(AutostartAktiv());
    EXPECT_FALSE(fs::exists(heim / ".quendrel" / "app.json"));
}

}  // namespace
}  // namespace quendrel
