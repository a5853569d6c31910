#include "display/handschlag.hpp"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "display/protokoll.hpp"
#include "tests/display/uhren.hpp"

namespace quendrel {
namespace {

using namespace std::chrono_literals;
using test::SkriptUhr;

constexpr const char* antwort = R"({"geraet":"quendrel","fw":"2.1"})";

struct lauf {
    std::optional<std::string> ergebnis;
    std::vector<Dauer> hallos;   // when each hello went out
    std::vector<Dauer> grenzen;  // the time each hello was given
    Dauer ende;
};

// `vorher`: lines already waiting at the start; `beendet`: the reader has ended after them;
// `halloDauer`: how long a hello write takes at most.
lauf handschlagMit(std::deque<SkriptUhr::ereignis> plan, std::vector<std::string> vorher = {},
                   bool beendet = false, Dauer halloDauer = {}) {
    SkriptUhr uhr(std::move(plan));
    Zeilen zeilen(zeilenKapazitaet);
    for (auto& z : vorher) zeilen.anbieten(z);
    if (beendet) zeilen.schliessen();
    lauf l;
    l.ergebnis = handschlag(
        zeilen,
        [&](Dauer hoechstens) {
            l.hallos.push_back(uhr.seitStart());
            l.grenzen.push_back(hoechstens);
            uhr.vergehen(std::min(halloDauer, hoechstens));
        },
        uhr);
    l.ende = uhr.seitStart();
    return l;
}

TEST(Handschlag, SilentDeviceGetsFiveHellosInTheFourSecondWindow) {
    const auto l = handschlagMit({});
    EXPECT_FALSE(l.ergebnis);
    EXPECT_EQ(l.hallos, (std::vector<Dauer>{0ms, 800ms, 1600ms, 2400ms, 3200ms}));
    EXPECT_EQ(l.grenzen, (std::vector<Dauer>{4000ms, 3200ms, 2400ms, 1600ms, 800ms}));
    EXPECT_EQ(l.ende, 4s);
}

TEST(Handschlag, HellosThatTakeLongDoNotStretchTheWindow) {
    // a device that takes no byte: each write lasts as long as it may
    const auto l = handschlagMit({}, {}, false, 1s);
    EXPECT_FALSE(l.ergebnis);
    EXPECT_EQ(l.hallos, (std::vector<Dauer>{0ms, 1800ms, 3600ms}));
    EXPECT_EQ(l.grenzen, (std::vector<Dauer>{4000ms, 2200ms, 400ms}));
    EXPECT_EQ(l.ende, 4s);
}

TEST(Handschlag, AcceptsAReplyAnywhereInTheWindow) {
    // sent on its own before any hello, in the middle, and in the last wait
    for (const Dauer wann : {Dauer(0ms), Dauer(1234ms), Dauer(3999ms)}) {
        const auto l = handschlagMit({{wann, antwort}});
        EXPECT_EQ(l.ergebnis, "2.1");
        EXPECT_EQ(l.ende, wann);
    }
    const auto vorHallo = handschlagMit({}, {antwort});
    EXPECT_EQ(vorHallo.ergebnis, "2.1");
    EXPECT_EQ(vorHallo.hallos.size(), 1u);
}

TEST(Handschlag, LosesAReplyAfterTheWindow) {
    const auto l = handschlagMit({{4100ms, antwort}});
    EXPECT_FALSE(l.ergebnis);
    EXPECT_EQ(l.hallos.size(), 5u);
}

TEST(Handschlag, OtherLinesAreIgnoredAndBringHellosCloserTo700ms) {
    std::deque<SkriptUhr::ereignis> plan;
    for (int ms = 50; ms < 2000; ms += 50) plan.push_back({std::chrono::milliseconds(ms), "log"});
    plan.push_back({2000ms, R"(["quendrel"])"});
    plan.push_back({2050ms, R"({"geraet":"QUENDREL"})"});
    plan.push_back({2100ms, "{\"geraet\":\"quendrel\"}\r\n"});
    const auto l = handschlagMit(std::move(plan));
    EXPECT_EQ(l.ergebnis, "");
    EXPECT_EQ(l.hallos, (std::vector<Dauer>{0ms, 750ms, 1500ms}));
}

TEST(Handschlag, EndsAtOnceWhenTheReaderEnds) {
    const auto l = handschlagMit({{900ms, std::nullopt}});
    EXPECT_FALSE(l.ergebnis);
    EXPECT_EQ(l.ende, 900ms);
    EXPECT_EQ(l.hallos.size(), 2u);

    const auto nurRauschen = handschlagMit({}, {"log"}, true);
    EXPECT_FALSE(nurRauschen.ergebnis);
    EXPECT_EQ(nurRauschen.ende, 0ms);

    // lines read before the end still count
    const auto mitAntwort = handschlagMit({}, {"log", antwort}, true);
    EXPECT_EQ(mitAntwort.ergebnis, "2.1");
}

}  // namespace
}  // namespace quendrel
