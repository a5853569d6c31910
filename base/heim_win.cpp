#include "base/heim.hpp"
#include "base/pfad.hpp"
#include "base/umgebung.hpp"

namespace quendrel {

// Read as UTF-16 (umgebungsWert), so that a profile such as C:\Users\Jürgen survives on a
// system whose ANSI code page lacks one of its letters.
std::filesystem::path heimOrdner() {
    const auto profil = umgebungsWert("USERPROFILE");
    if (!profil || profil->empty()) return {};
    return pfadAus(*profil);
}

std::string heimPfadText(const std::filesystem::path& pfad) {
    return pfadTextMit(pfad, heimOrdner(), "%USERPROFILE%");
}

}  // namespace quendrel
