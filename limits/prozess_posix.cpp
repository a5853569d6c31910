// The POSIX backend of the process runner: posix_spawn into a process group of its own with
// nothing but the three standard descriptors, a pidfd (or a short poll as fallback) to notice
// the end, SIGKILL to the group when we end the run.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "limits/prozess.hpp"
#include "limits/prozess_intern.hpp"

extern char** environ;

namespace quendrel {

namespace {

using namespace std::chrono;

class deskriptor {
public:
    explicit deskriptor(int fd = -1) : fd_(fd) {}
    deskriptor(const deskriptor&) = delete;
    deskriptor& operator=(const deskriptor&) = delete;
    ~deskriptor() { schliessen(); }
    int get() const { return fd_; }
    void schliessen() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

std::vector<char*> zeigerListe(const std::vector<std::string>& texte) {
    std::vector<char*> zeiger;
    for (const auto& t : texte) zeiger.push_back(const_cast<char*>(t.c_str()));
    zeiger.push_back(nullptr);
    return zeiger;
}

// Standard input and error go to /dev/null, output to `ausgabeFd` (or /dev/null too). Every
// other descriptor is closed in the child, also one that another thread opened without
// O_CLOEXEC a moment before; the C library does that between fork and exec with
// close_range, or by walking /proc/self/fd where the kernel lacks it.
bool dateiAktionen(posix_spawn_file_actions_t& a, const Lauf& lauf, int ausgabeFd) {
    bool gut = posix_spawn_file_actions_addopen(&a, 0, "/dev/null", O_RDONLY, 0) == 0 &&
               posix_spawn_file_actions_addopen(&a, 2, "/dev/null", O_WRONLY, 0) == 0;
    if (ausgabeFd >= 0)
        gut = gut && posix_spawn_file_actions_adddup2(&a, ausgabeFd, 1) == 0;
    else
        gut = gut && posix_spawn_file_actions_addopen(&a, 1, "/dev/null", O_WRONLY, 0) == 0;
    gut = gut && posix_spawn_file_actions_addclosefrom_np(&a, 3) == 0;
    if (!lauf.ordner.empty())
        gut = gut && posix_spawn_file_actions_addchdir_np(&a, lauf.ordner.c_str()) == 0;
    return gut;
}

// A group of its own, so that a time-out reaches everything the program started; signals
// we ignore or block are not handed on.
bool attribute(posix_spawnattr_t& at) {
    sigset_t leer, alle;
    sigemptyset(&leer);
    sigfillset(&alle);
    return posix_spawnattr_setflags(
               &at, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0 &&
           posix_spawnattr_setpgroup(&at, 0) == 0 && posix_spawnattr_setsigmask(&at, &leer) == 0 &&
           posix_spawnattr_setsigdefault(&at, &alle) == 0;
}

// The child's id, or -1 when it could not be started.
pid_t starte(const Lauf& lauf, int ausgabeFd) {
    // What may fail for want of memory comes first, before anything needs releasing.
    std::vector<std::string> argv{lauf.programm};
    argv.insert(argv.end(), lauf.argumente.begin(), lauf.argumente.end());
    auto argZeiger = zeigerListe(argv);
    auto umgZeiger = zeigerListe(lauf.umgebung);
    posix_spawn_file_actions_t aktionen;
    posix_spawnattr_t at;
    if (posix_spawn_file_actions_init(&aktionen) != 0) return -1;
    if (posix_spawnattr_init(&at) != 0) {
        posix_spawn_file_actions_destroy(&aktionen);
        return -1;
    }
    pid_t pid = -1;
    if (!dateiAktionen(aktionen, lauf, ausgabeFd) || !attribute(at) ||
        posix_spawn(&pid, lauf.programm.c_str(), &aktionen, &at, argZeiger.data(),
                    umgZeiger.data()) != 0)
        pid = -1;
    posix_spawnattr_destroy(&at);
    posix_spawn_file_actions_destroy(&aktionen);
    return pid;
}

// True once the child has ended; it stays unreaped, so its id (and with it the group id)
// cannot be reused while we may still signal the group.
bool beendet(pid_t pid) {
    siginfo_t info{};
    int r;
    do r = waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT);
    while (r < 0 && errno == EINTR);
    return r < 0 || info.si_pid == pid;
}

// What one look at the output pipe gave.
enum class lesung { weiter, ende, genug };  // genug: `ausgabe` wants no more

lesung lies(int fd, const std::function<bool(std::string_view)>& ausgabe) {
    char puffer[65536];
    const ssize_t n = ::read(fd, puffer, sizeof puffer);
    if (n > 0)
        return ausgabe(std::string_view(puffer, static_cast<std::size_t>(n))) ? lesung::weiter
                                                                              : lesung::genug;
    return n < 0 && (errno == EAGAIN || errno == EINTR) ? lesung::weiter : lesung::ende;
}

// Reads what is already in the pipe and no more: a process that escaped the group could
// otherwise keep us reading for ever. An unprivileged writer can make the pipe hold 1 MiB at
// most.
void leseRest(int fd, const std::function<bool(std::string_view)>& ausgabe) {
    int bereit = 0;
    if (ioctl(fd, FIONREAD, &bereit) != 0) return;
    std::string rest(static_cast<std::size_t>(bereit), '\0');
    std::size_t gelesen = 0;
    while (gelesen < rest.size()) {
        const ssize_t n = ::read(fd, rest.data() + gelesen, rest.size() - gelesen);
        if (n <= 0) break;
        gelesen += static_cast<std::size_t>(n);
    }
    if (gelesen > 0) ausgabe(std::string_view(rest.data(), gelesen));
}

// How a run came to its end: by itself; by the deadline or a stop request; or because
// `ausgabe` wanted no more.
enum class ausgang { selbst, abgebrochen, genug };

// Passes output on until the run comes to its end. `weckFd` becomes readable when the stop
// is requested.
ausgang begleite(pid_t pid, int prozessFd, int weckFd, deskriptor& rohr,
                 steady_clock::time_point ende, const Lauf& lauf) {
    for (;;) {
        if (beendet(pid)) return ausgang::selbst;
        if (lauf.halt.stop_requested()) return ausgang::abgebrochen;
        const auto rest = duration_cast<milliseconds>(ende - steady_clock::now());
        if (rest.count() <= 0) return ausgang::abgebrochen;
        // Without a pidfd the end is noticed by looking again every few milliseconds.
        const auto warten = prozessFd >= 0 ? rest : std::min(rest, milliseconds{20});
        pollfd fds[3];
        nfds_t n = 0;
        if (prozessFd >= 0) fds[n++] = pollfd{prozessFd, POLLIN, 0};
        if (weckFd >= 0) fds[n++] = pollfd{weckFd, POLLIN, 0};
        const int rohrIndex = rohr.get() >= 0 ? static_cast<int>(n) : -1;
        if (rohrIndex >= 0) fds[n++] = pollfd{rohr.get(), POLLIN, 0};
        const int r =
            ::poll(fds, n, static_cast<int>(std::min<long long>(warten.count(), 1 << 30)));
        if (r < 0 && errno != EINTR) return ausgang::abgebrochen;
        if (r <= 0 || rohrIndex < 0 || fds[rohrIndex].revents == 0) continue;
        const lesung l = lies(rohr.get(), lauf.ausgabe);
        if (l == lesung::genug) return ausgang::genug;
        if (l == lesung::ende) rohr.schliessen();
    }
}

// The started program until it has been waited for. One that did not end by itself has its
// whole group killed first. Both happen however the run is left, also by an exception, so
// that no program runs on and none stays a zombie.
class kindProzess {
public:
    explicit kindProzess(pid_t pid) : pid_(pid) {}
    kindProzess(const kindProzess&) = delete;
    kindProzess& operator=(const kindProzess&) = delete;
    ~kindProzess() {
        if (!vonSelbst_) toeten();
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    void vonSelbstBeendet() { vonSelbst_ = true; }
    // The leader is not yet reaped, so the group id still names its group.
    void toeten() const { ::kill(-pid_, SIGKILL); }

private:
    pid_t pid_;
    bool vonSelbst_ = false;
};

}  // namespace

void laufeBisZumEnde(const Lauf& lauf, LaufErgebnis& ergebnis) {
    int enden[2] = {-1, -1};
    if (lauf.ausgabe && pipe2(enden, O_CLOEXEC) != 0) return;
    deskriptor lesen(enden[0]), schreiben(enden[1]);
    if (lesen.get() >= 0) fcntl(lesen.get(), F_SETFL, O_NONBLOCK);

    const auto ende = steady_clock::now() + lauf.frist;
    const pid_t pid = starte(lauf, schreiben.get());
    // From here on only the child may hold the write end, so its end gives us end-of-file.
    schreiben.schliessen();
    if (pid < 0) return;
    kindProzess kind(pid);
    ergebnis.gestartet = true;

    // Through syscall(): glibc 2.36 declares pidfd_open without C linkage for C++.
    deskriptor prozess(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    deskriptor wecker(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    const std::stop_callback beiHalt(lauf.halt, [&wecker] {
        const std::uint64_t eins = 1;
        [[maybe_unused]] const auto n = ::write(wecker.get(), &eins, sizeof eins);
    });
    const ausgang a = begleite(pid, prozess.get(), wecker.get(), lesen, ende, lauf);
    ergebnis.abgebrochen = a != ausgang::selbst;
    if (a == ausgang::selbst)
        kind.vonSelbstBeendet();
    else
        kind.toeten();
    if (a != ausgang::genug && lesen.get() >= 0) leseRest(lesen.get(), lauf.ausgabe);
}

std::vector<std::string> eigeneUmgebung() {
    std::vector<std::string> umgebung;
    for (char** e = environ; e && *e; ++e) umgebung.emplace_back(*e);
    return umgebung;
}

bool setztVariable(std::string_view eintrag, std::string_view name) {
    return eintrag.size() > name.size() && eintrag.starts_with(name) && eintrag[name.size()] == '=';
}

std::optional<std::string> sucheImSuchpfad(std::string_view name) {
    const char* pfad = std::getenv("PATH");
    if (!pfad) return std::nullopt;
    std::string_view rest(pfad);
    while (true) {
        const auto trenner = rest.find(':');
        const std::string_view eintrag = rest.substr(0, trenner);
        if (!eintrag.empty() && eintrag.front() == '/') {
            std::string kandidat(eintrag);
            kandidat.append("/").append(name);
            struct stat st {};
            if (::stat(kandidat.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) &&
                ::access(kandidat.c_str(), X_OK) == 0)
                return kandidat;
        }
        if (trenner == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(trenner + 1);
    }
}

std::string neuerTempOrdner(std::string_view praefix) {
    std::error_code fehler;
    const auto basis = std::filesystem::temp_directory_path(fehler);
    if (fehler) return {};
    std::string muster = (basis / praefix).string() + "XXXXXX";
    // mkdtemp makes the folder with mode 0700.
    if (!::mkdtemp(muster.data())) return {};
    return muster;
}

void entferneOrdner(const std::string& pfad) noexcept {
    std::error_code fehler;
    try {
        // remove_all looks at each entry without following links and removes links as such.
        std::filesystem::remove_all(pfad, fehler);
    } catch (...) {
        // Out of memory on the way: what is left stays, as with any other failure.
    }
}

}  // namespace quendrel
