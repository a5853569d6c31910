// Where Linux keeps the choices: in the user's XDG configuration folder, as desktop users
// expect. Versions before kept them beside the first-start marker, which stays where it is.
#include "app/tray/einstellungen.hpp"
#include "base/heim.hpp"

namespace quendrel {

std::filesystem::path einstellungsDatei() {
    return xdgKonfigOrdner() / "quendrel" / "einstellungen.json";
}

std::filesystem::path alteEinstellungsDatei() {
    return heimOrdner() / ".quendrel" / "einstellungen.json";
}

}  // namespace quendrel
