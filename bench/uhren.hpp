// The two clocks every benchmark reads, the process's CPU time and the wall clock, in seconds,
// and the best of several runs by each.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <type_traits>

namespace quendrel {

inline double cpuSekunden() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

inline double wandSekunden() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// CPU seconds and wall seconds of the best of `laeufe` runs of `f` (given the run's number
// when it takes one). CPU time is the figure: the machine is shared, and waiting for a core is
// not the measured code's cost.
struct zeiten {
    double cpu = 1e30, wand = 1e30;
};

template <typename F>
zeiten besteZeit(int laeufe, F&& f) {
    zeiten beste;
    for (int i = 0; i < laeufe; ++i) {
        const double c0 = cpuSekunden(), w0 = wandSekunden();
        if constexpr (std::is_invocable_v<F&, int>)
            f(i);
        else
            f();
        beste.cpu = std::min(beste.cpu, cpuSekunden() - c0);
        beste.wand = std::min(beste.wand, wandSekunden() - w0);
    }
    return beste;
}

}  // namespace quendrel
