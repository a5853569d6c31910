// For a console program that must clean up before it ends (kill a tool run, remove its
// folder): while an `endWache` lives, the requests to end the process (SIGINT, SIGTERM and
// SIGHUP on POSIX; Ctrl-C, Ctrl-Break and the console's closing on Windows) no longer end it
// at once. The first calls `beimEnde` on a thread of its own; the program then ends its work
// and calls `endeWieGebeten`, which ends the process as the request would have.
// Backends: endwache_posix.cpp, endwache_win.cpp. One instance at a time, made on the main
// thread before any other thread starts (on POSIX the threads inherit what it blocks).
#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace quendrel {

class endWache {
public:
    explicit endWache(std::function<void()> beimEnde);
    ~endWache();  // requests that come later end the process as before
    endWache(const endWache&) = delete;
    endWache& operator=(const endWache&) = delete;

    // Whether a request to end has come.
    bool gebeten() const;
    // Ends the process as the first request would have ended it (by that signal on POSIX).
    [[noreturn]] void endeWieGebeten();

    struct innen;

private:
    std::unique_ptr<innen> z_;
};

}  // namespace quendrel
