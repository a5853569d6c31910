// Command-line switches: a switch counts when an argument after the program's own name
// equals it exactly, wherever it stands and however often.
#pragma once

#include <string_view>

namespace quendrel {

inline bool hatSchalter(int argc, char** argv, std::string_view schalter) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] == schalter) return true;
    return false;
}

}  // namespace quendrel
