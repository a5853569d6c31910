// Where the tool lands on Windows: on the search path (claude.exe, or the claude.cmd of an
// npm install), in the two folders of its own installers below the home folder, in npm's
// global folder, and in the version folders of the desktop app under APPDATA and
// LOCALAPPDATA, newest first.
#include <algorithm>

#include "base/heim.hpp"
#include "base/pfad.hpp"
#include "base/umgebung.hpp"
#include "limits/programm.hpp"
#include "limits/prozess.hpp"

namespace quendrel {

namespace {

struct Muster {
    std::filesystem::path basis;  // relative when its variable is unset: left out
    std::string_view name;        // the base as the user would write it
    std::vector<std::string_view> teile;
};

std::vector<Muster> muster() {
    const auto heim = heimOrdner();
    const auto roaming = pfadAus(umgebungsWert("APPDATA").value_or(""));
    const auto lokal = pfadAus(umgebungsWert("LOCALAPPDATA").value_or(""));
    return {
        {heim, "%USERPROFILE%", {".local", "bin", "claude.exe"}},
        {heim, "%USERPROFILE%", {".claude", "local", "claude.exe"}},
        {roaming, "%APPDATA%", {"npm", "claude.cmd"}},
        {roaming, "%APPDATA%", {"Claude", "claude-code", "*", "claude.exe"}},
        {roaming, "%APPDATA%", {"Claude", "claude-code", "*", "*", "claude.exe"}},
        {lokal, "%LOCALAPPDATA%", {"AnthropicClaude", "*", "claude.exe"}},
    };
}

}  // namespace

std::vector<std::string> claudeKandidaten() {
    std::vector<std::string> kandidaten;
    if (auto gefunden = sucheImSuchpfad("claude")) kandidaten.push_back(std::move(*gefunden));
    for (const auto& [basis, name, teile] : muster())
        for (auto& treffer : musterTreffer(basis, teile)) kandidaten.push_back(std::move(treffer));
    return kandidaten;
}

std::vector<std::string> claudeSuchorte() {
    std::vector<std::string> orte{"PATH"};
    // The desktop app's one and two folder levels read the same: named once.
    for (const auto& [basis, name, teile] : muster()) {
        if (!basis.is_absolute()) continue;
        auto text = musterText(name, teile);
        if (std::find(orte.begin(), orte.end(), text) == orte.end())
            orte.push_back(std::move(text));
    }
    return orte;
}

}  // namespace quendrel
