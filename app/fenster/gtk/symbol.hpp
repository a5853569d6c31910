// The program's icon as PNG bytes carried in the program, for a window whose icon theme does
// not have it (run from the build tree, before `make install`).
#pragma once

#include <string_view>

namespace quendrel {

std::string_view eingebettetesSymbol();

}  // namespace quendrel
