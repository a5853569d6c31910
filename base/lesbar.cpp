#include "base/lesbar.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace quendrel {

namespace {

// Upper bound of the magnitude (0: none), divisor, decimals, unit.
struct Zahlform {
    std::uint64_t grenze;
    std::uint64_t teiler;
    int stellen;
    std::string_view einheit;
};

constexpr std::array<Zahlform, 9> zahlformen{{
    {1'000, 1, 0, ""},
    {10'000, 1'000, 2, " Tsd"},
    {100'000, 1'000, 1, " Tsd"},
    {1'000'000, 1'000, 0, " Tsd"},
    {10'000'000, 1'000'000, 2, " Mio"},
    {100'000'000, 1'000'000, 1, " Mio"},
    {1'000'000'000, 1'000'000, 0, " Mio"},
    {10'000'000'000, 1'000'000'000, 2, " Mrd"},
    {0, 1'000'000'000, 1, " Mrd"},
}};

constexpr std::uint64_t zehnHoch(int n) {
    std::uint64_t z = 1;
    while (n-- > 0) z *= 10;
    return z;
}

}  // namespace

std::string zahl(std::int64_t v) {
    // The magnitude as unsigned, so that the most negative value has one too.
    const std::uint64_t a =
        v < 0 ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
    const Zahlform& form =
        *std::find_if(zahlformen.begin(), zahlformen.end(),
                      [a](const Zahlform& f) { return f.grenze == 0 || a < f.grenze; });
    // Every divisor is a multiple of 10^decimals, so the rounding stays in whole numbers.
    const std::uint64_t einheit = form.teiler / zehnHoch(form.stellen);
    std::uint64_t n = a / einheit;
    if (a % einheit >= einheit - a % einheit) ++n;
    const std::uint64_t skala = zehnHoch(form.stellen);
    std::string text = v < 0 ? "-" : "";
    text += std::to_string(n / skala);
    if (form.stellen > 0) {
        const std::string nachkomma = std::to_string(n % skala);
        text += ',' + std::string(static_cast<std::size_t>(form.stellen) - nachkomma.size(), '0') +
                nachkomma;
    }
    return text += form.einheit;
}

std::string rest(std::int64_t min) {
    if (min >= 1440)
        return "Reset in " + std::to_string(min / 1440) + " T " + std::to_string(min % 1440 / 60) +
               " Std";
    if (min >= 60)
        return "Reset in " + std::to_string(min / 60) + " Std " + std::to_string(min % 60) + " Min";
    return "Reset in " + std::to_string(std::max<std::int64_t>(min, 1)) + " Min";
}

}  // namespace quendrel
