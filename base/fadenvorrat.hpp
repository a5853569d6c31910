// A few threads that take work one piece after another, for the page's calls: a piece goes to a
// thread that waits for work, or to a new one when all are busy, so pieces never wait for each
// other, and once a second a call does not cost a thread's start. A thread that has had nothing
// to do for the rest time ends, so a hidden window keeps none.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace quendrel {

// Starts `arbeit` on a new thread; false when none could be had (it may also throw then).
using FadenStart = std::function<bool(std::function<void()> arbeit)>;

class Fadenvorrat {
public:
    Fadenvorrat(FadenStart start, std::chrono::milliseconds ruhe);
    // Ends the waiting threads and waits until every thread of the pool has ended; work still
    // running is waited for.
    ~Fadenvorrat();
    Fadenvorrat(const Fadenvorrat&) = delete;
    Fadenvorrat& operator=(const Fadenvorrat&) = delete;

    // Runs `arbeit` on a thread of the pool; what it throws ends there. False when it needed a
    // new thread and none could be had; `arbeit` then does not run. Any thread. Fits FadenStart.
    bool Starte(std::function<void()> arbeit);

    int Wartend();  // threads waiting for work now

private:
    void arbeite(std::function<void()> arbeit);

    FadenStart start_;
    const std::chrono::milliseconds ruhe_;
    std::mutex mu_;
    std::condition_variable arbeitDa_;
    std::condition_variable leer_;
    std::deque<std::function<void()>> auftraege_;
    int wartend_ = 0;  // threads waiting for work
    int faeden_ = 0;   // threads of the pool that have not ended
    bool ende_ = false;
};

}  // namespace quendrel
