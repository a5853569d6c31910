/*
 * Starts a program in its own process group, talks to it through three pipes and finds WebKit
 * processes below a given one through /proc. The constructor spawns the program and starts two
 * reader threads, which gather its output under sperre_; warteAufZeile() sleeps on neu_ until the
 * stdout reader reports more. warteAufEnde() polls for the exit and keeps the result in status_.
 * beende() must end the process group before it joins the readers, because they stop only when the
 * pipes' last writer is gone.
 */
#include "kindprozess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace quendrel::test {

// Climbs from each matching process through its parents until it meets `vorfahr`. A process that
// vanishes during the scan reads as an empty line and drops out.
std::vector<pid_t> webProzesse(pid_t vorfahr, const std::string& art) {
    const auto elternVon = [](pid_t pid) -> pid_t {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string zeile;
        std::getline(stat, zeile);
        // The name in parentheses may itself contain spaces or ")", so the fields are counted from
        // the last one: "42 (a) b) S 7" gives state S and parent 7.
        const auto klammer = zeile.rfind(')');
        if (klammer == std::string::npos) return 0;
        char zustand = 0;
        int eltern = 0;
        std::sscanf(zeile.c_str() + klammer + 1, " %c %d", &zustand, &eltern);
        return eltern;
    };
    std::vector<pid_t> gefunden;
    for (const auto& eintrag : std::filesystem::directory_iterator("/proc")) {
        const std::string name = eintrag.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream comm(eintrag.path() / "comm");
        std::string programm;
        std::getline(comm, programm);
        if (programm.rfind(art, 0) != 0) continue;
        const pid_t pid = std::stoi(name);
        // Starts at the parent, so `vorfahr` itself is not counted. Parent 0 (unreadable) or 1
        // (init) ends the climb.
        for (pid_t p = elternVon(pid); p > 1; p = elternVon(p)) {
            if (p == vorfahr) {
                gefunden.push_back(pid);
                break;
            }
        }
    }
    return gefunden;
}

namespace {

// Changes apply in order, so the last entry for a name wins: "A=1" drops an inherited "A=0" and is
// appended, a bare "A" only drops it.
std::vector<std::string> neueUmgebung(const std::vector<std::string>& aenderungen) {
    std::vector<std::string> umgebung;
    for (char** e = environ; *e; ++e) umgebung.emplace_back(*e);
    for (const auto& aenderung : aenderungen) {
        const auto gleich = aenderung.find('=');
        const std::string name = aenderung.substr(0, gleich);
        // Comparing with the "=" included keeps a change to "PATH" from also removing
        // "PATHEXT=...".
        std::erase_if(umgebung, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
        if (gleich != std::string::npos) umgebung.push_back(aenderung);
    }
    return umgebung;
}

// The pointers lead into `texte`, which must stay alive and unchanged while they are used. The
// closing null marks the end of the array for posix_spawn().
std::vector<char*> zeiger(std::vector<std::string>& texte) {
    std::vector<char*> z;
    for (auto& t : texte) z.push_back(t.data());
    z.push_back(nullptr);
    return z;
}

}  // namespace

Kindprozess::Kindprozess(std::vector<std::string> argumente, std::vector<std::string> umgebung) {
    int ein[2], aus[2], fehler[2];
    // Close-on-exec keeps the pipes' original descriptors out of the child, which gets just the
    // copies at 0, 1 and 2. If it inherited the write end of its own input, it would never see
    // that input end.
    if (pipe2(ein, O_CLOEXEC) || pipe2(aus, O_CLOEXEC) || pipe2(fehler, O_CLOEXEC)) return;
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_adddup2(&aktionen, ein[0], 0);
    posix_spawn_file_actions_adddup2(&aktionen, aus[1], 1);
    posix_spawn_file_actions_adddup2(&aktionen, fehler[1], 2);
    posix_spawnattr_t attribute;
    posix_spawnattr_init(&attribute);
    // As from a terminal: every signal's default action and none blocked, whatever the test
    // runner was started with (a background job ignores SIGINT).
    sigset_t keine, alle;
    sigemptyset(&keine);
    sigfillset(&alle);
    posix_spawnattr_setflags(
        &attribute, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Group 0 makes the child's pid its group's id as well, which is why beende() can signal the
    // group as -pid_.
    posix_spawnattr_setpgroup(&attribute, 0);
    posix_spawnattr_setsigmask(&attribute, &keine);
    posix_spawnattr_setsigdefault(&attribute, &alle);

    auto umgebungsTexte = neueUmgebung(umgebung);
    auto argv = zeiger(argumente);
    auto envp = zeiger(umgebungsTexte);
    if (posix_spawn(&pid_, argv[0], &aktionen, &attribute, argv.data(), envp.data()) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&aktionen);
    posix_spawnattr_destroy(&attribute);
    // The child's ends must be closed here: while this process holds a write end, the readers get
    // no end of file and joining them would hang. After a failed spawn this lets both readers
    // finish at once.
    close(ein[0]);
    close(aus[1]);
    close(fehler[1]);
    eingabe_ = ein[1];
    ausgabeLeser_ = std::thread([this, fd = aus[0]] { lies(fd, true); });
    fehlerLeser_ = std::thread([this, fd = fehler[0]] { lies(fd, false); });
}

Kindprozess::~Kindprozess() {
    beende();
}

void Kindprozess::beende() {
    if (pid_ > 0) {
        // A wait of zero only collects a program that has already ended, so that one gets no
        // SIGTERM.
        if (!warteAufEnde(std::chrono::milliseconds(0))) {
            kill(-pid_, SIGTERM);
            if (!warteAufEnde(std::chrono::seconds(5))) {
                kill(-pid_, SIGKILL);
                int s = 0;
                waitpid(pid_, &s, 0);
            }
        }
        // Whatever the program left behind in its group goes too.
        kill(-pid_, SIGKILL);
    }
    if (eingabe_ >= 0) close(eingabe_);
    eingabe_ = -1;
    // Joining comes after the group is killed, since any process still holding the output pipes
    // would keep the readers in read().
    if (ausgabeLeser_.joinable()) ausgabeLeser_.join();
    if (fehlerLeser_.joinable()) fehlerLeser_.join();
}

// Runs on a reader thread and owns `fd`. Standard output is cut into lines, with the unfinished
// rest kept in angefangen_: "ab\ncd" and then "e\n" give "ab" and "cde". Text after the last
// newline stays there and does not show up in ausgabe().
void Kindprozess::lies(int fd, bool zeilenweise) {
    char puffer[4096];
    for (;;) {
        const ssize_t n = read(fd, puffer, sizeof puffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        std::lock_guard<std::mutex> sperre(sperre_);
        if (!zeilenweise) {
            fehler_.append(puffer, static_cast<std::size_t>(n));
            continue;
        }
        angefangen_.append(puffer, static_cast<std::size_t>(n));
        for (auto ende = angefangen_.find('\n'); ende != std::string::npos;
             ende = angefangen_.find('\n')) {
            zeilen_.push_back(angefangen_.substr(0, ende));
            angefangen_.erase(0, ende + 1);
        }
        neu_.notify_all();
    }
    close(fd);
}

// Lines that arrived before the call count too, since the search starts at the first one;
// `geprueft` then keeps a wake-up from testing a line twice. `passt` runs with sperre_ held, so it
// must not call ausgabe() or fehlerausgabe(), which would lock it again.
bool Kindprozess::warteAufZeile(const std::function<bool(const std::string&)>& passt,
                                std::chrono::milliseconds frist) {
    std::unique_lock<std::mutex> sperre(sperre_);
    std::size_t geprueft = 0;
    return neu_.wait_for(sperre, frist, [&] {
        for (; geprueft < zeilen_.size(); ++geprueft) {
            if (passt(zeilen_[geprueft])) return true;
        }
        return false;
    });
}

bool Kindprozess::warteAufZeile(const std::string& genau, std::chrono::milliseconds frist) {
    return warteAufZeile([&](const std::string& zeile) { return zeile == genau; }, frist);
}

std::vector<std::string> Kindprozess::ausgabe() {
    std::lock_guard<std::mutex> sperre(sperre_);
    return zeilen_;
}

std::string Kindprozess::fehlerausgabe() {
    std::lock_guard<std::mutex> sperre(sperre_);
    return fehler_;
}

void Kindprozess::schreibeZeile(const std::string& zeile) {
    const std::string text = zeile + "\n";
    if (eingabe_ >= 0 && write(eingabe_, text.data(), text.size()) < 0) {
        // The program has gone; the test notices by what it does not report.
    }
}

// Checks every 20 ms; a `frist` of 0 checks once. A child can be reaped only once, so its status
// is kept in status_ and later calls answer from that.
std::optional<int> Kindprozess::warteAufEnde(std::chrono::milliseconds frist) {
    if (status_ || pid_ <= 0) return status_;
    const auto ende = std::chrono::steady_clock::now() + frist;
    for (;;) {
        int s = 0;
        const pid_t r = waitpid(pid_, &s, WNOHANG);
        if (r == pid_) {
            status_ = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
            return status_;
        }
        // waitpid() fails when the child has already been reaped elsewhere, as after the SIGKILL
        // in beende(); waiting on would bring nothing.
        if (r < 0 || std::chrono::steady_clock::now() >= ende) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace quendrel::test
