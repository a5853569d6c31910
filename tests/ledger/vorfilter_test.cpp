#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ledger/vorfilter.hpp"
#include "ledger/vorfilter_intern.hpp"

namespace quendrel {
namespace {

// The backward search in each vector width this processor runs, and as the ledger calls it.
std::vector<std::pair<const char*, unsigned (*)(std::string_view)>> usageSuchen() {
    std::vector<std::pair<const char*, unsigned (*)(std::string_view)>> suchen{
        {"chosen", usageSpuren}, {"16 bytes", vorfilter::usageSpuren16}};
    if (vorfilter::breiteVektoren()) suchen.emplace_back("32 bytes", vorfilter::usageSpuren32);
    return suchen;
}

// The usage spurs of a file whose project is known, looked for from the end of the line in
// blocks of sixty-four starts: every spelling at every offset within and across blocks, and
// near both ends of the line.
TEST(UsageSpuren, FindsEverySpellingOfTheKeyAtEveryOffset) {
    constexpr unsigned beliebig = spurUsageBeliebig, genau = spurUsage | spurUsageBeliebig;
    const std::pair<std::string, unsigned> schluessel[] = {
        {"\"usage\"", genau},
        {"\"USAGE\"", beliebig},
        {"\"uSaGe\"", beliebig},
        {"\"us\\u0061ge\"", beliebig},
        {"\"\\u0055sage\"", beliebig},
        {"\"us\\u0041GE\"", beliebig},
        {"\"\\u0075\\u0073\\u0061\\u0067\\u0065\"", beliebig},
        {"\"usag\"", 0},
        {"\"usages\"", 0},
        {"\"usage", 0},
        {"usage\"", 0},
        {"\\\"usage\\\"", 0},
        {"\\u0075", 0},
        {"\"\\u001bsage\"", 0},
        {"\"\\u00755age\"", 0},
        {"\"\\ud800sage\"", 0},
        {"\"\\u00", 0},
        {"\"u\\u00", 0},
    };
    for (const auto& [breite, suche] : usageSuchen())
        for (const auto& [text, spur] : schluessel)
            for (std::size_t vorne = 0; vorne < 140; ++vorne)
                for (std::size_t hinten : {0, 1, 5, 6, 7, 63, 64, 65, 130}) {
                    const std::string zeile =
                        std::string(vorne, 'x') + text + std::string(hinten, 'y');
                    ASSERT_EQ(suche(zeile), spur) << breite << ": " << zeile;
                    // The exact key is the same seven bytes the full pre-filter looks for, and any
                    // spelling found here is one the full pre-filter counts as possible too.
                    const unsigned voll = schluesselSpuren(zeile);
                    ASSERT_EQ(suche(zeile) & spurUsage, voll & spurUsage) << zeile;
                    if (spur) {
                        ASSERT_TRUE(voll & spurUsageBeliebig) << zeile;
                    }
                }
    for (const auto& [breite, suche] : usageSuchen()) EXPECT_EQ(suche(""), 0u) << breite;
}

// The scan stops at the first exact key from the end; a spelling in another case before or
// after it still shows.
TEST(UsageSpuren, ExactAndOtherSpellingsTogether) {
    const std::string fuellung(100, 'x');
    const std::pair<std::string, unsigned> faelle[] = {
        {"\"Usage\"" + fuellung + "\"usage\"", spurUsage | spurUsageBeliebig},
        {"\"usage\"" + fuellung + "\"Usage\"", spurUsage | spurUsageBeliebig},
        {"\"Usage\"" + fuellung + "\"USAGE\"", spurUsageBeliebig},
        {R"({"cwd":"/p","message":{"usage":{"input_tokens":1}}})", spurUsage | spurUsageBeliebig},
        {R"({"cwd":"/p","message":{"content":"\"usage\""}})", 0},
    };
    for (const auto& [breite, suche] : usageSuchen())
        for (const auto& [zeile, spur] : faelle)
            EXPECT_EQ(suche(zeile), spur) << breite << ": " << zeile;
}

}  // namespace
}  // namespace quendrel
