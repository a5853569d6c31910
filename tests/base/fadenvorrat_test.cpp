#include "base/fadenvorrat.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "base/faden.hpp"
#include "tests/warten.hpp"

namespace quendrel {
namespace {

using namespace std::chrono_literals;

// Starts real threads and counts them: how many were started, and how many still run. The
// counts outlive the test's own frame, since a thread ends a moment after the pool lets it go.
struct Zaehler {
    struct Zahlen {
        std::atomic<int> gestartet{0};
        std::atomic<int> laufend{0};
    };
    std::shared_ptr<Zahlen> zahlen = std::make_shared<Zahlen>();
    std::atomic<int>& gestartet = zahlen->gestartet;
    std::atomic<int>& laufend = zahlen->laufend;
    bool moeglich = true;

    FadenStart start() {
        return [this, zahlen = zahlen](std::function<void()> arbeit) {
            if (!moeglich) return false;
            ++zahlen->gestartet;
            ++zahlen->laufend;
            return starteFaden([zahlen, arbeit = std::move(arbeit)] {
                arbeit();
                --zahlen->laufend;
            });
        };
    }
};

// Runs `n` pieces one after another, each once the one before has ended, and gives the threads
// they ran on.
std::set<std::thread::id> nacheinander(Fadenvorrat& vorrat, int n) {
    std::set<std::thread::id> faeden;
    for (int i = 0; i < n; ++i) {
        std::promise<std::thread::id> fertig;
        EXPECT_TRUE(vorrat.Starte([&] { fertig.set_value(std::this_thread::get_id()); }));
        faeden.insert(fertig.get_future().get());
        // The thread takes the next piece once it waits again.
        EXPECT_TRUE(test::warteBis([&] { return vorrat.Wartend() > 0; }, 20s));
    }
    return faeden;
}

TEST(Fadenvorrat, EinAufrufNachDemAnderenBrauchtEinenFaden) {
    Zaehler z;
    Fadenvorrat vorrat(z.start(), 10s);
    EXPECT_EQ(nacheinander(vorrat, 20).size(), 1u);
    EXPECT_EQ(z.gestartet, 1);
}

// A piece never waits for another: while all threads are busy, the next gets one of its own.
TEST(Fadenvorrat, GleichzeitigeAufrufeWartenNichtAufeinander) {
    Zaehler z;
    std::promise<void> weiter;
    std::shared_future<void> frei = weiter.get_future().share();
    std::atomic<int> drin{0};
    {
        Fadenvorrat vorrat(z.start(), 10s);
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(vorrat.Starte([&, frei] {
                ++drin;
                frei.wait();
            }));
        }
        EXPECT_TRUE(test::warteBis([&] { return drin == 4; }, 20s)) << "a piece waits for another";
        EXPECT_EQ(z.gestartet, 4);
        weiter.set_value();
        // Once they are done, later pieces share the four.
        EXPECT_TRUE(test::warteBis([&] { return vorrat.Wartend() == 4; }, 20s));
        nacheinander(vorrat, 10);
        EXPECT_EQ(z.gestartet, 4);
    }
    EXPECT_TRUE(test::warteBis([&] { return z.laufend == 0; }, 20s))
        << "a thread outlives the pool";
}

// A thread with nothing to do for the rest time ends; the next piece starts a new one.
TEST(Fadenvorrat, RuhenderFadenEndet) {
    Zaehler z;
    Fadenvorrat vorrat(z.start(), 50ms);
    std::promise<void> fertig;
    vorrat.Starte([&] { fertig.set_value(); });
    fertig.get_future().wait();
    EXPECT_TRUE(test::warteBis([&] { return z.laufend == 0; }, 20s));
    nacheinander(vorrat, 1);
    EXPECT_EQ(z.gestartet, 2);
}

// What a piece holds is let go when it ends, not when the thread next works or ends.
TEST(Fadenvorrat, ArbeitGibtIhreDatenNachDemEndeFrei) {
    Zaehler z;
    Fadenvorrat vorrat(z.start(), 10s);
    auto daten = std::make_shared<int>(1);
    std::weak_ptr<int> beobachtet = daten;
    std::promise<void> fertig;
    vorrat.Starte([daten = std::move(daten), &fertig] { fertig.set_value(); });
    fertig.get_future().wait();
    EXPECT_TRUE(test::warteBis([&] { return beobachtet.expired(); }, 20s));
}

TEST(Fadenvorrat, OhneFadenLaeuftNichtsUndAusnahmenEndenImFaden) {
    Zaehler z;
    z.moeglich = false;
    {
        Fadenvorrat vorrat(z.start(), 10s);
        bool lief = false;
        EXPECT_FALSE(vorrat.Starte([&] { lief = true; }));
        EXPECT_FALSE(lief);
        Fadenvorrat werfend([](std::function<void()>) -> bool { throw std::runtime_error("voll"); },
                            10s);
        EXPECT_FALSE(werfend.Starte([] {}));
    }  // neither waits for a thread that never came

    z.moeglich = true;
    Fadenvorrat vorrat(z.start(), 10s);
    vorrat.Starte([] { throw std::runtime_error("im Aufruf"); });
    EXPECT_TRUE(test::warteBis([&] { return vorrat.Wartend() == 1; }, 20s));
    EXPECT_EQ(nacheinander(vorrat, 3).size(), 1u) << "the thread survives what a piece throws";
    EXPECT_EQ(z.gestartet, 1);
}

}  // namespace
}  // namespace quendrel
