#include "ledger/vorfilter.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

namespace quendrel {

namespace {

// Sixteen bytes at a time through the compiler's generic vectors (SSE2 on x86-64, NEON on
// ARM): nearly every block of a long line holds no candidate and is passed over whole.
typedef unsigned char bytes16 __attribute__((vector_size(16)));

// Byte k of a vector is byte k of its two 64-bit halves read in memory order.
static_assert(std::endian::native == std::endian::little);

inline bytes16 lade(const char* p) {
    bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

int hexWert(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool istUsageBuchstabe(int c) {
    c |= 0x20;
    return c == 'u' || c == 's' || c == 'a' || c == 'g' || c == 'e';
}

// The spurs that start at byte `i`.
unsigned spurenAb(std::string_view z, std::size_t i) {
    const std::size_t rest = z.size() - i;
    const char* p = z.data() + i;
    if (p[0] == '"') {
        if (rest >= 5 && std::memcmp(p, "\"cwd\"", 5) == 0) return spurCwd;
        if (rest < 7 || p[6] != '"') return 0;
        if (std::memcmp(p, "\"usage\"", 7) == 0) return spurUsage | spurUsageBeliebig;
        static constexpr char klein[] = "usage";
        for (int k = 0; k < 5; ++k)
            if ((p[1 + k] | 0x20) != klein[k]) return 0;
        return spurUsageBeliebig;
    }
    if (p[0] == '\\' && rest >= 6 && p[1] == 'u' && p[2] == '0' && p[3] == '0') {
        const int hoch = hexWert(p[4]), tief = hexWert(p[5]);
        if (hoch >= 0 && tief >= 0 && istUsageBuchstabe(hoch * 16 + tief)) return spurUsageBeliebig;
    }
    return 0;
}

}  // namespace

unsigned schluesselSpuren(std::string_view z) {
    constexpr unsigned alle = spurCwd | spurUsage | spurUsageBeliebig;
    const char* p = z.data();
    const std::size_t n = z.size();
    unsigned spuren = 0;
    std::size_t i = 0;
    // The block test looks at bytes i .. i+21, so it stops 22 bytes before the end.
    for (; i + 22 <= n; i += 16) {
        const bytes16 b0 = lade(p + i), b1 = lade(p + i + 1), b4 = lade(p + i + 4),
                      b6 = lade(p + i + 6);
        // Candidates: "c..." with a quote at +4, "u...." with a quote at +6 (any case), and
        // \u00 followed by 4 to 7 (the escapes of ASCII letters; \u001b and the like are not).
        const bytes16 kandidat =
            ((b0 == '"') & (((b1 == 'c') & (b4 == '"')) | (((b1 | 0x20) == 'u') & (b6 == '"')))) |
            ((b0 == '\\') & (b1 == 'u') & ((b4 & 0xFC) == '4'));
        std::uint64_t haelften[2];
        std::memcpy(haelften, &kandidat, sizeof haelften);
        for (std::size_t h = 0; h < 2; ++h)
            // Each candidate is a byte of ones; only those bytes are looked at.
            for (std::uint64_t m = haelften[h]; m;) {
                const int bit = std::countr_zero(m);
                spuren |= spurenAb(z, i + 8 * h + static_cast<std::size_t>(bit / 8));
                m &= ~(std::uint64_t{0xFF} << (bit & ~7));
            }
        if (spuren == alle) return spuren;
    }
    for (; i < n; ++i) spuren |= spurenAb(z, i);
    return spuren;
}

}  // namespace quendrel
