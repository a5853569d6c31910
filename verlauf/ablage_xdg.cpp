// Where the store lives on Linux: the XDG data folder.
#include "base/heim.hpp"
#include "base/pfad.hpp"
#include "base/umgebung.hpp"
#include "verlauf/verlauf.hpp"

namespace quendrel {

std::filesystem::path verlaufDatei() {
    // A relative XDG_DATA_HOME is invalid and therefore ignored.
    const auto daten = umgebungsWert("XDG_DATA_HOME");
    const std::filesystem::path ordner = daten && !daten->empty() && daten->front() == '/'
                                             ? pfadAus(*daten)
                                             : heimOrdner() / ".local" / "share";
    return ordner / "quendrel" / "verlauf.sqlite";
}

}  // namespace quendrel
