#include "base/warteschlange.hpp"

#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace quendrel {
namespace {

using namespace std::chrono_literals;

TEST(Warteschlange, DropsWhenFullAndHandsOutInOrder) {
    Warteschlange<int> q(2);
    EXPECT_TRUE(q.anbieten(1));
    EXPECT_TRUE(q.anbieten(2));
    EXPECT_FALSE(q.anbieten(3));
    int w = 0;
    EXPECT_EQ(q.nehmen(w), Entnahme::Wert);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(q.warten(w, 0ms), Entnahme::Wert);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(q.nehmen(w), Entnahme::Leer);
    EXPECT_EQ(q.warten(w, 1ms), Entnahme::Leer);
}

TEST(Warteschlange, ClosedQueueStillHandsOutWaitingValues) {
    Warteschlange<std::string> q(4);
    q.anbieten("a");
    q.schliessen();
    EXPECT_FALSE(q.anbieten("b"));
    std::string w;
    EXPECT_EQ(q.nehmen(w), Entnahme::Wert);
    EXPECT_EQ(w, "a");
    EXPECT_EQ(q.nehmen(w), Entnahme::Geschlossen);
    EXPECT_EQ(q.warten(w, 1h), Entnahme::Geschlossen);
}

TEST(Warteschlange, WaiterWakesOnValueAndOnClose) {
    Warteschlange<int> q(1);
    std::jthread erzeuger([&] {
        q.anbieten(7);
        q.schliessen();
    });
    int w = 0;
    EXPECT_EQ(q.warten(w, 1h), Entnahme::Wert);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(q.warten(w, 1h), Entnahme::Geschlossen);
}

TEST(Warteschlange, ManyProducersNeverExceedCapacity) {
    Warteschlange<int> q(64);
    {
        std::vector<std::jthread> erzeuger;
        for (int t = 0; t < 4; ++t)
            erzeuger.emplace_back([&] {
                for (int i = 0; i < 1000; ++i) q.anbieten(i);
            });
    }
    int anzahl = 0, w = 0;
    while (q.nehmen(w) == Entnahme::Wert) ++anzahl;
    EXPECT_EQ(anzahl, 64);
}

}  // namespace
}  // namespace quendrel
