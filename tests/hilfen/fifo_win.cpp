#include "tests/hilfen/fifo.hpp"

namespace quendrel::test {

bool macheFifo(const std::filesystem::path&) {
    return false;
}

bool kehrtZurueck(const std::filesystem::path&, const std::function<void()>& leser,
                  std::chrono::milliseconds) {
    leser();
    return true;
}

}  // namespace quendrel::test
