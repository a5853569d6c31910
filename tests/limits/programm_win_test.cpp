// Finding the tool on Windows: PATHEXT on the search path, then the install places below the
// profile, APPDATA and LOCALAPPDATA, here in a profile whose name lies outside any ANSI code
// page.
#include "limits/programm.hpp"

#include <gtest/gtest.h>

#include "limits/prozess.hpp"
#include "tests/limits/hilfen.hpp"

namespace quendrel {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> gefunden(std::string_view name) {
    const auto pfad = sucheImSuchpfad(name);
    if (!pfad) return std::nullopt;
    return pfadAus(*pfad);
}

TEST(SucheImSuchpfadWindows, ExtensionsInTheOrderOfPathextAndOnlyAbsoluteEntries) {
    test::TempOrdner platz;
    const fs::path a = platz / "a", b = platz / pfadAus("b \xC3\xBC;x"), c = platz / "c";
    fs::create_directories(a / "claude.exe");  // a folder is no program
    test::schreibe(b / "claude.cmd", "");
    test::schreibe(b / "claude.exe", "");
    test::schreibe(c / "claude", "");  // without an extension only found by its full name
    // A relative entry names a folder relative to wherever we were started.
    test::Ordnerwechsel hier(platz.pfad());
    test::schreibe(platz / "rel" / "claude.exe", "");
    test::schreibe(platz / "claude.exe", "");
    // A folder with ';' in its name is written in quotes.
    test::Variable pfad("PATH",
                        ";rel;.;" + pfadText(a) + ";" + pfadText(c) + "\\;\"" + pfadText(b) + "\"");
    const struct {
        std::optional<std::string> pathext;
        const char* name;
        std::optional<fs::path> erwartet;
    } faelle[] = {
        {".COM;.EXE;.BAT;.CMD", "claude", b / "claude.exe"},
        {".com;.cmd;.exe", "claude", b / "claude.cmd"},
        {"CMD;;.EXE", "claude", b / "claude.cmd"},  // dot added, empty entry skipped
        {std::nullopt, "claude", b / "claude.exe"},
        {"", "claude", b / "claude.exe"},
        {".BAT", "claude", std::nullopt},
        {".EXE", "claude.cmd", b / "claude.cmd"},  // a name with an extension as it stands
        {".EXE", "claude.x", std::nullopt},
    };
    for (const auto& f : faelle) {
        test::Variable pathext("PATHEXT", f.pathext);
        EXPECT_EQ(gefunden(f.name), f.erwartet) << f.pathext.value_or("-") << " " << f.name;
    }

    test::Variable nurRelativ("PATH", "rel;.;\\ohne-laufwerk;C:ohne-wurzel");
    EXPECT_EQ(gefunden("claude"), std::nullopt);
}

class ProgrammWindows : public ::testing::Test {
protected:
    std::vector<fs::path> kandidaten() {
        std::vector<fs::path> k;
        for (const auto& s : claudeKandidaten()) k.push_back(pfadAus(s));
        return k;
    }

    test::TempOrdner platz;
    const fs::path wurzel = platz / pfadAus("J\xC3\xBCrgen \xE6\x97\xA5");
    const fs::path heim = wurzel / "heim", suchpfad = wurzel / "bin";
    const fs::path roaming = heim / "AppData" / "Roaming", lokal = heim / "AppData" / "Local";
    test::Variable pfad{"PATH", pfadText(suchpfad)};
    test::Variable pathext{"PATHEXT", ".COM;.EXE;.BAT;.CMD"};
    test::Variable profil{"USERPROFILE", pfadText(heim)};
    test::Variable appdata{"APPDATA", pfadText(roaming)};
    test::Variable localappdata{"LOCALAPPDATA", pfadText(lokal)};
};

TEST_F(ProgrammWindows, CandidatesInTheirOrderWithVersionFoldersNewestFirst) {
    const fs::path version = roaming / "Claude" / "claude-code", app = lokal / "AnthropicClaude";
    const std::vector<fs::path> erwartet = {
        suchpfad / "claude.cmd",
        heim / ".local" / "bin" / "claude.exe",
        heim / ".claude" / "local" / "claude.exe",
        roaming / "npm" / "claude.cmd",
        version / "2.0.1" / "claude.exe",
        version / "1.0.93" / "claude.exe",
        version / "1.0.100" / "claude.exe",
        version / "2.0.1" / "x64" / "claude.exe",
        version / "1.0.0" / "arm64" / "claude.exe",
        app / "app-1.2" / "claude.exe",
        app / "app-1.10" / "claude.exe",
    };
    // Written in reverse, so that the order cannot come from the order of creation.
    for (auto it = erwartet.rbegin(); it != erwartet.rend(); ++it) test::schreibe(*it, "");
    test::schreibe(version / "leer" / "anderes.exe", "");
    EXPECT_EQ(kandidaten(), erwartet);
    EXPECT_EQ(pfadAus(ClaudeProgramm()), erwartet[0]);

    // Each one takes over when those before it are gone; a folder of the name does not count.
    for (std::size_t i = 0; i + 1 < erwartet.size(); ++i) {
        fs::remove(erwartet[i]);
        fs::create_directory(erwartet[i]);
        EXPECT_EQ(pfadAus(ClaudeProgramm()), erwartet[i + 1]) << i;
    }
}

// What the page names when the tool is not found: the places searched, in the search's order,
// the desktop app's two folder depths as one.
TEST_F(ProgrammWindows, SearchedPlacesAreNamedInOrder) {
    EXPECT_EQ(claudeSuchorte(),
              (std::vector<std::string>{
                  "PATH", "%USERPROFILE%\\.local\\bin\\claude.exe",
                  "%USERPROFILE%\\.claude\\local\\claude.exe", "%APPDATA%\\npm\\claude.cmd",
                  "%APPDATA%\\Claude\\claude-code\\\xE2\x80\xA6\\claude.exe",
                  "%LOCALAPPDATA%\\AnthropicClaude\\\xE2\x80\xA6\\claude.exe"}));
    test::Variable keinAppdata("APPDATA", std::nullopt);
    EXPECT_EQ(claudeSuchorte().size(), 4u);
}

TEST_F(ProgrammWindows, UnsetPlacesAreNotLookedUpInOurWorkingFolder) {
    test::Ordnerwechsel hier(wurzel.parent_path());
    // What an unset variable would leave as a relative path, made to exist here.
    for (const char* relativ : {".local/bin/claude.exe", "npm/claude.cmd",
                                "Claude/claude-code/1/claude.exe", "AnthropicClaude/1/claude.exe"})
        test::schreibe(wurzel.parent_path() / pfadAus(relativ), "");
    test::Variable keinProfil("USERPROFILE", std::nullopt);
    test::Variable keinHome("HOME", std::nullopt);
    test::Variable keinAppdata("APPDATA", std::nullopt);
    test::Variable keinLocal("LOCALAPPDATA", std::nullopt);
    EXPECT_EQ(kandidaten(), std::vector<fs::path>{});
    EXPECT_EQ(ClaudeProgramm(), "");
}

}  // namespace
}  // namespace quendrel
