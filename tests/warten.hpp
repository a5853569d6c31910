// Waiting for a condition that another thread or process brings about: polls until it holds
// or the generous deadline passes, so a test never depends on a sleep being long enough.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace quendrel::test {

inline bool warteBis(const std::function<bool()>& bedingung,
                     std::chrono::milliseconds hoechstens = std::chrono::seconds{20}) {
    const auto ende = std::chrono::steady_clock::now() + hoechstens;
    while (!bedingung()) {
        if (std::chrono::steady_clock::now() > ende) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
    }
    return true;
}

}  // namespace quendrel::test
