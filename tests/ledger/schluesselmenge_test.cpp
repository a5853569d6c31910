#include <random>
#include <unordered_set>

#include <gtest/gtest.h>

#include "ledger/schluesselmenge.hpp"

namespace quendrel {
namespace {

// Checked against a set of strings through many growths, with empty, near-equal and very
// long keys.
TEST(SchluesselMenge, BehavesLikeASetOfTexts) {
    schluesselMenge menge;
    std::unordered_set<std::string> vorbild;
    std::mt19937_64 zufall(7);
    std::vector<std::string> keys = {"", "|", "a", std::string(3u << 20, 'k'),
                                     std::string(3u << 20, 'k') + "x"};
    for (int i = 0; i < 50000; ++i)
        keys.push_back("msg_" + std::to_string(zufall() % 40000) + "|req_" + std::to_string(i % 3));
    for (const std::string& k : keys) {
        EXPECT_EQ(menge.einfuegen(k, {}).second, vorbild.insert(k).second);
    }
    EXPECT_EQ(menge.anzahl(), vorbild.size());
    for (const std::string& k : keys) EXPECT_TRUE(menge.enthaelt(k));
    EXPECT_FALSE(menge.enthaelt("msg_x|req_1"));
    EXPECT_FALSE(menge.enthaelt(std::string(3u << 20, 'k') + "y"));
}

// Keys carry their values through growth; forgetting drops those stamped below the limit,
// keeps the rest with their values, and gives the memory back.
TEST(SchluesselMenge, ForgetsOldKeysAndKeepsTheValuesOfTheRest) {
    schluesselMenge menge;
    const auto name = [](int i) { return "msg_" + std::to_string(i) + "|req"; };
    for (int i = 0; i < 20000; ++i)
        menge.einfuegen(name(i), {i, static_cast<std::uint64_t>(i) + 1});
    const auto [platz, neu] = menge.einfuegen(name(7), {999, 999});
    EXPECT_FALSE(neu);
    EXPECT_EQ(menge.werte(platz).stempel, 7);
    const std::size_t vorher = menge.bytes();
    menge.vergiss(19000);
    EXPECT_EQ(menge.anzahl(), 1000u);
    EXPECT_LT(menge.bytes(), vorher / 4);
    EXPECT_FALSE(menge.enthaelt(name(18999)));
    const auto [rest, _] = menge.einfuegen(name(19500), {});
    EXPECT_EQ(menge.werte(rest).stempel, 19500);
    EXPECT_EQ(menge.werte(rest).nummer, 19501u);
}

}  // namespace
}  // namespace quendrel
