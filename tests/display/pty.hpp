// A pseudo-terminal pair for the serial tests: the test holds the master (the device's
// end), the code under test opens the slave by its path.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <string>

namespace quendrel::test {

struct Pty {
    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        char name[PATH_MAX];
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0 &&
            ::ptsname_r(master, name, sizeof name) == 0)
            pfad = name;
    }
    ~Pty() { schliessen(); }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    void schliessen() {
        if (master >= 0) ::close(master);
        master = -1;
    }

    // Reads from the master until `anzahl` bytes came or nothing more arrives for `frist`.
    std::string lies(std::size_t anzahl,
                     std::chrono::milliseconds frist = std::chrono::seconds(5)) {
        std::string gelesen;
        char puffer[4096];
        while (gelesen.size() < anzahl) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(frist.count())) <= 0) break;
            const ssize_t n = ::read(master, puffer, sizeof puffer);
            if (n <= 0) break;
            gelesen.append(puffer, static_cast<std::size_t>(n));
        }
        return gelesen;
    }

    bool schreibe(const std::string& daten) {
        return ::write(master, daten.data(), daten.size()) == static_cast<ssize_t>(daten.size());
    }

    int master = -1;
    std::string pfad;
};

}  // namespace quendrel::test
