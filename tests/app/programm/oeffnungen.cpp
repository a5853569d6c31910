#include "oeffnungen.hpp"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace quendrel::test {

Oeffnungen::Oeffnungen(const std::filesystem::path& ordner, std::string name)
    : name_(std::move(name)) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) wache_ = inotify_add_watch(fd_, ordner.c_str(), IN_OPEN);
}

Oeffnungen::~Oeffnungen() {
    if (fd_ >= 0) close(fd_);
}

int Oeffnungen::anzahl() {
    alignas(inotify_event) char puffer[16 * 1024];
    for (;;) {
        const ssize_t n = fd_ >= 0 ? read(fd_, puffer, sizeof puffer) : -1;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n;) {
            inotify_event ereignis;
            std::memcpy(&ereignis, puffer + i, sizeof ereignis);
            // The name is padded with zero bytes; opening the folder itself has none.
            const char* name = puffer + i + sizeof ereignis;
            if (ereignis.len > 0 && name_ == name) ++anzahl_;
            i += static_cast<ssize_t>(sizeof ereignis + ereignis.len);
        }
    }
    return anzahl_;
}

}  // namespace quendrel::test
