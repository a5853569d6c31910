/*
 * Pins the exact German texts that zahl gives for counts and rest gives for the minutes until a
 * reset. Each test walks a table of inputs and expected strings, and a failure prints the input,
 * so the broken row is known at once.
 */
#include "base/lesbar.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

namespace quendrel {
namespace {

// The unit and the decimals follow the magnitude before rounding: 999'999 stays in Tsd and reads
// "1000 Tsd", and 9'999 keeps two decimals although it rounds to 10,00. The smallest int64_t has
// no positive counterpart, so its row fails if the sign is dropped by plain negation.
TEST(Zahl, SchreibtWieDieSeite) {
    const struct {
        std::int64_t wert;
        std::string_view text;
    } faelle[] = {
        {0, "0"},
        {999, "999"},
        {1'000, "1,00 Tsd"},
        {1'234, "1,23 Tsd"},
        {9'999, "10,00 Tsd"},
        {12'345, "12,3 Tsd"},
        {124'500, "125 Tsd"},
        {999'999, "1000 Tsd"},
        {1'234'567, "1,23 Mio"},
        {1'000'000'000, "1,00 Mrd"},
        {15'000'000'000, "15,0 Mrd"},
        // Exact halves round away from zero, a hair below rounds down.
        {1'005, "1,01 Tsd"},
        {1'004, "1,00 Tsd"},
        {9'995, "10,00 Tsd"},
        {12'350, "12,4 Tsd"},
        {12'349, "12,3 Tsd"},
        {999'500, "1000 Tsd"},
        {1'005'000, "1,01 Mio"},
        {1'004'999, "1,00 Mio"},
        {99'950'000, "100,0 Mio"},
        {9'995'000'000, "10,00 Mrd"},
        // The sign stays, and the unit follows the magnitude.
        {-999, "-999"},
        {-1'005, "-1,01 Tsd"},
        {-12'350, "-12,4 Tsd"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036,9 Mrd"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036,9 Mrd"},
    };
    for (const auto& f : faelle) EXPECT_EQ(zahl(f.wert), f.text) << f.wert;
}

// Zero and negative minutes show as one minute. From 1440 on, the leftover minutes are cut, not
// rounded: 5432 is 3 days plus 1112 minutes, which is 18 hours and 32 minutes, hence "3 T 18 Std".
TEST(Rest, SchreibtWieDieSeite) {
    const struct {
        std::int64_t minuten;
        std::string_view text;
    } faelle[] = {
        {-5, "Reset in 1 Min"},           {0, "Reset in 1 Min"},
        {59, "Reset in 59 Min"},          {60, "Reset in 1 Std 0 Min"},
        {1439, "Reset in 23 Std 59 Min"}, {1440, "Reset in 1 T 0 Std"},
        {5432, "Reset in 3 T 18 Std"},
    };
    for (const auto& f : faelle) EXPECT_EQ(rest(f.minuten), f.text) << f.minuten;
}

}  // namespace
}  // namespace quendrel
