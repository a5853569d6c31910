// The real serial backend over pseudo-terminals: exclusive access, line settings, reads,
// bounded writes and a vanishing device.
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <future>

#include <gtest/gtest.h>

#include "display/protokoll.hpp"
#include "display/seriell.hpp"
#include "tests/display/pty.hpp"

namespace quendrel {
namespace {

using namespace std::chrono_literals;
using test::Pty;

std::shared_ptr<SeriellerAnschluss> oeffne(const std::string& pfad) {
    return echterSeriellZugang().Oeffnen(pfad, displayBaud);
}

// Tries to open `pfad` from another process and an unprivileged user, as another program
// would: 0 when it opened, else the errno.
int oeffnenInAnderemProgramm(const std::string& pfad) {
    if (::geteuid() == 0) ::chmod(pfad.c_str(), 0666);
    const pid_t kind = ::fork();
    if (kind == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(255);
        const int fd = ::open(pfad.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ::_exit(fd >= 0 ? 0 : errno);
    }
    int status = 0;
    ::waitpid(kind, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SeriellerAnschluss, HoldsThePortExclusively) {
    Pty pty;
    ASSERT_EQ(oeffnenInAnderemProgramm(pty.pfad), 0);

    auto port = oeffne(pty.pfad);
    ASSERT_TRUE(port);
    EXPECT_FALSE(oeffne(pty.pfad));
    EXPECT_EQ(oeffnenInAnderemProgramm(pty.pfad), EBUSY);

    port->Schliessen();
    EXPECT_EQ(oeffnenInAnderemProgramm(pty.pfad), 0);
    EXPECT_TRUE(oeffne(pty.pfad));
}

TEST(SeriellerAnschluss, RefusesAPortAnotherProgramHolds) {
    Pty pty;
    const int anderes = ::open(pty.pfad.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(anderes, 0);
    ASSERT_EQ(::flock(anderes, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(oeffne(pty.pfad));
    ::close(anderes);
    EXPECT_TRUE(oeffne(pty.pfad));
}

TEST(SeriellerAnschluss, OpensOnlyTerminalsAtAKnownSpeed) {
    Pty pty;
    const auto datei = std::filesystem::temp_directory_path() / "quendrel_kein_terminal";
    std::fclose(std::fopen(datei.c_str(), "w"));
    EXPECT_FALSE(oeffne(datei));
    EXPECT_FALSE(oeffne("/dev/nicht-vorhanden"));
    EXPECT_FALSE(echterSeriellZugang().Oeffnen(pty.pfad, 12345));
    std::filesystem::remove(datei);
}

TEST(SeriellerAnschluss, Sets115200RawEightNOneWithoutFlowControl) {
    Pty pty;
    const int beobachter = ::open(pty.pfad.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(beobachter, 0);
    auto port = oeffne(pty.pfad);
    ASSERT_TRUE(port);

    termios t{};
    ASSERT_EQ(::tcgetattr(beobachter, &t), 0);
    EXPECT_EQ(::cfgetispeed(&t), B115200);
    EXPECT_EQ(::cfgetospeed(&t), B115200);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | PARMRK | INPCK |
                           IGNPAR | IGNBRK | BRKINT),
              0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    ::close(beobachter);
}

TEST(SeriellerAnschluss, PassesEveryByteUnchanged) {
    Pty pty;
    auto port = oeffne(pty.pfad);
    ASSERT_TRUE(port);
    port->SetzeLeseFrist(5s);
    const std::string alleBytes = [] {
        std::string b;
        for (int i = 0; i < 256; ++i) b += static_cast<char>(i);
        return b;
    }();

    ASSERT_TRUE(pty.schreibe(alleBytes));
    std::string gelesen;
    char puffer[512];
    while (gelesen.size() < alleBytes.size()) {
        const auto r = port->Lesen(puffer);
        ASSERT_FALSE(r.fehler);
        ASSERT_GT(r.anzahl, 0u);
        gelesen.append(puffer, r.anzahl);
    }
    EXPECT_EQ(gelesen, alleBytes);

    const auto w = port->Schreiben(alleBytes, 5s);
    EXPECT_FALSE(w.fehler);
    EXPECT_EQ(w.anzahl, alleBytes.size());
    EXPECT_EQ(pty.lies(alleBytes.size()), alleBytes);
}

TEST(SeriellerAnschluss, ReadsNothingAfterTheTimeOutAndFailsOnceClosed) {
    Pty pty;
    auto port = oeffne(pty.pfad);
    ASSERT_TRUE(port);
    ASSERT_TRUE(port->SetzeLeseFrist(10ms));
    char puffer[16];
    const auto still = port->Lesen(puffer);
    EXPECT_FALSE(still.fehler);
    EXPECT_EQ(still.anzahl, 0u);

    port->Schliessen();
    port->Schliessen();
    EXPECT_TRUE(port->Lesen(puffer).fehler);
    EXPECT_TRUE(port->Schreiben("x\n", 1s).fehler);
}

TEST(SeriellerAnschluss, ReadsBeforeATimeOutIsSetWaitForTheFirstByte) {
    Pty pty;
    auto port = oeffne(pty.pfad);
    ASSERT_TRUE(port);
    auto lesung = std::async(std::launch::async, [&] {
        char puffer[16];
        return port->Lesen(puffer);
    });
    EXPECT_EQ(lesung.wait_for(100ms), std::future_status::timeout) << "returned in silence";
    ASSERT_TRUE(pty.schreibe("x"));
    ASSERT_EQ(lesung.wait_for(20s), std::future_status::ready);
    const auto r = lesung.get();
    EXPECT_FALSE(r.fehler);
    EXPECT_EQ(r.anzahl, 1u);
}

TEST(SeriellerAnschluss, NoticesTheDeviceGoingAway) {
    Pty pty;
    auto port = oeffne(pty.pfad);
    ASSERT_TRUE(port);
    port->SetzeLeseFrist(5s);
    pty.schliessen();
    char puffer[16];
    EXPECT_TRUE(port->Lesen(puffer).fehler);
    EXPECT_TRUE(port->Schreiben("x\n", 1s).fehler);
}

TEST(SeriellerAnschluss, GivesUpAWriteThePeerDoesNotTake) {
    Pty pty;  // its master never reads
    auto port = oeffne(pty.pfad);
    ASSERT_TRUE(port);
    const std::string viel(4 << 20, 'x');
    const auto w = port->Schreiben(viel, 50ms);
    EXPECT_FALSE(w.fehler);
    EXPECT_LT(w.anzahl, viel.size());
}

}  // namespace
}  // namespace quendrel
