// Where the store lives on Windows: the user's local application data.
#include "base/heim.hpp"
#include "base/pfad.hpp"
#include "base/umgebung.hpp"
#include "verlauf/verlauf.hpp"

namespace quendrel {

std::filesystem::path verlaufDatei() {
    const auto lokal = umgebungsWert("LOCALAPPDATA");
    const std::filesystem::path ordner =
        lokal && !lokal->empty() ? pfadAus(*lokal) : heimOrdner() / "AppData" / "Local";
    return ordner / "Quendrel" / "verlauf.sqlite";
}

}  // namespace quendrel
