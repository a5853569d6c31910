// Serial ports on POSIX terminals. This does the port I/O itself rather than through
// libserialport, because libserialport 0.1.1 on Linux refuses a terminal without modem
// lines (a pseudo-terminal), takes no exclusive access, and its blocking read cannot be
// ended by a close from another thread.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>

#include "display/anschluss.hpp"

namespace quendrel {
namespace {

using std::chrono::steady_clock;

int millisekunden(Dauer d) {
    if (d <= Dauer::zero()) return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
    return ms > 1'000'000'000 ? 1'000'000'000 : static_cast<int>(ms);
}

enum class bereitschaft { Bereit, Frist, Geschlossen };

class posixAnschluss final : public SeriellerAnschluss {
public:
    posixAnschluss(int fd, int weckLesen, int weckSchreiben)
        : fd_(fd), weckLesen_(weckLesen), weckSchreiben_(weckSchreiben) {}

    ~posixAnschluss() override {
        Schliessen();
        ::close(weckLesen_);
        ::close(weckSchreiben_);
    }

    bool SetzeLeseFrist(Dauer frist) override {
        leseFristMs_ = millisekunden(frist);
        return true;
    }

    LeseErgebnis Lesen(std::span<char> puffer) override {
        const auto b = warte(POLLIN, leseFristMs_);
        if (b == bereitschaft::Frist) return {};
        if (b == bereitschaft::Geschlossen) return {0, true};
        std::lock_guard lock(mu_);
        if (fd_ < 0) return {0, true};
        const ssize_t n = ::read(fd_, puffer.data(), puffer.size());
        if (n > 0) return {static_cast<std::size_t>(n), false};
        // A terminal reads end-of-file only after a hang-up: the device is gone.
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) return {0, true};
        return {};
    }

    SchreibErgebnis Schreiben(std::string_view daten, Dauer frist) override {
        const auto ende = steady_clock::now() + frist;
        std::size_t fertig = 0;
        while (fertig < daten.size()) {
            {
                std::lock_guard lock(mu_);
                if (fd_ < 0) return {fertig, true};
                const ssize_t n = ::write(fd_, daten.data() + fertig, daten.size() - fertig);
                if (n > 0) {
                    fertig += static_cast<std::size_t>(n);
                    continue;
                }
                if (n < 0 && errno != EAGAIN && errno != EINTR) return {fertig, true};
            }
            const auto rest = ende - steady_clock::now();
            if (rest <= Dauer::zero()) return {fertig, false};
            if (warte(POLLOUT, millisekunden(rest)) == bereitschaft::Geschlossen)
                return {fertig, true};
        }
        return {fertig, false};
    }

    void VerwirfAusgabe() override {
        std::lock_guard lock(mu_);
        if (fd_ >= 0) ::tcflush(fd_, TCOFLUSH);
    }

    void Schliessen() override {
        std::lock_guard lock(mu_);
        if (fd_ < 0) return;
        // The wake-up byte stays unread, so every later wait returns at once as well.
        [[maybe_unused]] const auto w = ::write(weckSchreiben_, "x", 1);
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
        fd_ = -1;
    }

private:
    // Waits for the port or for Schliessen. The descriptor is copied out of the lock; should
    // it be closed and reused meanwhile, the wake-up pipe is already readable and wins.
    bereitschaft warte(short ereignis, int ms) {
        pollfd f[2] = {{-1, ereignis, 0}, {weckLesen_, POLLIN, 0}};
        {
            std::lock_guard lock(mu_);
            if (fd_ < 0) return bereitschaft::Geschlossen;
            f[0].fd = fd_;
        }
        const int r = ::poll(f, 2, ms);
        if (r > 0 && f[1].revents != 0) return bereitschaft::Geschlossen;
        if (r > 0) return bereitschaft::Bereit;
        return bereitschaft::Frist;
    }

    std::mutex mu_;
    int fd_;
    const int weckLesen_;
    const int weckSchreiben_;
    std::atomic<int> leseFristMs_{-1};  // poll's "no time-out" until one is set
};

bool geschwindigkeit(int baud, speed_t& ziel) {
    switch (baud) {
        case 9600:
            ziel = B9600;
            return true;
        case 19200:
            ziel = B19200;
            return true;
        case 38400:
            ziel = B38400;
            return true;
        case 57600:
            ziel = B57600;
            return true;
        case 115200:
            ziel = B115200;
            return true;
        case 230400:
            ziel = B230400;
            return true;
        default:
            return false;
    }
}

// Raw 8N1 without flow control: no byte is translated, swallowed or marked, and the
// modem-status lines neither gate output nor hang up input.
bool einstellen(int fd, speed_t speed) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return false;
    t.c_iflag &= ~(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL |
                   IXON | IXOFF | IXANY);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0) return false;
    return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

// A pseudo-terminal has no modem lines; there is nothing to assert then.
bool dtrUndRts(int fd) {
    const int bits = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(fd, TIOCMBIS, &bits) == 0) return true;
    return errno == ENOTTY || errno == EINVAL;
}

}  // namespace

std::shared_ptr<SeriellerAnschluss> oeffneAnschluss(const std::string& name, int baud) {
    speed_t speed{};
    if (!geschwindigkeit(baud, speed)) return nullptr;
    const int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // flock keeps out every program that locks the port (another Quendrel among them), even
    // one running as root, and it is taken before the settings change. TIOCEXCL, set last so
    // that no failure has to undo it, keeps out every other unprivileged open.
    int weck[2];
    if (!::isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || !einstellen(fd, speed) ||
        !dtrUndRts(fd) || ::pipe2(weck, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
        ::close(weck[0]);
        ::close(weck[1]);
        ::close(fd);
        return nullptr;
    }
    return std::make_shared<posixAnschluss>(fd, weck[0], weck[1]);
}

}  // namespace quendrel
