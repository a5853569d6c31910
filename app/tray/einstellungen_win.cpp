// Where Windows keeps the choices: beside the first-start marker in the profile folder, where
// they have always been.
#include "app/tray/einstellungen.hpp"
#include "base/heim.hpp"

namespace quendrel {

std::filesystem::path einstellungsDatei() {
    return heimOrdner() / ".quendrel" / "einstellungen.json";
}

std::filesystem::path alteEinstellungsDatei() {
    return {};
}

}  // namespace quendrel
