#include "base/utf8.hpp"

#include <simdjson.h>

namespace quendrel {

bool gueltigesUtf8(std::string_view text) {
    return simdjson::validate_utf8(text.data(), text.size());
}

std::size_t utf8Laenge(std::string_view text, std::size_t i) {
    // The lead byte says how long the sequence would be; the validator says whether it is.
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) return 1;
    const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (n == 0 || n > text.size() - i) return 0;
    return simdjson::validate_utf8(text.data() + i, n) ? n : 0;
}

}  // namespace quendrel
