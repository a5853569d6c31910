// Autostart on Linux desktops: an XDG autostart entry, which session managers start at
// sign-in. It plays the part the Run key plays on Windows.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/autostart/autostart.hpp"
#include "app/autostart/autostart_eintrag.hpp"
#include "base/heim.hpp"

namespace quendrel {

namespace fs = std::filesystem;

namespace {

fs::path eintragPfad() {
    return xdgKonfigOrdner() / "autostart" / "quendrel.desktop";
}

std::string fehlerText(const std::string& was, const fs::path& pfad, const std::error_code& f) {
    return was + " " + pfad.string() + ": " + f.message();
}

// Writes beside the entry and renames, so a reader never sees half an entry.
std::optional<std::string> schreibeEintrag(const fs::path& pfad, const std::string& text) {
    std::error_code fehler;
    fs::create_directories(pfad.parent_path(), fehler);
    if (fehler) return fehlerText("Ordner nicht anlegbar:", pfad.parent_path(), fehler);
    const fs::path neu = pfad.string() + ".neu";
    {
        std::ofstream aus(neu, std::ios::binary | std::ios::trunc);
        aus << text;
        aus.close();
        if (!aus) {
            fs::remove(neu, fehler);  // half an entry helps nobody
            return "Eintrag nicht schreibbar: " + neu.string();
        }
    }
    fs::rename(neu, pfad, fehler);
    if (fehler) {
        fs::remove(neu, fehler);
        return fehlerText("Eintrag nicht ersetzbar:", pfad, fehler);
    }
    return std::nullopt;
}

std::optional<std::string> entferneEintrag(const fs::path& pfad) {
    std::error_code fehler;
    const auto status = fs::symlink_status(pfad, fehler);
    if (!fs::exists(status)) return "Kein Autostart-Eintrag: " + pfad.string();
    if (fs::is_directory(status)) return "Autostart-Eintrag ist ein Ordner: " + pfad.string();
    fs::remove(pfad, fehler);
    if (fehler) return fehlerText("Eintrag nicht entfernbar:", pfad, fehler);
    return std::nullopt;
}

}  // namespace

bool AutostartAktiv() {
    const fs::path pfad = eintragPfad();
    std::error_code fehler;
    if (!fs::is_regular_file(pfad, fehler)) return false;
    std::ifstream ein(pfad, std::ios::binary);
    if (!ein) return false;
    std::ostringstream text;
    text << ein.rdbuf();
    return !eintragVersteckt(text.str());
}

// The entry names the program on its Exec line; one that names another is written anew.
void AutostartAuffrischen() {
    if (!AutostartAktiv()) return;
    std::error_code fehler;
    const fs::path programm = fs::read_symlink("/proc/self/exe", fehler);
    if (fehler) return;
    std::ifstream ein(eintragPfad(), std::ios::binary);
    std::ostringstream text;
    text << ein.rdbuf();
    const std::string zeile = "\nExec=" + execZeile(programm.string()) + "\n";
    if (("\n" + text.str() + "\n").find(zeile) == std::string::npos) SetzeAutostart(true);
}

std::optional<std::string> SetzeAutostart(bool an) {
    const fs::path pfad = eintragPfad();
    if (!an) return entferneEintrag(pfad);
    std::error_code fehler;
    const fs::path programm = fs::read_symlink("/proc/self/exe", fehler);
    if (fehler) return fehlerText("Programmpfad unbekannt:", "/proc/self/exe", fehler);
    return schreibeEintrag(pfad, autostartEintrag(programm.string()));
}

}  // namespace quendrel
