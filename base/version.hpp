// The program's version: reported to the page and greeted to the display with.
#pragma once

#include <string_view>

namespace quendrel {

inline constexpr std::string_view programmVersion = "1.1.0";

}  // namespace quendrel
