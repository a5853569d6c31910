// The process runner against the stand-in program, the same on every platform. What only one
// platform can show (process groups and jobs, links, cmd.exe) is in prozess_posix_test.cpp
// and prozess_win_test.cpp.
#include "limits/prozess.hpp"

#include <gtest/gtest.h>

#include "tests/limits/hilfen.hpp"

namespace quendrel {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(FuehreAus, ArgumentsEnvironmentAndFolderArriveExactly) {
    test::TempOrdner platz;
    // A folder name with a space and letters outside any ANSI code page.
    const auto programm =
        test::stellvertreter(platz / pfadAus("mit Leerzeichen \xC3\xBC \xE6\x97\xA5"));
    test::plan(programm.parent_path(), "plan",
               {"argumente", "variable QUENDREL_X", "variable QUENDREL_NICHT", "ort", "eingabe",
                "fehler oops", "ende 3"});
    // Each of these needs care in a Windows command line; a shell would change most of them.
    const std::vector<std::string> argumente = {
        "a b",         "",       "  ",     "$HOME",   "*",
        "x;echo y|z&", "\"",     "a\"b",   "\"a b\"", "\\",
        "a\\",         "a\\\\",  "a\\\"b", "\\\\\"",  "a b\\",
        "tab\there",   "%PATH%", "^",      "-p",      "J\xC3\xBCrgen \xE6\x97\xA5\xE6\x9C\xAC"};
    test::Variable nicht("QUENDREL_NICHT", "unser");
    const test::Ausgang a = test::laufe(Lauf{pfadText(programm),
                                             argumente,
                                             pfadText(platz.pfad()),
                                             {"QUENDREL_X=eins zwei J\xC3\xBCrgen"},
                                             20s,
                                             {},
                                             {}});
    EXPECT_TRUE(a.ergebnis.gestartet);
    EXPECT_FALSE(a.ergebnis.abgebrochen);
    auto z = test::zeilen(a.ausgabe);
    ASSERT_EQ(z.size(), argumente.size() + 3) << a.ausgabe;
    for (std::size_t i = 0; i < argumente.size(); ++i) EXPECT_EQ(z[i], "[" + argumente[i] + "]");
    EXPECT_EQ(z[argumente.size()], "eins zwei J\xC3\xBCrgen");
    EXPECT_TRUE(fs::equivalent(pfadAus(z[argumente.size() + 1]), platz.pfad()))
        << z[argumente.size() + 1];
    EXPECT_EQ(z[argumente.size() + 2], "[]");  // standard input is empty
}

TEST(FuehreAus, WithoutAReaderOutputIsDiscarded) {
    test::TempOrdner platz;
    const auto programm = test::stellvertreter(platz.pfad());
    test::plan(platz.pfad(), "plan", {"zeichen 1000000 x", "marke fertig"});
    const LaufErgebnis e =
        fuehreAus(Lauf{pfadText(programm), {}, {}, eigeneUmgebung(), 20s, {}, {}});
    EXPECT_TRUE(e.gestartet);
    EXPECT_FALSE(e.abgebrochen);
    EXPECT_TRUE(fs::exists(platz / "fertig"));
}

TEST(FuehreAus, ReaderThatWantsNoMoreOrFailsEndsAnEndlessRunAtOnce) {
    test::TempOrdner platz;
    const auto programm = test::stellvertreter(platz.pfad());
    // The output never ends: only the reader (or the time-out, far away) can end the run.
    test::plan(platz.pfad(), "plan", {"flut"});
    for (const bool werfen : {false, true}) {
        std::size_t gelesen = 0, danach = 0;
        Lauf lauf{pfadText(programm), {}, {}, eigeneUmgebung(), 60s, {}, {}};
        lauf.ausgabe = [&](std::string_view s) {
            if (gelesen >= 1 << 20) ++danach;
            gelesen += s.size();
            if (gelesen < 1 << 20) return true;
            if (werfen) throw std::bad_alloc();
            return false;
        };
        LaufErgebnis e;
        EXPECT_NO_THROW(e = fuehreAus(lauf)) << werfen;
        EXPECT_TRUE(e.gestartet) << werfen;
        EXPECT_TRUE(e.abgebrochen) << werfen;
        EXPECT_EQ(danach, 0u) << werfen;
    }
}

TEST(FuehreAus, ProgramThatCannotStartGivesNothing) {
    test::TempOrdner platz;
    const auto programm = test::stellvertreter(platz.pfad());
    test::plan(platz.pfad(), "plan", {"zeichen 3 x"});
    // Neither runnable (no permission) nor a program (text).
    const auto text = platz / pfadAus("text" + test::programmEndung());
    test::schreibe(text, "echo da\n");
    const struct {
        fs::path programm;
        fs::path ordner;
    } faelle[] = {
        {platz / pfadAus("fehlt" + test::programmEndung()), {}},
        {text, {}},
        {platz.pfad(), {}},
        {programm, platz / "fehlt"},
    };
    for (const auto& f : faelle) {
        const test::Ausgang a = test::laufe(
            Lauf{pfadText(f.programm), {}, pfadText(f.ordner), eigeneUmgebung(), 20s, {}, {}});
        EXPECT_FALSE(a.ergebnis.gestartet) << f.programm;
        EXPECT_EQ(a.ausgabe, "") << f.programm;
    }
    EXPECT_FALSE(fs::exists(platz / "aufrufe"));
}

}  // namespace
}  // namespace quendrel
