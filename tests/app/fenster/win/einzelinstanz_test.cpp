// The message that carries a later launch to the running instance.
#include <gtest/gtest.h>

#include "app/fenster/win/einzelinstanz.hpp"

namespace quendrel {
namespace {

using namespace std::string_literals;

TEST(StartNachricht, CarriesEveryLaunchUnchanged) {
    // The cases cover an empty argument among others, quotes, characters outside ASCII, no
    // arguments and an empty folder. Each must come back equal, so an empty text may not be
    // dropped or merged with its neighbour.
    const Start faelle[] = {
        {{"C:\\Programme\\Quendrel\\quendrel.exe", "--hintergrund"}, "C:\\Users\\Jürgen"},
        {{"quendrel", "", "mit Leerzeichen", "\"zitiert\"", "ü€𝄞"}, "/home/anna"},
        {{"quendrel"}, ""},
        {{}, "C:\\"},
        {{}, ""},
    };
    for (const auto& start : faelle) {
        const auto gelesen = leseStartNachricht(startNachricht(start));
        ASSERT_TRUE(gelesen) << start.ordner;
        EXPECT_EQ(*gelesen, start) << start.ordner;
    }
}

TEST(StartNachricht, AZeroByteEndsATextEarly) {
    // The s suffix keeps the zero byte and what follows it; a plain literal would already end at
    // "a" and the test would show nothing.
    const Start start{{"a\0b"s, "c"}, "d\0e"s};
    EXPECT_EQ(leseStartNachricht(startNachricht(start)), (Start{{"a", "c"}, "d"}));
}

TEST(StartNachricht, ReadsNothingElse) {
    const std::string gut = startNachricht({{"q", "--hintergrund"}, "C:\\"});
    // The header alone is no message, although a start with neither arguments nor folder is one.
    // The last two cases spoil a good message by one byte, at its end and at its beginning.
    const std::string faelle[] = {
        "",
        "quendrel-start-1",
        "quendrel-start-1\0"s,
        "quendrel-start-2\0C:\\\0q\0"s,
        "C:\\\0q\0"s,
        gut.substr(0, gut.size() - 1),
        "x" + gut,
    };
    for (const auto& nachricht : faelle)
        EXPECT_FALSE(leseStartNachricht(nachricht)) << testing::PrintToString(nachricht);
    // The unspoiled message still reads, so the two cases made from it fail because of their
    // change.
    EXPECT_TRUE(leseStartNachricht(gut));
}

// The switch counts only as itself and never as the program's own name.
TEST(StartNachricht, BittetUmEndeNurMitGenauDemSchalter) {
    const struct {
        std::vector<std::string> argumente;
        bool beenden;
    } faelle[] = {
        {{"quendrel", "--beenden"}, true},
        {{"quendrel", "--hintergrund", "--beenden"}, true},
        {{"quendrel"}, false},
        {{"--beenden"}, false},
        {{"quendrel", "--Beenden"}, false},
        {{"quendrel", "--beenden=1"}, false},
        {{}, false},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(bittetUmEnde(Start{f.argumente, "C:\\"}), f.beenden)
            << testing::PrintToString(f.argumente);
    }
}

}  // namespace
}  // namespace quendrel
