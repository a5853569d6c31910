#include "app/app_bruecke.hpp"

#include <gtest/gtest.h>

namespace quendrel {
namespace {

TEST(AppBruecke, DecodesTheAutostartArgument) {
    const struct {
        const char* argumente;
        bool ok;
        bool wert;
    } faelle[] = {
        {"[true]", true, true},     {"[false]", true, false}, {"[null]", true, false},
        {" [ true ] ", true, true}, {"[1]", false, false},    {"[\"true\"]", false, false},
        {"[{}]", false, false},     {"[]", false, false},     {"[true,false]", false, false},
        {"true", false, false},     {"", false, false},       {"[tru", false, false},
    };
    for (const auto& f : faelle) {
        const WahrheitsArgument a = leseWahrheitsArgument(f.argumente);
        EXPECT_EQ(!a.fehler, f.ok) << f.argumente;
        if (f.ok) {
            EXPECT_EQ(a.wert, f.wert) << f.argumente;
        }
    }
}

TEST(AppBruecke, CountsArguments) {
    EXPECT_FALSE(pruefeAnzahl("Zustand", "[]", 0));
    EXPECT_EQ(pruefeAnzahl("Zustand", "[1]", 0), "Zustand erwartet 0 Argument(e), erhielt 1");
    EXPECT_TRUE(pruefeAnzahl("Anmelden", "{}", 0));
}

}  // namespace
}  // namespace quendrel
