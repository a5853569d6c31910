#include "limits/programm.hpp"

#include <algorithm>
#include <functional>

#include "base/pfad.hpp"

namespace quendrel {

namespace fs = std::filesystem;

namespace {

void sammle(const fs::path& ordner, const std::string_view* teil, const std::string_view* ende,
            std::vector<std::string>& treffer) {
    if (teil == ende) {
        std::error_code fehler;
        if (fs::exists(fs::symlink_status(ordner, fehler))) treffer.push_back(pfadText(ordner));
        return;
    }
    if (*teil != "*") {
        sammle(ordner / pfadAus(*teil), teil + 1, ende, treffer);
        return;
    }
    // A folder that cannot be listed (missing, no folder, no access) simply has no matches.
    std::error_code fehler;
    for (fs::directory_iterator it(ordner, fehler), aus; !fehler && it != aus; it.increment(fehler))
        sammle(it->path(), teil + 1, ende, treffer);
}

}  // namespace

std::vector<std::string> musterTreffer(const fs::path& basis,
                                       const std::vector<std::string_view>& teile) {
    std::vector<std::string> treffer;
    if (!basis.is_absolute()) return treffer;
    sammle(basis, teile.data(), teile.data() + teile.size(), treffer);
    std::sort(treffer.begin(), treffer.end(), std::greater<>());
    return treffer;
}

std::string ersterKandidat(const std::vector<std::string>& kandidaten) {
    for (const auto& kandidat : kandidaten) {
        std::error_code fehler;
        const auto stand = fs::status(pfadAus(kandidat), fehler);
        if (!fehler && fs::exists(stand) && !fs::is_directory(stand)) return kandidat;
    }
    return {};
}

std::string musterText(std::string_view basis, const std::vector<std::string_view>& teile) {
    std::string text(basis);
    bool stern = false;
    for (const std::string_view teil : teile) {
        if (teil == "*" && stern) continue;
        stern = teil == "*";
        text += static_cast<char>(fs::path::preferred_separator);
        text += stern ? std::string_view("…") : teil;
    }
    return text;
}

std::string ClaudeProgramm() {
    return ersterKandidat(claudeKandidaten());
}

}  // namespace quendrel
