// The walk through std::filesystem, for platforms without the POSIX backend. Folder links
// below the root are recognised by their own status, so they are listed but never entered.
#include <algorithm>
#include <system_error>
#include <vector>

#include "base/pfad.hpp"
#include "ledger/ordner.hpp"

namespace quendrel {

namespace fs = std::filesystem;

namespace {

std::optional<dateiStand> standVon(const fs::path& p) {
    std::error_code fehler;
    if (!fs::is_regular_file(p, fehler)) return std::nullopt;
    const auto groesse = fs::file_size(p, fehler);
    if (fehler) return std::nullopt;
    const auto zeit = fs::last_write_time(p, fehler);
    if (fehler) return std::nullopt;
    // Whole seconds first, so that a far-off file time cannot overflow the conversion.
    using namespace std::chrono;
    const auto sek = file_clock::to_sys(floor<seconds>(zeit));
    const auto rest = duration_cast<nanoseconds>(zeit - floor<seconds>(zeit));
    return dateiStand{static_cast<std::int64_t>(groesse),
                      dateiZeit(sek.time_since_epoch().count(), rest.count())};
}

void besucheDatei(const fs::path& p, const dateiBesucher& besuche) {
    if (const auto stand = standVon(p)) besuche(pfadText(p), *stand);
}

void laufe(const fs::path& ordner, std::string_view endung, const dateiBesucher& besuche) {
    std::error_code fehler;
    std::vector<std::pair<std::string, fs::directory_entry>> eintraege;  // by name
    for (fs::directory_iterator it(ordner, fehler), ende; !fehler && it != ende;
         it.increment(fehler))
        eintraege.emplace_back(pfadText(it->path().filename()), *it);
    std::sort(eintraege.begin(), eintraege.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, e] : eintraege) {
        if (e.symlink_status(fehler).type() == fs::file_type::directory)
            laufe(e.path(), endung, besuche);
        else if (name.ends_with(endung))
            besucheDatei(e.path(), besuche);
    }
}

}  // namespace

std::optional<dateiStand> dateiStandVon(const std::string& pfad) {
    return standVon(pfadAus(pfad));
}

void durchlaufe(const fs::path& wurzel, std::string_view endung, const dateiBesucher& besuche) {
    std::error_code fehler;
    // The root itself may be a link; it is followed, the links below it are not.
    if (fs::status(wurzel, fehler).type() == fs::file_type::directory)
        laufe(wurzel, endung, besuche);
    else if (pfadText(wurzel).ends_with(endung))
        besucheDatei(wurzel, besuche);
}

}  // namespace quendrel
