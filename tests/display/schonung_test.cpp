#include "display/schonung.hpp"

#include <gtest/gtest.h>

namespace quendrel {
namespace {

using namespace std::chrono_literals;

const MonoZeit t0 = MonoZeit{} + 1h;

// How long `name` rests from `ab` on, to the second; zero when it does not rest.
Dauer ruheAb(const Schonung& s, const std::string& name, MonoZeit ab) {
    Dauer d = 0s;
    while (s.ruht(name, ab + d) && d < 1h) d += 1s;
    return d;
}

TEST(Schonung, RestsGrowAfterEachFailureUpToEightMinutes) {
    Schonung s;
    EXPECT_FALSE(s.ruht("COM5", t0));
    MonoZeit t = t0;
    for (const Dauer erwartet :
         {Dauer(30s), Dauer(1min), Dauer(2min), Dauer(4min), Dauer(8min), Dauer(8min)}) {
        s.fehlgeschlagen("COM5", t);
        EXPECT_EQ(ruheAb(s, "COM5", t), erwartet);
        t += erwartet;
    }
    EXPECT_FALSE(s.ruht("COM6", t0)) << "each port rests on its own";
}

TEST(Schonung, APortThatLeftOrAnsweredStartsAfresh) {
    Schonung s;
    for (int i = 0; i < 3; ++i) {
        s.fehlgeschlagen("fort", t0);
        s.fehlgeschlagen("bleibt", t0);
        s.fehlgeschlagen("antwortet", t0);
    }
    s.behalteNur({"bleibt", "antwortet"});
    s.gelungen("antwortet");
    EXPECT_FALSE(s.ruht("fort", t0));
    EXPECT_FALSE(s.ruht("antwortet", t0));
    EXPECT_TRUE(s.ruht("bleibt", t0));

    s.fehlgeschlagen("fort", t0);
    s.fehlgeschlagen("antwortet", t0);
    EXPECT_EQ(ruheAb(s, "fort", t0), 30s);
    EXPECT_EQ(ruheAb(s, "antwortet", t0), 30s);
}

}  // namespace
}  // namespace quendrel
