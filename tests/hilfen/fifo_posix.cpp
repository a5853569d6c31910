#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>

#include "tests/hilfen/fifo.hpp"

namespace quendrel::test {

bool macheFifo(const std::filesystem::path& pfad) {
    return ::mkfifo(pfad.c_str(), 0600) == 0;
}

bool kehrtZurueck(const std::filesystem::path& fifo, const std::function<void()>& leser,
                  std::chrono::milliseconds frist) {
    auto lauf = std::async(std::launch::async, leser);
    if (lauf.wait_for(frist) == std::future_status::ready) return true;
    // The reader waits in open(); a writer that comes and goes hands it an empty pipe.
    for (;;) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        if (lauf.wait_for(std::chrono::milliseconds{50}) == std::future_status::ready) break;
    }
    return false;
}

}  // namespace quendrel::test
