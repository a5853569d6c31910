#include "ledger/vorfilter.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

#include "ledger/vorfilter_intern.hpp"

namespace quendrel {

namespace {

// Sixteen bytes at a time through the compiler's generic vectors (SSE2 on x86-64, NEON on
// ARM): nearly every block of a long line holds no candidate and is passed over whole.
typedef unsigned char bytes16 __attribute__((vector_size(16)));

// Byte k of a vector is byte k of its two 64-bit halves read in memory order.
static_assert(std::endian::native == std::endian::little);

typedef std::uint64_t halbe16 __attribute__((vector_size(16)));

inline bytes16 lade(const char* p) {
    bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The two 64-bit halves of a vector, taken from its register: a copy through memory would
// wait for the vector store to reach the cache before either half can be loaded.
inline std::uint64_t haelfte(bytes16 v, int h) {
    halbe16 w;
    std::memcpy(&w, &v, sizeof w);  // between registers
    return w[h];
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
        for (int h = 0; h < 2; ++h)
            // Each candidate is a byte of ones; only those bytes are looked at.
            for (std::uint64_t m = haelfte(kandidat, h); m;) {
                const int bit = std::countr_zero(m);
                spuren |= spurenAb(z, i + 8 * h + static_cast<std::size_t>(bit / 8));
                m &= ~(std::uint64_t{0xFF} << (bit & ~7));
            }
        if (spuren == alle) return spuren;
    }
    for (; i < n; ++i) spuren |= spurenAb(z, i);
    return spuren;
}

namespace vorfilter {

unsigned usageAb(std::string_view z, std::size_t s) {
    static constexpr char klein[] = "usage";
    std::size_t i = s + 1;
    bool genau = true;
    for (int k = 0; k < 5; ++k) {
        if (i >= z.size()) return 0;
        int c = static_cast<unsigned char>(z[i]);
        if (c == '\\') {
            // No other escape decodes to an ASCII letter.
            if (z.size() - i < 6 || z[i + 1] != 'u' || z[i + 2] != '0' || z[i + 3] != '0') return 0;
            const int hoch = hexWert(z[i + 4]), tief = hexWert(z[i + 5]);
            if (hoch < 0 || tief < 0) return 0;
            c = hoch * 16 + tief;
            i += 6;
            genau = false;
        } else {
            ++i;
        }
        // Only the two cases of the letter give it when 0x20 is set.
        if ((c | 0x20) != klein[k]) return 0;
        genau = genau && c == klein[k];
    }
    if (i >= z.size() || z[i] != '"') return 0;
    return genau ? spurUsage | spurUsageBeliebig : spurUsageBeliebig;
}

unsigned usageEinzeln(std::string_view z, std::size_t rest, unsigned spuren) {
    while (rest-- > 0)
        if (z[rest] == '"' && (spuren |= usageAb(z, rest)) & spurUsage) return spuren;
    return spuren;
}

}  // namespace vorfilter

namespace {

// A quote followed by u, U or a backslash, at each of the sixteen starts from `p`.
inline bytes16 usageKandidaten(const char* p) {
    const bytes16 b0 = lade(p), b1 = lade(p + 1);
    return (b0 == '"') & (((b1 | 0x20) == 'u') | (b1 == '\\'));
}

}  // namespace

unsigned vorfilter::usageSpuren16(std::string_view z) {
    // A key takes at least seven bytes, so none starts in the last six.
    if (z.size() < 7) return 0;
    std::size_t rest = z.size() - 6;  // the starts below this are still to be looked at
    unsigned spuren = 0;
    // The candidates among the sixteen starts from `von`, last first; true at an exact one.
    const auto pruefe = [&](std::size_t von, bytes16 kandidat) {
        for (int h = 1; h >= 0; --h)
            for (std::uint64_t m = haelfte(kandidat, h); m;) {
                const int bit = 63 - std::countl_zero(m);
                spuren |= vorfilter::usageAb(
                    z, von + 8 * static_cast<std::size_t>(h) + static_cast<std::size_t>(bit / 8));
                if (spuren & spurUsage) return true;
                m &= ~(std::uint64_t{0xFF} << (bit & ~7));
            }
        return false;
    };
    // Sixty-four starts at a time, from the end; a block's loads reach one byte past its last
    // start, which the six bytes held back cover.
    while (rest >= 64) {
        const char* p = z.data() + rest - 64;
        const bytes16 k0 = usageKandidaten(p), k1 = usageKandidaten(p + 16),
                      k2 = usageKandidaten(p + 32), k3 = usageKandidaten(p + 48);
        const bytes16 alle = k0 | k1 | k2 | k3;
        rest -= 64;
        if (!(haelfte(alle, 0) | haelfte(alle, 1))) continue;
        if (pruefe(rest + 48, k3) || pruefe(rest + 32, k2) || pruefe(rest + 16, k1) ||
            pruefe(rest, k0))
            return spuren;
    }
    return vorfilter::usageEinzeln(z, rest, spuren);
}

// Most of a first scan's lines hold no usage and are searched through whole, so the widest
// vectors the processor has are worth choosing at run time.
unsigned usageSpuren(std::string_view z) {
    return vorfilter::breiteVektoren() ? vorfilter::usageSpuren32(z) : vorfilter::usageSpuren16(z);
}

}  // namespace quendrel
