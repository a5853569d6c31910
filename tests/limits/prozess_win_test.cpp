// The process runner where it is Windows': the job that a time-out or a stop ends with
// everything in it, batch files through cmd.exe, the temporary folder and its removal, and
// variable names without regard to letter case.
#include <windows.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "limits/prozess.hpp"
#include "tests/limits/hilfen.hpp"

namespace quendrel {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

Lauf stellvertreterLauf(const fs::path& programm, std::vector<std::string> argumente,
                        std::chrono::milliseconds frist, std::stop_token halt = {}) {
    return Lauf{pfadText(programm), std::move(argumente), {}, eigeneUmgebung(), frist, {},
                std::move(halt)};
}

// True once the process with this id has ended (or is unknown); waits for it as long as
// warteBis would. One still running is ended here, so that a failing test leaves nothing
// behind to hold the test run's output open.
bool beendet(unsigned long nummer) {
    const HANDLE prozess = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, nummer);
    if (!prozess) return true;
    const bool ende = WaitForSingleObject(prozess, 20000) == WAIT_OBJECT_0;
    if (!ende) TerminateProcess(prozess, 1);
    CloseHandle(prozess);
    return ende;
}

std::vector<unsigned long> nummern(const std::string& ausgabe) {
    std::vector<unsigned long> n;
    for (const auto& zeile : test::zeilen(ausgabe)) n.push_back(std::stoul(zeile));
    return n;
}

TEST(FuehreAusWindows, TimeOutEndsTheProgramAndWhatItStarted) {
    test::TempOrdner platz;
    const auto programm = test::stellvertreter(platz.pfad());
    test::plan(platz.pfad(), "plan", {"nummer", "kind", "haengen"});
    // Long enough for the stand-in to name itself and its child before the time-out.
    const test::Ausgang a = test::laufe(stellvertreterLauf(programm, {}, 3s));
    EXPECT_TRUE(a.ergebnis.gestartet);
    EXPECT_TRUE(a.ergebnis.abgebrochen);
    const auto n = nummern(a.ausgabe);
    ASSERT_EQ(n.size(), 2u) << a.ausgabe;
    for (const auto nummer : n) EXPECT_TRUE(beendet(nummer)) << "still running: " << nummer;
}

TEST(FuehreAusWindows, StopRequestEndsTheRunAndWhatItStartedAndNothingStartsAfterwards) {
    test::TempOrdner platz;
    const auto programm = test::stellvertreter(platz.pfad());
    test::plan(platz.pfad(), "plan", {"nummer", "kind", "haengen"});
    std::stop_source halt;
    Lauf lauf = stellvertreterLauf(programm, {}, 300s, halt.get_token());
    std::string ausgabe;
    lauf.ausgabe = [&](std::string_view s) {
        ausgabe.append(s);
        if (test::zeilen(ausgabe).size() == 2 && ausgabe.ends_with('\n')) halt.request_stop();
        return true;
    };
    const LaufErgebnis e = fuehreAus(lauf);
    EXPECT_TRUE(e.gestartet);
    EXPECT_TRUE(e.abgebrochen);
    const auto n = nummern(ausgabe);
    ASSERT_EQ(n.size(), 2u) << ausgabe;
    for (const auto nummer : n) EXPECT_TRUE(beendet(nummer)) << "still running: " << nummer;

    const test::Ausgang danach =
        test::laufe(stellvertreterLauf(programm, {}, 300s, halt.get_token()));
    EXPECT_FALSE(danach.ergebnis.gestartet);
    EXPECT_EQ(test::zeilen(test::lies(platz / "aufrufe")).size(), 1u);
}

TEST(FuehreAusWindows, ReaderThatFailsStillEndsTheProgramAndWhatItStarted) {
    test::TempOrdner platz;
    const auto programm = test::stellvertreter(platz.pfad());
    test::plan(platz.pfad(), "plan", {"nummer", "kind", "flut"});
    std::string ausgabe;
    Lauf lauf = stellvertreterLauf(programm, {}, 300s);
    lauf.ausgabe = [&](std::string_view s) -> bool {
        ausgabe.append(s);
        if (std::count(ausgabe.begin(), ausgabe.end(), '\n') >= 2)
            throw std::runtime_error("Leser");
        return true;
    };
    LaufErgebnis e;
    EXPECT_NO_THROW(e = fuehreAus(lauf));
    EXPECT_TRUE(e.abgebrochen);
    const auto z = test::zeilen(ausgabe);
    ASSERT_GE(z.size(), 2u) << ausgabe;
    for (const auto& zeile : {z[0], z[1]})
        EXPECT_TRUE(beendet(std::stoul(zeile))) << "still running: " << zeile;
}

TEST(FuehreAusWindows, EndsWithTheProgramEvenWhenAChildKeepsItsOutputOpen) {
    test::TempOrdner platz;
    const auto programm = test::stellvertreter(platz.pfad());
    test::plan(platz.pfad(), "plan", {"kind", "zeichen 200000 x"});
    const test::Ausgang a = test::laufe(stellvertreterLauf(programm, {}, 60s));
    const auto zeile = a.ausgabe.substr(0, a.ausgabe.find('\n'));
    const unsigned long kind = std::stoul(zeile);
    // A run that ends by itself leaves what it started: the child is still there.
    const HANDLE prozess = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, kind);
    ASSERT_NE(prozess, nullptr);
    EXPECT_EQ(WaitForSingleObject(prozess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    TerminateProcess(prozess, 1);
    CloseHandle(prozess);
    // Waiting for the end of the output would have run into the time-out.
    EXPECT_FALSE(a.ergebnis.abgebrochen);
    EXPECT_EQ(a.ausgabe.size(), zeile.size() + 1 + 200000);
}

TEST(FuehreAusWindows, BatchFileRunsThroughCmdWithItsArgumentsIntact) {
    test::TempOrdner platz;
    // The folder's name holds what cmd.exe would read as commands outside quotes.
    const fs::path ordner = platz / pfadAus("mit & Leerzeichen ^ (\xC3\xBC)");
    const auto programm = test::stellvertreterCmd(ordner);
    test::plan(ordner, "plan", {"argumente", "ort"});
    const std::vector<std::string> argumente = {
        "auth",   "a b",          "",
        "a&b",    "x|y",          "<z>",
        "^",      "(1)",          "a,b;c=d",
        "@x",     "C:\\ordner\\", "C:\\mit leer\\",
        "a\\\\b", "\t",           "J\xC3\xBCrgen \xE6\x97\xA5"};
    Lauf lauf = stellvertreterLauf(programm, argumente, 30s);
    lauf.ordner = pfadText(platz.pfad());
    const test::Ausgang a = test::laufe(lauf);
    EXPECT_TRUE(a.ergebnis.gestartet);
    const auto z = test::zeilen(a.ausgabe);
    ASSERT_EQ(z.size(), argumente.size() + 1) << a.ausgabe;
    for (std::size_t i = 0; i < argumente.size(); ++i) EXPECT_EQ(z[i], "[" + argumente[i] + "]");
    EXPECT_TRUE(fs::equivalent(pfadAus(z.back()), platz.pfad())) << z.back();
}

TEST(FuehreAusWindows, BatchFileDoesNotStartWithWhatCmdWouldReadAsCommands) {
    test::TempOrdner platz;
    const auto programm = test::stellvertreterCmd(platz.pfad());
    const auto mitProzent = test::stellvertreterCmd(platz / "100%");
    test::plan(platz.pfad(), "plan", {"argumente"});
    for (const char* argument : {"a\"b", "%PATH%", "50%", "!x!", "a\nb", "a\rb"}) {
        const test::Ausgang a = test::laufe(stellvertreterLauf(programm, {"auth", argument}, 30s));
        EXPECT_FALSE(a.ergebnis.gestartet) << argument;
        EXPECT_EQ(a.ausgabe, "");
    }
    EXPECT_FALSE(test::laufe(stellvertreterLauf(mitProzent, {"auth"}, 30s)).ergebnis.gestartet);
    EXPECT_FALSE(fs::exists(platz / "aufrufe"));
    EXPECT_FALSE(fs::exists(platz / "100%" / "aufrufe"));
    // The same texts reach a program that is no batch file unchanged.
    const auto direkt = test::stellvertreter(platz / "direkt");
    test::plan(platz / "direkt", "plan", {"argumente"});
    const test::Ausgang a =
        test::laufe(stellvertreterLauf(direkt, {"a\"b", "%PATH%", "!x!", "a\nb"}, 30s));
    EXPECT_EQ(a.ausgabe, "[a\"b]\n[%PATH%]\n[!x!]\n[a\nb]\n");
}

// A folder path longer than MAX_PATH, made through the \\?\ form.
fs::path tieferOrdner(const fs::path& basis) {
    std::wstring pfad = L"\\\\?\\" + basis.wstring();
    for (int i = 0; i < 30; ++i) {
        pfad += L"\\ordner-mit-einem-langen-namen";
        CreateDirectoryW(pfad.c_str(), nullptr);
    }
    const HANDLE datei = CreateFileW((pfad + L"\\datei").c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
    if (datei != INVALID_HANDLE_VALUE) CloseHandle(datei);
    return fs::path(pfad);
}

TEST(TempOrdnerWindows, MadeBelowTmpAndRemovedWithEverythingInIt) {
    test::TempOrdner platz;
    const fs::path basis = platz / pfadAus("J\xC3\xBCrgen \xE6\x97\xA5");
    fs::create_directories(basis);
    test::Variable tmp("TMP", pfadText(basis));
    const std::string ordner = neuerTempOrdner("quendrel-");
    ASSERT_FALSE(ordner.empty());
    EXPECT_TRUE(fs::equivalent(pfadAus(ordner).parent_path(), basis)) << ordner;
    EXPECT_TRUE(pfadText(pfadAus(ordner).filename()).starts_with("quendrel-"));
    const std::string zweiter = neuerTempOrdner("quendrel-");
    EXPECT_NE(zweiter, ordner);
    EXPECT_TRUE(fs::is_directory(pfadAus(zweiter)));

    const fs::path innen = pfadAus(ordner);
    test::schreibe(innen / "a" / "b" / pfadAus("\xE6\x97\xA5.txt"), "x");
    test::schreibe(innen / "nurlesen", "x");
    SetFileAttributesW((innen / "nurlesen").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW((innen / "a").c_str(), FILE_ATTRIBUTE_READONLY);
    const fs::path tief = tieferOrdner(innen);
    ASSERT_NE(GetFileAttributesW((tief / "datei").c_str()), INVALID_FILE_ATTRIBUTES);
    entferneOrdner(ordner);
    EXPECT_FALSE(fs::exists(innen));
    EXPECT_TRUE(fs::exists(pfadAus(zweiter)));

    test::Variable fehlt("TMP", pfadText(platz / "fehlt"));
    EXPECT_EQ(neuerTempOrdner("quendrel-"), "");
}

TEST(SetztVariableWindows, NamesMatchWithoutRegardToCase) {
    const struct {
        const char* eintrag;
        const char* name;
        bool gleich;
    } faelle[] = {
        {"CLAUDE_CONFIG_DIR=/a", "CLAUDE_CONFIG_DIR", true},
        {"claude_config_dir=/a", "CLAUDE_CONFIG_DIR", true},
        {"Claude_Config_Dir=", "CLAUDE_CONFIG_DIR", true},
        {"CLAUDE_CONFIG_DIRS=/a", "CLAUDE_CONFIG_DIR", false},
        {"CLAUDE_CONFIG_DI=/a", "CLAUDE_CONFIG_DIR", false},
        {"CLAUDE_CONFIG_DIR", "CLAUDE_CONFIG_DIR", false},
        {"=C:=C:\\ordner", "=c:", true},
        {"=C:=C:\\ordner", "C:", false},
        {"\xC3\x84RGER=1", "\xC3\xA4rger", true},
        {"\xC3\x84RGER=1", "ARGER", false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(setztVariable(f.eintrag, f.name), f.gleich) << f.eintrag << " " << f.name;
}

TEST(EigeneUmgebungWindows, EntriesComeAsUtf8) {
    const std::string wert = "J\xC3\xBCrgen \xE6\x97\xA5\xE6\x9C\xAC";
    test::Variable variable("QUENDREL_UMGEBUNG", wert);
    const auto umgebung = eigeneUmgebung();
    EXPECT_EQ(std::count(umgebung.begin(), umgebung.end(), "QUENDREL_UMGEBUNG=" + wert), 1);
}

}  // namespace
}  // namespace quendrel
