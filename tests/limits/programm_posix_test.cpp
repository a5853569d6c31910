// Finding the tool on Linux: the search path with its execute permission, the home folder
// given by HOME, links followed.
#include "limits/programm.hpp"

#include <gtest/gtest.h>

#include "limits/prozess.hpp"
#include "tests/limits/hilfen.hpp"

namespace quendrel {
namespace {

namespace fs = std::filesystem;

class Suche : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(heim); }

    void ausfuehrbar(const fs::path& datei) { test::skript(datei, "exit 0\n"); }

    test::TempOrdner platz;
    const fs::path heim = platz / "heim";
    const fs::path lokal = heim / ".local/bin/claude";
    const fs::path eigenes = heim / ".claude/local/claude";
    test::Variable home{"HOME", heim.string()};
};

TEST_F(Suche, SearchPathComesFirstAndOnlyItsAbsoluteEntriesCount) {
    const auto a = platz / "a", b = platz / "b", c = platz / "c";
    fs::create_directories(a / "claude");                 // a folder is no program
    test::schreibe(b / "claude", "#!/bin/sh\nexit 0\n");  // nor is a file we may not run
    ausfuehrbar(c / "claude");
    ausfuehrbar(lokal);
    // Empty and relative entries name folders relative to wherever we were started.
    test::Ordnerwechsel hier(platz.pfad());
    ausfuehrbar(platz / "claude");
    ausfuehrbar(platz / "rel" / "claude");
    test::Variable pfad("PATH", "::rel:" + a.string() + ":" + b.string() + ":" + c.string());
    EXPECT_EQ(sucheImSuchpfad("claude"), (c / "claude").string());
    EXPECT_EQ(ClaudeProgramm(), (c / "claude").string());

    test::Variable nurRelativ("PATH", ":rel:.");
    EXPECT_EQ(sucheImSuchpfad("claude"), std::nullopt);
    EXPECT_EQ(ClaudeProgramm(), lokal.string());
}

TEST_F(Suche, HomeFolderCandidatesInOrder) {
    test::Variable pfad("PATH", (platz / "leer").string());
    EXPECT_EQ(ClaudeProgramm(), "");
    // The later candidates only need to exist and not be a folder.
    test::schreibe(eigenes, "");
    EXPECT_EQ(ClaudeProgramm(), eigenes.string());
    fs::create_directories(lokal);
    EXPECT_EQ(ClaudeProgramm(), eigenes.string());
    fs::remove(lokal);
    fs::create_symlink(eigenes, lokal);
    EXPECT_EQ(ClaudeProgramm(), lokal.string());
    fs::remove(eigenes);  // a dangling link does not count
    EXPECT_EQ(ClaudeProgramm(), "");
}

// What the page names when the tool is not found: the places searched, in the search's order.
TEST_F(Suche, SearchedPlacesAreNamedInOrder) {
    EXPECT_EQ(claudeSuchorte(),
              (std::vector<std::string>{"PATH", "~/.local/bin/claude", "~/.claude/local/claude"}));
    test::Variable relativ("HOME", "heim");
    EXPECT_EQ(claudeSuchorte(), std::vector<std::string>{"PATH"});
}

TEST_F(Suche, RelativeHomeFolderIsNotUsed) {
    test::Variable pfad("PATH", (platz / "leer").string());
    test::Ordnerwechsel hier(platz.pfad());
    test::schreibe(platz / "heim/.local/bin/claude", "");
    test::Variable relativ("HOME", "heim");
    EXPECT_EQ(ClaudeProgramm(), "");
}

}  // namespace
}  // namespace quendrel
