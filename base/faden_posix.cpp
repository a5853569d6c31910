/*
 * Wraps the work in a detached std::thread, whose inner catch keeps an exception from ending the
 * whole process.
 */
#include <thread>

#include "base/faden.hpp"

namespace quendrel {

bool starteFaden(std::function<void()> arbeit) {
    try {
        std::thread([arbeit = std::move(arbeit)] {
            try {
                arbeit();
            } catch (...) {
            }
        }).detach();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace quendrel
