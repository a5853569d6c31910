// Where the tool lands on Linux: on the search path, or in one of the two folders its own
// installers use below the home folder.
#include "base/heim.hpp"
#include "limits/programm.hpp"
#include "limits/prozess.hpp"

namespace quendrel {

std::vector<std::string> claudeKandidaten() {
    std::vector<std::string> kandidaten;
    if (auto gefunden = sucheImSuchpfad("claude")) kandidaten.push_back(std::move(*gefunden));
    const std::string heim = heimOrdner().string();
    if (heim.starts_with('/')) {
        kandidaten.push_back(heim + "/.local/bin/claude");
        kandidaten.push_back(heim + "/.claude/local/claude");
    }
    return kandidaten;
}

}  // namespace quendrel
