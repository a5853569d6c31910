// Where the tool lands on Linux: on the search path, or in one of the two folders its own
// installers use below the home folder.
#include "base/heim.hpp"
#include "limits/programm.hpp"
#include "limits/prozess.hpp"

namespace quendrel {

namespace {

const std::vector<std::string_view> muster[] = {
    {".local", "bin", "claude"},
    {".claude", "local", "claude"},
};

}  // namespace

std::vector<std::string> claudeKandidaten() {
    std::vector<std::string> kandidaten;
    if (auto gefunden = sucheImSuchpfad("claude")) kandidaten.push_back(std::move(*gefunden));
    const auto heim = heimOrdner();
    for (const auto& teile : muster)
        for (auto& treffer : musterTreffer(heim, teile)) kandidaten.push_back(std::move(treffer));
    return kandidaten;
}

std::vector<std::string> claudeSuchorte() {
    std::vector<std::string> orte{"PATH"};
    if (heimOrdner().is_absolute())
        for (const auto& teile : muster) orte.push_back(musterText("~", teile));
    return orte;
}

}  // namespace quendrel
