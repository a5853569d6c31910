// The signals are blocked in every thread and taken by sigwait on a thread of our own, so the
// work on `beimEnde` needs none of the few calls a signal handler may make. A signal that the
// program was started to ignore (nohup, a background job) stays ignored.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

#include "base/endwache.hpp"

namespace quendrel {

struct endWache::innen {
    std::function<void()> beimEnde;
    sigset_t signale{}, vorher{};
    std::atomic<int> signal{0};
    std::atomic<bool> aufhoeren{false};
    int wecker = 0;  // one of the signals watched, to wake the watch when it is to end
    std::thread wache;
};

namespace {

void wachen(endWache::innen& z) {
    for (;;) {
        int signal = 0;
        if (sigwait(&z.signale, &signal) != 0) continue;
        if (z.aufhoeren) return;
        z.signal = signal;
        z.beimEnde();
        return;
    }
}

}  // namespace

endWache::endWache(std::function<void()> beimEnde) : z_(std::make_unique<innen>()) {
    z_->beimEnde = std::move(beimEnde);
    sigemptyset(&z_->signale);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction bisher {};
        if (sigaction(s, nullptr, &bisher) == 0 && bisher.sa_handler == SIG_IGN) continue;
        sigaddset(&z_->signale, s);
        if (!z_->wecker) z_->wecker = s;
    }
    if (!z_->wecker) return;
    pthread_sigmask(SIG_BLOCK, &z_->signale, &z_->vorher);
    z_->wache = std::thread([z = z_.get()] { wachen(*z); });
}

endWache::~endWache() {
    if (!z_->wache.joinable()) return;
    if (!z_->signal) {
        // Wakes the waiting thread with a signal meant for it alone.
        z_->aufhoeren = true;
        pthread_kill(z_->wache.native_handle(), z_->wecker);
    }
    z_->wache.join();
    // A request that came meanwhile is still pending and ends the process here, as it would
    // have without us.
    pthread_sigmask(SIG_SETMASK, &z_->vorher, nullptr);
}

bool endWache::gebeten() const {
    return z_->signal != 0;
}

void endWache::endeWieGebeten() {
    const int s = z_->signal ? z_->signal.load() : SIGTERM;
    if (z_->wache.joinable()) z_->wache.join();
    ::signal(s, SIG_DFL);
    sigset_t nur;
    sigemptyset(&nur);
    sigaddset(&nur, s);
    pthread_sigmask(SIG_UNBLOCK, &nur, nullptr);
    ::raise(s);
    ::_exit(128 + s);  // should the signal be ignored after all
}

}  // namespace quendrel
