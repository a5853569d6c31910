#include "limits/programm.hpp"

#include <filesystem>

namespace quendrel {

std::string ersterKandidat(const std::vector<std::string>& kandidaten) {
    for (const auto& kandidat : kandidaten) {
        std::error_code fehler;
        const auto stand = std::filesystem::status(kandidat, fehler);
        if (!fehler && std::filesystem::exists(stand) && !std::filesystem::is_directory(stand))
            return kandidat;
    }
    return {};
}

std::string ClaudeProgramm() {
    return ersterKandidat(claudeKandidaten());
}

}  // namespace quendrel
