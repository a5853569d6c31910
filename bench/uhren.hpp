// The two clocks every benchmark reads: the process's CPU time and the wall clock, in seconds.
#pragma once

#include <time.h>

#include <chrono>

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

}  // namespace quendrel
