// The backward usage search in AVX2's thirty-two-byte vectors, for the processors that have
// them; the choice is made at run time, so one program runs on every x86-64 processor.
#include <immintrin.h>

#include <cstdint>

#include "ledger/vorfilter.hpp"
#include "ledger/vorfilter_intern.hpp"

namespace quendrel::vorfilter {

namespace {

// One bit per start among the thirty-two from `p`: a quote followed by u, U or a backslash.
__attribute__((target("avx2"))) std::uint32_t kandidaten32(const char* p) {
    const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    const __m256i u =
        _mm256_cmpeq_epi8(_mm256_or_si256(b1, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('u'));
    const __m256i rueckstrich = _mm256_cmpeq_epi8(b1, _mm256_set1_epi8('\\'));
    const __m256i kandidat = _mm256_and_si256(_mm256_cmpeq_epi8(b0, _mm256_set1_epi8('"')),
                                              _mm256_or_si256(u, rueckstrich));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(kandidat));
}

}  // namespace

bool breiteVektoren() {
    static const bool da = __builtin_cpu_supports("avx2");
    return da;
}

__attribute__((target("avx2"))) unsigned usageSpuren32(std::string_view z) {
    // A key takes at least seven bytes, so none starts in the last six.
    if (z.size() < 7) return 0;
    std::size_t rest = z.size() - 6;  // the starts below this are still to be looked at
    unsigned spuren = 0;
    // Sixty-four starts at a time, from the end, one bit each; a block's loads reach one byte
    // past its last start, which the six bytes held back cover.
    while (rest >= 64) {
        rest -= 64;
        const char* p = z.data() + rest;
        std::uint64_t m = kandidaten32(p) | std::uint64_t{kandidaten32(p + 32)} << 32;
        while (m) {
            const int bit = 63 - __builtin_clzll(m);
            spuren |= usageAb(z, rest + static_cast<std::size_t>(bit));
            if (spuren & spurUsage) return spuren;
            m &= ~(std::uint64_t{1} << bit);
        }
    }
    return usageEinzeln(z, rest, spuren);
}

}  // namespace quendrel::vorfilter
