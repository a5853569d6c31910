// The time base of the handshake: a monotonic clock and the wait for a device line, one
// interface so that tests step time and waits together instead of sleeping.
#pragma once

#include <chrono>
#include <string>

#include "base/zeit.hpp"
#include "display/zeilen.hpp"

namespace quendrel {

using MonoZeit = std::chrono::steady_clock::time_point;

class Uhr {
public:
    virtual ~Uhr() = default;
    virtual MonoZeit Jetzt() = 0;
    // Waits at most `hoechstens` for a line of `zeilen`, as the queue's own wait does.
    virtual Entnahme WarteAufZeile(Zeilen& zeilen, std::string& zeile, Dauer hoechstens) = 0;
};

// steady_clock and the queue's real wait; any thread may use it.
Uhr& echteUhr();

}  // namespace quendrel
