// Walking a transcript folder: the folder itself first, then depth first, the entries of each
// folder in ascending byte order of their UTF-8 names; links to folders (symbolic links,
// junctions) below the root are not followed, while a root that is itself one is. Backends:
// ordner_linux.cpp (one stat per file, relative to an open folder), ordner_win.cpp
// (FindFirstFileExW) and ordner_std.cpp (std::filesystem, for other platforms). Called under the
// ledger's lock; a folder that does not exist or cannot be listed, or a file that cannot be
// examined, is simply left out.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/zeit.hpp"

namespace quendrel {

// Size and modification time of a regular file (a link to one counts as the file).
struct dateiStand {
    std::int64_t groesse = 0;
    Zeitpunkt geaendert;
};

using dateiBesucher = std::function<void(const std::string& pfad, const dateiStand& stand)>;

// Calls `besuche` in walk order for each regular file whose path ends in `endung` (compared
// exactly). Paths are UTF-8: `wurzel` and the names below it joined with the platform's
// separator.
void durchlaufe(const std::filesystem::path& wurzel, std::string_view endung,
                const dateiBesucher& besuche);

// Size and modification time of the one file `pfad` (UTF-8, as the walk spells it), examined
// as the walk examines a file it meets; nothing when it is gone or not a regular file.
std::optional<dateiStand> dateiStandVon(const std::string& pfad);

// A file time as seconds and nanoseconds since 1970, held to the range of Zeitpunkt: a file
// stamped in the year 3000 is the latest representable time, not an overflow.
inline Zeitpunkt dateiZeit(std::int64_t sekunden, std::int64_t nanos) {
    using std::chrono::nanoseconds;
    constexpr std::int64_t grenze = INT64_MAX / 1'000'000'000 - 1;
    if (sekunden > grenze) return Zeitpunkt::max();
    if (sekunden < -grenze) return nullZeit;
    return Zeitpunkt{nanoseconds{sekunden * 1'000'000'000 + nanos}};
}

}  // namespace quendrel
