// The byte pre-filter: which quoted keys a transcript line may hold, found without parsing.
// Pure functions; any thread.
#pragma once

#include <string_view>

namespace quendrel {

enum spur : unsigned {
    spurCwd = 1,    // the five bytes "cwd" with their quotes
    spurUsage = 2,  // the seven bytes "usage" with their quotes
    // A member that reads as usage regardless of letter case may be present: "usage" in any
    // case, or an escaped letter (\u00xx) that could spell one. Implied by spurUsage.
    spurUsageBeliebig = 4,
};

// The spur bits that `zeile` shows.
unsigned schluesselSpuren(std::string_view zeile);

// The usage spurs alone, for a file whose project is known: spurUsage | spurUsageBeliebig when
// the seven bytes "usage" are there; spurUsageBeliebig when only a key is there that reads as
// usage regardless of letter case once its \u00XX escapes are decoded; else 0. Looks from the
// end, where Claude Code writes the usage, and stops at the first exact one.
unsigned usageSpuren(std::string_view zeile);

}  // namespace quendrel
