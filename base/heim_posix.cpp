#include "base/heim.hpp"

#include "base/pfad.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace quendrel {

std::filesystem::path heimOrdner() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    long groesse = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> puffer(groesse > 0 ? static_cast<std::size_t>(groesse) : 16384);
    passwd eintrag{};
    passwd* ergebnis = nullptr;
    if (getpwuid_r(getuid(), &eintrag, puffer.data(), puffer.size(), &ergebnis) != 0 || !ergebnis ||
        !ergebnis->pw_dir)
        return {};
    return ergebnis->pw_dir;
}

std::filesystem::path xdgKonfigOrdner() {
    const char* konfig = std::getenv("XDG_CONFIG_HOME");
    if (konfig && std::filesystem::path(konfig).is_absolute()) return konfig;
    return heimOrdner() / ".config";
}

std::string heimPfadText(const std::filesystem::path& pfad) {
    return pfadTextMit(pfad, heimOrdner(), "~");
}

}  // namespace quendrel
