#include <cstdio>

#include "base/konsole.hpp"

namespace quendrel {

bool schreibe(Kanal kanal, std::string_view text) {
    std::FILE* strom = kanal == Kanal::Ausgabe ? stdout : stderr;
    const bool ganz = std::fwrite(text.data(), 1, text.size(), strom) == text.size();
    return std::fflush(strom) == 0 && ganz && !std::ferror(strom);
}

void zeigeAntwort(std::string_view text) {
    schreibe(Kanal::Ausgabe, text);
    std::fflush(stdout);
}

}  // namespace quendrel
