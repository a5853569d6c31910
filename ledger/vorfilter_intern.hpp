// The pre-filter's parts that its vector widths share. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace quendrel::vorfilter {

// The usage spurs of a key whose opening quote is at `s`.
unsigned usageAb(std::string_view zeile, std::size_t s);

// The usage spurs of the starts below `rest`, one by one from the last, added to `spuren`;
// stops at an exact key. For the starts left over by the vector loops.
unsigned usageEinzeln(std::string_view zeile, std::size_t rest, unsigned spuren);

// usageSpuren in sixteen-byte vectors, which every processor we build for has.
unsigned usageSpuren16(std::string_view zeile);

// Whether this processor runs usageSpuren32 (x86-64 with AVX2).
bool breiteVektoren();

// usageSpuren in thirty-two-byte vectors; only where breiteVektoren().
unsigned usageSpuren32(std::string_view zeile);

}  // namespace quendrel::vorfilter
