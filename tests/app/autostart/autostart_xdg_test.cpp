// The XDG autostart entry: its text, where it lives and which entries count as on.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "app/autostart/autostart.hpp"
#include "app/autostart/autostart_eintrag.hpp"
#include "tests/app/temp_heim.hpp"
#include "tests/hilfen/dateien.hpp"
#include "tests/hilfen/umgebung.hpp"

namespace quendrel {
namespace {

namespace fs = std::filesystem;

using test::lies;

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

class AutostartXdg : public TempHeim {};

TEST_F(AutostartXdg, EntryNamesTheRunningProgramAndGoesWhenSwitchedOff) {
    const fs::path eintrag = konfig / "autostart" / "quendrel.desktop";
    EXPECT_FALSE(SetzeAutostart(true));
    const std::string programm = fs::read_symlink("/proc/self/exe").string();
    EXPECT_NE(lies(eintrag).find("\nExec=" + execZeile(programm) + "\n"), std::string::npos);
    EXPECT_FALSE(SetzeAutostart(false));
    EXPECT_FALSE(fs::exists(eintrag));
}

TEST_F(AutostartXdg, DefaultsToDotConfigWithoutXdgConfigHome) {
    {
        const test::Variable ohne("XDG_CONFIG_HOME", std::nullopt);
        EXPECT_FALSE(SetzeAutostart(true));
        EXPECT_TRUE(fs::is_regular_file(heim / ".config" / "autostart" / "quendrel.desktop"));
    }
    const test::Variable relativ("XDG_CONFIG_HOME", "relativ");  // invalid, so ignored
    EXPECT_TRUE(AutostartAktiv());
}

TEST_F(AutostartXdg, HiddenEntryOrFolderCountsAsOff) {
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

// A write that fails (here the new entry's place leads to a full disk) says so and leaves
// nothing behind: neither an entry nor the half-written one beside it.
TEST_F(AutostartXdg, FailedWriteLeavesNothingBehind) {
    const fs::path ordner = konfig / "autostart";
    fs::create_directories(ordner);
    fs::create_symlink("/dev/full", ordner / "quendrel.desktop.neu");
    EXPECT_TRUE(SetzeAutostart(true));
    EXPECT_FALSE(AutostartAktiv());
    EXPECT_TRUE(fs::is_empty(ordner));
}

TEST_F(AutostartXdg, EntryOfAnotherProgramPathStillCountsAsOn) {
    fs::create_directories(konfig / "autostart");
    std::ofstream(konfig / "autostart" / "quendrel.desktop")
        << "[Desktop Entry]\nExec=\"/alter/ort/quendrel\" --hintergrund\n";
    EXPECT_TRUE(AutostartAktiv());
}

// Each start: an entry naming another program is written anew for this one; ours, a hidden
// one and none stay as they are.
TEST_F(AutostartXdg, EachStartMakesAnEntryOfAnotherProgramNameThisOne) {
    const fs::path eintrag = konfig / "autostart" / "quendrel.desktop";
    const std::string programm = fs::read_symlink("/proc/self/exe").string();
    const std::string unserer = autostartEintrag(programm) + "X-Eigenes=ja\n";
    const std::string versteckt = "[Desktop Entry]\nExec=/alter/ort/quendrel\nHidden=true\n";
    const struct {
        const char* name;
        std::optional<std::string> vorher;
        std::optional<std::string> nachher;
    } faelle[] = {
        {"anderes Programm", "[Desktop Entry]\nExec=\"/alter/ort/quendrel\" --hintergrund\n",
         autostartEintrag(programm)},
        {"unserer, mit eigener Zeile", unserer, unserer},
        {"versteckt", versteckt, versteckt},
        {"keiner", std::nullopt, std::nullopt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        fs::create_directories(eintrag.parent_path());
        fs::remove(eintrag);
        if (f.vorher) std::ofstream(eintrag) << *f.vorher;
        AutostartAuffrischen();
        if (f.nachher) {
            EXPECT_EQ(lies(eintrag), *f.nachher);
        } else {
            EXPECT_FALSE(fs::exists(eintrag));
        }
    }
}

}  // namespace
}  // namespace quendrel
