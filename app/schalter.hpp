// Command-line switches: a switch counts when an argument after the program's own name
// equals it exactly, wherever it stands and however often.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/version.hpp"

namespace quendrel {

inline bool hatSchalter(int argc, char** argv, std::string_view schalter) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] == schalter) return true;
    return false;
}

inline constexpr std::string_view programmHilfe =
    "Aufruf: quendrel [--hintergrund] [--beenden]\n"
    "Verbrauchsanzeige für Claude Code: der Verbrauch von heute und der letzten sieben Tage\n"
    "und die beiden Limits, im Fenster und auf dem USB-Display.\n"
    "  --hintergrund  startet, ohne das Fenster zu zeigen\n"
    "  --beenden      beendet den laufenden Quendrel\n"
    "  --help         diese Hilfe\n"
    "  --version      die Version\n"
    "Im Terminal zeigt quendrel-status dasselbe als Text.\n";

// What "--help" or "--version" answers, whichever of the two stands first; none when neither
// is there. The program answers them and ends before anything else starts.
inline std::optional<std::string> sofortAntwort(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") return std::string(programmHilfe);
        if (argument == "--version") return "quendrel " + std::string(programmVersion) + '\n';
    }
    return std::nullopt;
}

}  // namespace quendrel
