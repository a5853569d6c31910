// The process runner where it leans on POSIX: what the child sees as its standard handles,
// its process group, orphans reaped by the test, file modes and links.
#include "limits/prozess.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "tests/limits/hilfen.hpp"

namespace quendrel {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(FuehreAus, RunsTheProgramAsGivenWithEmptyInputAndNoErrorOutput) {
    test::TempOrdner platz;
    const auto programm = platz / "zeige";
    test::skript(programm,
                 "printf '[%s]\\n' \"$@\"\n"
                 "echo \"$QUENDREL_X\"\n"
                 "pwd -P\n"
                 "readlink /proc/self/fd/0\n"
                 "echo oops >&2\n"
                 "readlink /proc/$$/fd/2\n"
                 "exit 3\n");
    const test::Ausgang a = test::laufe(Lauf{programm.string(),
                                             {"a b", "$HOME", "*", "", "x;echo y|z&"},
                                             platz.pfad().string(),
                                             {"QUENDREL_X=eins zwei", "PATH=/usr/bin:/bin"},
                                             20s,
                                             {},
                                             {}});
    EXPECT_TRUE(a.ergebnis.gestartet);
    EXPECT_FALSE(a.ergebnis.abgebrochen);
    EXPECT_EQ(
        test::zeilen(a.ausgabe),
        (std::vector<std::string>{"[a b]", "[$HOME]", "[*]", "[]", "[x;echo y|z&]", "eins zwei",
                                  fs::canonical(platz.pfad()).string(), "/dev/null", "/dev/null"}));
}

// Orphans become our children, so the test can see how they ended.
pid_t geerntet(pid_t pid, int& status) {
    pid_t r = 0;
    test::warteBis([&] { return (r = waitpid(pid, &status, WNOHANG)) != 0; });
    return r;
}

TEST(FuehreAus, TimeOutKillsTheProgramAndEverythingItStarted) {
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    test::TempOrdner platz;
    test::skript(platz / "haengt",
                 "sleep 300 & a=$!\n"
                 "sh -c 'sleep 300' & b=$!\n"
                 "echo \"$a $b\"\n"
                 "wait\n");
    // Long enough for the script to name its children before it is killed.
    const test::Ausgang a = test::laufe(Lauf{(platz / "haengt").string(), {}, {}, {}, 1s, {}, {}});
    EXPECT_TRUE(a.ergebnis.gestartet);
    EXPECT_TRUE(a.ergebnis.abgebrochen);
    pid_t kind = 0, kindeskind = 0;
    ASSERT_EQ(std::sscanf(a.ausgabe.c_str(), "%d %d", &kind, &kindeskind), 2) << a.ausgabe;
    for (const pid_t pid : {kind, kindeskind}) {
        int status = 0;
        ASSERT_EQ(geerntet(pid, status), pid) << "still running: " << pid;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << pid;
    }
}

TEST(FuehreAus, StopRequestEndsTheRunAndEverythingItStartedAtOnce) {
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    test::TempOrdner platz;
    test::skript(platz / "haengt", "sleep 300 & echo $!\nwait\n");
    std::stop_source halt;
    Lauf lauf{(platz / "haengt").string(), {}, {}, {}, 300s, {}, halt.get_token()};
    std::string ausgabe;
    lauf.ausgabe = [&](std::string_view s) {
        ausgabe.append(s);
        if (ausgabe.ends_with('\n')) halt.request_stop();
        return true;
    };
    const LaufErgebnis e = fuehreAus(lauf);
    EXPECT_TRUE(e.gestartet);
    EXPECT_TRUE(e.abgebrochen);
    const pid_t kind = std::atoi(ausgabe.c_str());
    ASSERT_GT(kind, 0);
    int status = 0;
    ASSERT_EQ(geerntet(kind, status), kind) << "still running: " << kind;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // Once stopped, nothing starts.
    const test::Ausgang danach =
        test::laufe(Lauf{(platz / "haengt").string(), {}, {}, {}, 300s, {}, halt.get_token()});
    EXPECT_FALSE(danach.ergebnis.gestartet);
    EXPECT_EQ(danach.ausgabe, "");
}

// The limit of the group kill on POSIX: a descendant that leaves the group is not reached,
// and the run does not wait for it either, though it holds the output open.
TEST(FuehreAus, StopMissesADescendantThatLeftTheGroupAndDoesNotWaitForIt) {
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    test::TempOrdner platz;
    // The descendant names itself once it has left.
    test::skript(platz / "entkommt", "setsid sh -c 'echo $$; exec sleep 300' &\nwait\n");
    std::stop_source halt;
    Lauf lauf{(platz / "entkommt").string(), {}, {}, {}, 300s, {}, halt.get_token()};
    std::string ausgabe;
    lauf.ausgabe = [&](std::string_view s) {
        ausgabe.append(s);
        if (ausgabe.ends_with('\n')) halt.request_stop();
        return true;
    };
    EXPECT_TRUE(fuehreAus(lauf).abgebrochen);
    const pid_t entkommen = std::atoi(ausgabe.c_str());
    ASSERT_GT(entkommen, 0);
    EXPECT_EQ(::kill(entkommen, 0), 0) << "no longer running: " << entkommen;
    ::kill(entkommen, SIGKILL);
    int status = 0;
    EXPECT_EQ(geerntet(entkommen, status), entkommen);
}

TEST(FuehreAus, ReaderThatFailsStillEndsEverythingTheProgramStarted) {
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    test::TempOrdner platz;
    test::skript(platz / "flutet", "sleep 300 & echo $!\nexec cat /dev/zero\n");
    std::string ausgabe;
    Lauf lauf{(platz / "flutet").string(), {}, {}, {}, 300s, {}, {}};
    lauf.ausgabe = [&](std::string_view s) -> bool {
        ausgabe.append(s);
        if (ausgabe.find('\n') != std::string::npos) throw std::runtime_error("Leser");
        return true;
    };
    LaufErgebnis e;
    EXPECT_NO_THROW(e = fuehreAus(lauf));
    EXPECT_TRUE(e.abgebrochen);
    const pid_t kind = std::atoi(ausgabe.c_str());
    ASSERT_GT(kind, 0);
    int status = 0;
    ASSERT_EQ(geerntet(kind, status), kind) << "still running: " << kind;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(FuehreAus, ProgramHoldsNoDescriptorOfOursButTheStandardThree) {
    // As another thread might have left them a moment before: without O_CLOEXEC, one of
    // them high up.
    const int offen = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(offen, 0);
    const int hoch = ::fcntl(offen, F_DUPFD, 251);
    ASSERT_GE(hoch, 251);
    test::TempOrdner platz;
    const auto programm = test::stellvertreter(platz.pfad());
    test::plan(platz.pfad(), "plan", {"deskriptoren"});
    const test::Ausgang a =
        test::laufe(Lauf{programm.string(), {}, {}, eigeneUmgebung(), 20s, {}, {}});
    ::close(offen);
    ::close(hoch);
    EXPECT_EQ(a.ausgabe, "0\n1\n2\n");
}

TEST(FuehreAus, EndsWithTheProgramEvenWhenAChildKeepsItsOutputOpen) {
    test::TempOrdner platz;
    test::skript(platz / "verlaesst", "sleep 60 & echo $!\nhead -c 200000 /dev/zero\n");
    const test::Ausgang a =
        test::laufe(Lauf{(platz / "verlaesst").string(), {}, {}, {}, 30s, {}, {}});
    const pid_t kind = std::atoi(a.ausgabe.c_str());
    ASSERT_GT(kind, 0);
    ::kill(kind, SIGKILL);
    // Waiting for the end of the output would have run into the time-out.
    EXPECT_FALSE(a.ergebnis.abgebrochen);
    EXPECT_EQ(a.ausgabe.size(), std::to_string(kind).size() + 1 + 200000);
}

TEST(TempOrdner, PrivateAndRemovedWithoutFollowingLinks) {
    test::TempOrdner platz;
    test::Variable tmp("TMPDIR", platz.pfad().string());
    const std::string ordner = neuerTempOrdner("quendrel-");
    ASSERT_FALSE(ordner.empty());
    EXPECT_EQ(fs::path(ordner).parent_path(), platz.pfad());
    EXPECT_TRUE(fs::path(ordner).filename().string().starts_with("quendrel-"));
    struct stat st {};
    ASSERT_EQ(::stat(ordner.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_NE(neuerTempOrdner("quendrel-"), ordner);

    const auto draussen = platz / "draussen";
    test::schreibe(draussen / "bleibt", "x");
    test::schreibe(fs::path(ordner) / "innen" / "datei", "x");
    fs::create_directory_symlink(draussen, fs::path(ordner) / "innen" / "verweis");
    fs::create_symlink(draussen / "bleibt", fs::path(ordner) / "dateiverweis");
    entferneOrdner(ordner);
    EXPECT_FALSE(fs::exists(fs::symlink_status(ordner)));
    EXPECT_EQ(test::lies(draussen / "bleibt"), "x");

    test::Variable fehlt("TMPDIR", (platz / "fehlt").string());
    EXPECT_EQ(neuerTempOrdner("quendrel-"), "");
}

TEST(SetztVariable, NamesMatchExactly) {
    EXPECT_TRUE(setztVariable("CLAUDE_CONFIG_DIR=/a", "CLAUDE_CONFIG_DIR"));
    EXPECT_TRUE(setztVariable("CLAUDE_CONFIG_DIR=", "CLAUDE_CONFIG_DIR"));
    EXPECT_FALSE(setztVariable("claude_config_dir=/a", "CLAUDE_CONFIG_DIR"));
    EXPECT_FALSE(setztVariable("CLAUDE_CONFIG_DIRS=/a", "CLAUDE_CONFIG_DIR"));
    EXPECT_FALSE(setztVariable("CLAUDE_CONFIG_DIR", "CLAUDE_CONFIG_DIR"));
}

}  // namespace
}  // namespace quendrel
