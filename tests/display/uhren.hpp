// Clocks for the handshake tests: time moves only when the handshake waits, so a 4-second
// window passes in microseconds and the count of hellos is exact.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "display/uhr.hpp"

namespace quendrel::test {

// Delivers planned device lines (or the reader's end) at planned times after the start.
class SkriptUhr final : public Uhr {
public:
    struct ereignis {
        Dauer nach;
        std::optional<std::string> zeile;  // none: the reader ends, the queue closes
    };

    explicit SkriptUhr(std::deque<ereignis> plan = {}) : plan(std::move(plan)) {}

    MonoZeit Jetzt() override { return t; }

    Entnahme WarteAufZeile(Zeilen& zeilen, std::string& zeile, Dauer hoechstens) override {
        const auto e = zeilen.nehmen(zeile);
        if (e != Entnahme::Leer) return e;
        const auto ende = t + hoechstens;
        if (plan.empty() || start + plan.front().nach > ende) {
            t = ende;
            return Entnahme::Leer;
        }
        t = std::max(t, start + plan.front().nach);
        if (plan.front().zeile) {
            zeilen.anbieten(*plan.front().zeile);
        } else {
            zeilen.schliessen();
        }
        plan.pop_front();
        return zeilen.nehmen(zeile);
    }

    Dauer seitStart() const { return t - start; }
    // Time that something other than a wait takes, such as a slow write.
    void vergehen(Dauer d) { t += d; }

private:
    const MonoZeit start = MonoZeit{} + std::chrono::hours(1);
    MonoZeit t = start;
    std::deque<ereignis> plan;
};

// For a real port: waits a moment for real lines, then lets the full wait pass in fake time.
class SchnellUhr final : public Uhr {
public:
    MonoZeit Jetzt() override { return t; }

    Entnahme WarteAufZeile(Zeilen& zeilen, std::string& zeile, Dauer hoechstens) override {
        const auto e = zeilen.warten(zeile, std::chrono::milliseconds(2));
        if (e == Entnahme::Leer) t += hoechstens;
        return e;
    }

    void vergehen(Dauer d) { t += d; }

private:
    MonoZeit t{};
};

}  // namespace quendrel::test
