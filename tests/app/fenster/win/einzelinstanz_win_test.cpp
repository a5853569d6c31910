// The single-instance claim and the hand-over, within this process and from another one: the
// test program re-run as a later launch (see zweiterStartHelfer below).
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/fenster/win/einzelinstanz.hpp"
#include "base/pfad.hpp"
#include "base/utf16_win.hpp"
#include "tests/hilfen/temp_ordner.hpp"
#include "tests/hilfen/umgebung.hpp"
#include "tests/warten.hpp"

namespace quendrel {
namespace {

constexpr char helferVariable[] = "QUENDREL_TEST_ZWEITER_START";

// Started with the variable set, the test program is a later launch under the identifier the
// variable names: it claims it with its own command line and folder and ends at once, with 0
// when it handed over, 3 when it found itself first, 4 when the claim failed.
[[maybe_unused]] const bool zweiterStartHelfer = [] {
    // This runs while the globals are initialised, before main, so a helper process never gets as
    // far as running tests. Without the variable it does nothing.
    const auto id = test::leseVariable(helferVariable);
    if (!id) return false;
    const Anspruch anspruch = beanspruche(*id, dieserStart(), nullptr);
    // _Exit skips destructors and exit handlers, so the exit code is decided here alone.
    std::_Exit(anspruch.uebergeben ? 0 : anspruch.erste ? 3 : 4);
}();

// An identifier no other test or test program uses.
std::string neueId() {
    // The process id separates test programs running at the same time, the counter separates calls
    // within one: the second call in process 4242 gives "de.quendrel.Test.4242.2".
    static std::atomic<int> zaehler{0};
    return "de.quendrel.Test." + std::to_string(GetCurrentProcessId()) + "." +
           std::to_string(++zaehler);
}

// What the first instance heard, and on which threads.
struct Gehoert {
    // Guards both vectors, which the receiver fills on a thread other than the test's.
    std::mutex mu;
    std::vector<Start> starts;
    std::vector<std::thread::id> faeden;

    std::function<void(Start)> empfaenger() {
        // The receiver keeps a pointer to this object, so a Gehoert must outlive the claim that
        // uses it. The tests declare it before the claim, which destroys it afterwards.
        return [this](Start start) {
            std::lock_guard lock(mu);
            starts.push_back(std::move(start));
            faeden.push_back(std::this_thread::get_id());
        };
    }
    std::size_t anzahl() {
        std::lock_guard lock(mu);
        return starts.size();
    }
};

TEST(Einzelinstanz, ALaterClaimHandsOverToTheFirst) {
    const std::string id = neueId();
    Gehoert gehoert;
    const Anspruch erster = beanspruche(id, {}, gehoert.empfaenger());
    ASSERT_TRUE(erster.erste) << erster.fehler;
    EXPECT_FALSE(erster.uebergeben);

    const Start spaeter{{"C:\\Quendrel\\quendrel.exe", "--hintergrund", "Jürgen"},
                        "C:\\Users\\Jürgen"};
    // A later claim hands over its own start and needs no receiver, since it is not expected to
    // become the first.
    const Anspruch zweiter = beanspruche(id, spaeter, nullptr);
    EXPECT_FALSE(zweiter.erste);
    EXPECT_TRUE(zweiter.uebergeben) << zweiter.fehler;
    // The receiver runs on another thread, so its entry may not be there yet when the claim
    // returns.
    ASSERT_TRUE(test::warteBis([&] { return gehoert.anzahl() == 1; }));
    // Declared after the claims, the lock is released before they are destroyed at the end of the
    // test.
    std::lock_guard lock(gehoert.mu);
    EXPECT_EQ(gehoert.starts[0], spaeter);
    EXPECT_NE(gehoert.faeden[0], std::this_thread::get_id());
}

TEST(Einzelinstanz, LaunchesAtTheSameTimeAllArrive) {
    const std::string id = neueId();
    Gehoert gehoert;
    const Anspruch erster = beanspruche(id, {}, gehoert.empfaenger());
    ASSERT_TRUE(erster.erste) << erster.fehler;

    // 4 threads with 5 launches each make 20, numbered f * jeFaden + i: thread 2 in its round 3
    // sends "13".
    constexpr int faeden = 4, jeFaden = 5;
    std::atomic<int> uebergeben{0};
    {
        // Leaving this block destroys the vector and joins the threads, so the counter is final
        // when it is read below.
        std::vector<std::jthread> starter;
        for (int f = 0; f < faeden; ++f)
            starter.emplace_back([&, f] {
                for (int i = 0; i < jeFaden; ++i) {
                    const Start start{{"q", std::to_string(f * jeFaden + i)}, "C:\\"};
                    if (beanspruche(id, start, nullptr).uebergeben) ++uebergeben;
                }
            });
    }
    EXPECT_EQ(uebergeben, faeden * jeFaden);
    ASSERT_TRUE(test::warteBis([&] { return gehoert.anzahl() == faeden * jeFaden; }));
    std::lock_guard lock(gehoert.mu);
    std::vector<bool> da(faeden * jeFaden);
    // Each number marks its own place. With 20 starts received, 20 marked places mean that none
    // was lost and none came twice; at() throws on a number out of range.
    for (const auto& start : gehoert.starts) da.at(std::stoul(start.argumente.at(1))) = true;
    EXPECT_EQ(std::count(da.begin(), da.end(), true), faeden * jeFaden);
}

TEST(Einzelinstanz, TheIdentifierIsFreeOnceTheInstanceGoesAndIdentifiersNeverMeet) {
    const std::string id = neueId();
    Gehoert gehoert;
    {
        // The claim lasts as long as this object, so the identifier is taken until the end of the
        // block.
        const Anspruch erster = beanspruche(id, {}, gehoert.empfaenger());
        ASSERT_TRUE(erster.erste) << erster.fehler;
        // Made while the first claim is still held: another identifier must find itself first and
        // not hand over.
        const Anspruch andere = beanspruche(neueId(), {}, nullptr);
        EXPECT_TRUE(andere.erste) << andere.fehler;
    }
    const Anspruch wieder = beanspruche(id, {}, nullptr);
    EXPECT_TRUE(wieder.erste) << wieder.fehler;
    // The receiver hears later launches only, not the start its own instance claimed with, nor the
    // claim under the other identifier.
    EXPECT_EQ(gehoert.anzahl(), 0u);
}

// The test program itself, as a later launch with arguments and a working folder of its own.
DWORD starteHelfer(const std::string& id, const std::wstring& befehl,
                   const std::filesystem::path& ordner) {
    // Must be set before CreateProcessW, whose null environment argument lets the child inherit
    // this process's variables. Without it the child would run the tests instead of claiming.
    const test::Variable helfer(helferVariable, id);
    // CreateProcessW may write into the command line, so it gets a copy that can be changed.
    std::wstring zeile = befehl;
    STARTUPINFOW info{};
    info.cb = sizeof info;
    PROCESS_INFORMATION prozess{};
    if (!CreateProcessW(nullptr, zeile.data(), nullptr, nullptr, FALSE, 0, nullptr, ordner.c_str(),
                        &info, &prozess))
        return ~DWORD{0};
    CloseHandle(prozess.hThread);
    WaitForSingleObject(prozess.hProcess, INFINITE);
    // Stays at this value if the query fails, the same as for a failed start and distinct from the
    // helper's 0, 3 and 4.
    DWORD ende = ~DWORD{0};
    GetExitCodeProcess(prozess.hProcess, &ende);
    CloseHandle(prozess.hProcess);
    return ende;
}

TEST(Einzelinstanz, AnotherProcessHandsOverItsCommandLineAndFolder) {
    const std::string id = neueId();
    Gehoert gehoert;
    const Anspruch erster = beanspruche(id, {}, gehoert.empfaenger());
    ASSERT_TRUE(erster.erste) << erster.fehler;

    const test::TempOrdner temp;
    const std::filesystem::path ordner = temp / pfadAus("Jürgens Ordner");
    std::filesystem::create_directory(ordner);
    std::wstring programm(32768, L'\0');
    // The call returns the length without the terminator, and the resize cuts the buffer down to
    // the path itself.
    programm.resize(GetModuleFileNameW(nullptr, programm.data(), 32768));
    const std::wstring befehl =
        L"\"" + programm + L"\" --hintergrund J\u00fcrgen \"mit Leerzeichen\"";

    // This thread is blocked until the helper has ended, so the first instance must take the
    // hand-over without its help.
    EXPECT_EQ(starteHelfer(id, befehl, ordner), 0u) << "the later launch should hand over";
    ASSERT_TRUE(test::warteBis([&] { return gehoert.anzahl() == 1; }));
    std::lock_guard lock(gehoert.mu);
    // The quotes around the program and the last argument are gone on arrival, and the folder is
    // the helper's own, not this process's.
    const Start erwartet{{schmal(programm), "--hintergrund", "Jürgen", "mit Leerzeichen"},
                         pfadText(ordner)};
    EXPECT_EQ(gehoert.starts[0], erwartet);
}

}  // namespace
}  // namespace quendrel
