// A bounded queue for passing signals and lines between threads without ever blocking the
// producer: the wake-up queue of the limits service and the line queue of a serial port.
// Any thread may call any operation.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace quendrel {

enum class Entnahme { Wert, Leer, Geschlossen };

template <class T>
class Warteschlange {
public:
    explicit Warteschlange(std::size_t kapazitaet) : kapazitaet_(kapazitaet) {}

    // Adds the value unless the queue is full or closed; never waits. True when it was added.
    bool anbieten(T wert) {
        {
            std::lock_guard lock(mu_);
            if (geschlossen_ || werte_.size() >= kapazitaet_) return false;
            werte_.push_back(std::move(wert));
        }
        bereit_.notify_one();
        return true;
    }

    // Waits up to `dauer` for a value. Values still waiting in a closed queue are handed out
    // before the closure is reported.
    template <class Rep, class Period>
    Entnahme warten(T& ziel, std::chrono::duration<Rep, Period> dauer) {
        std::unique_lock lock(mu_);
        bereit_.wait_for(lock, dauer, [&] { return !werte_.empty() || geschlossen_; });
        return entnehmen(ziel);
    }

    // Takes a value if one is waiting; never waits.
    Entnahme nehmen(T& ziel) {
        std::lock_guard lock(mu_);
        return entnehmen(ziel);
    }

    // After closing, offers fail and waiters wake up; waiting values stay available.
    void schliessen() {
        {
            std::lock_guard lock(mu_);
            geschlossen_ = true;
        }
        bereit_.notify_all();
    }

private:
    Entnahme entnehmen(T& ziel) {
        if (!werte_.empty()) {
            ziel = std::move(werte_.front());
            werte_.pop_front();
            return Entnahme::Wert;
        }
        return geschlossen_ ? Entnahme::Geschlossen : Entnahme::Leer;
    }

    const std::size_t kapazitaet_;
    std::mutex mu_;
    std::condition_variable bereit_;
    std::deque<T> werte_;
    bool geschlossen_ = false;
};

// The payload of a queue that only carries "something happened".
struct Signal {};

}  // namespace quendrel
