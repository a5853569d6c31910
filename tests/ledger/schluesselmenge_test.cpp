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
        EXPECT_EQ(menge.einfuegen(k), vorbild.insert(k).second);
    }
    EXPECT_EQ(menge.anzahl(), vorbild.size());
    for (const std::string& k : keys) EXPECT_TRUE(menge.enthaelt(k));
    EXPECT_FALSE(menge.enthaelt("msg_x|req_1"));
    EXPECT_FALSE(menge.enthaelt(std::string(3u << 20, 'k') + "y"));
}

}  // namespace
}  // namespace quendrel
