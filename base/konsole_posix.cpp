#include <cstdio>

#include "base/konsole.hpp"

namespace quendrel {

void schreibe(Kanal kanal, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), kanal == Kanal::Ausgabe ? stdout : stderr);
}

void zeigeAntwort(std::string_view text) {
    schreibe(Kanal::Ausgabe, text);
    std::fflush(stdout);
}

}  // namespace quendrel
