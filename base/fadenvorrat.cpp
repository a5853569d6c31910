#include "base/fadenvorrat.hpp"

#include <utility>

namespace quendrel {

namespace {

void sicher(const std::function<void()>& arbeit) {
    try {
        arbeit();
    } catch (...) {
    }
}

}  // namespace

Fadenvorrat::Fadenvorrat(FadenStart start, std::chrono::milliseconds ruhe)
    : start_(std::move(start)), ruhe_(ruhe) {}

Fadenvorrat::~Fadenvorrat() {
    std::unique_lock lock(mu_);
    ende_ = true;
    arbeitDa_.notify_all();
    leer_.wait(lock, [this] { return faeden_ == 0; });
}

bool Fadenvorrat::Starte(std::function<void()> arbeit) {
    {
        std::lock_guard lock(mu_);
        // Every waiting thread not yet promised a piece takes one.
        if (wartend_ > static_cast<int>(auftraege_.size())) {
            auftraege_.push_back(std::move(arbeit));
            arbeitDa_.notify_one();
            return true;
        }
        ++faeden_;
    }
    bool gestartet = false;
    try {
        gestartet =
            start_([this, arbeit = std::move(arbeit)]() mutable { arbeite(std::move(arbeit)); });
    } catch (...) {
    }
    if (!gestartet) {
        std::lock_guard lock(mu_);
        if (--faeden_ == 0) leer_.notify_all();
    }
    return gestartet;
}

int Fadenvorrat::Wartend() {
    std::lock_guard lock(mu_);
    return wartend_;
}

void Fadenvorrat::arbeite(std::function<void()> arbeit) {
    for (;;) {
        sicher(arbeit);
        arbeit = nullptr;  // what the piece holds is let go now, not when the next one comes
        std::unique_lock lock(mu_);
        ++wartend_;
        const bool da =
            arbeitDa_.wait_for(lock, ruhe_, [this] { return !auftraege_.empty() || ende_; });
        --wartend_;
        if (!da || auftraege_.empty()) {
            // Nothing came, or the pool ends: this thread is done. The last word under the lock,
            // so the pool cannot be gone before it is said.
            if (--faeden_ == 0) leer_.notify_all();
            return;
        }
        arbeit = std::move(auftraege_.front());
        auftraege_.pop_front();
    }
}

}  // namespace quendrel
