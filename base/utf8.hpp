// UTF-8 validity, as simdjson's validator decides it: the one check that the JSON writer and
// the repair of refused transcript lines share. Overlong forms, surrogates and code points
// above U+10FFFF are not valid. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace quendrel {

bool gueltigesUtf8(std::string_view text);

// Length of the valid UTF-8 sequence that starts at byte `i` of `text`, or 0 when none
// starts there (a continuation byte, a bad lead byte, a sequence broken or cut short).
std::size_t utf8Laenge(std::string_view text, std::size_t i);

}  // namespace quendrel
