#include "base/datei.hpp"

#include "base/pfad.hpp"

namespace quendrel {

std::optional<std::string> leseGanz(const std::filesystem::path& pfad, std::size_t grenze) {
    lesbareDatei datei(pfadText(pfad));
    if (!datei.offen()) return std::nullopt;
    std::string text;
    // One byte beyond the limit tells a file that is too long from one that just fits.
    char block[4096];
    for (;;) {
        const std::size_t n = datei.lies(block, sizeof block);
        text.append(block, n);
        if (text.size() > grenze) return std::nullopt;
        if (n < sizeof block) return text;
    }
}

}  // namespace quendrel
