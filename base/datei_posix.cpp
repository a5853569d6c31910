#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/datei.hpp"

namespace quendrel {

namespace {

// Close-on-exec, so that a tool run started meanwhile on another thread inherits nothing.
// Without blocking, so that a named pipe put in a file's place does not wait for a writer;
// on a regular file the flag changes nothing.
int oeffne(const std::string& pfad) {
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    ::close(fd);
    return -1;
}

}  // namespace

lesbareDatei::lesbareDatei(const std::string& pfad) : griff_(oeffne(pfad)) {}

lesbareDatei::~lesbareDatei() {
    if (offen()) ::close(static_cast<int>(griff_));
}

bool lesbareDatei::offen() const {
    return griff_ >= 0;
}

bool lesbareDatei::springe(std::int64_t offset) {
    return offen() && ::lseek(static_cast<int>(griff_), offset, SEEK_SET) == offset;
}

std::size_t lesbareDatei::lies(char* ziel, std::size_t anzahl) {
    std::size_t gelesen = 0;
    while (offen() && gelesen < anzahl) {
        const ssize_t n = ::read(static_cast<int>(griff_), ziel + gelesen, anzahl - gelesen);
        if (n > 0)
            gelesen += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    return gelesen;
}

}  // namespace quendrel
