// Work started on a thread of its own that nobody waits for: page calls, the start-up callback,
// the hand-over of a later launch. On Windows such threads are the system's own
// (faden_win.cpp): mingw-w64's thread library can give the record of a detached thread that
// has just ended to a thread being started, which then runs another's work twice or never.
#pragma once

#include <functional>

namespace quendrel {

// Runs `arbeit` on a new thread and returns at once; what it throws ends there. False when no
// thread could be had; `arbeit` then does not run. Any thread.
bool starteFaden(std::function<void()> arbeit);

}  // namespace quendrel
