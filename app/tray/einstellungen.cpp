#include "app/tray/einstellungen.hpp"

#include <fstream>
#include <optional>
#include <system_error>

#include <simdjson.h>

#include "base/datei.hpp"
#include "base/json_lesen.hpp"
#include "base/json_text.hpp"

namespace quendrel {

namespace fs = std::filesystem;

namespace {

// The whole file, or none when it cannot be read. A regular file only: a named pipe in its
// place would hold the start-up for ever. Ours is a few bytes; anything longer is not one we
// wrote.
std::optional<std::string> leseText(const fs::path& datei) {
    return leseGanz(datei, 64 << 10);
}

}  // namespace

std::string alsJson(const Einstellungen& e) {
    std::string text = "{";
    schreibeSchluessel(text, "warnungen");
    schreibeWahrheit(text, e.Warnungen);
    return text += '}';
}

Einstellungen leseEinstellungenAus(std::string_view json) {
    Einstellungen e;
    simdjson::dom::parser parser;
    simdjson::dom::object objekt;
    if (parser.parse(json.data(), json.size()).get_object().get(objekt)) return {};
    if (const auto warnungen = mitglied(objekt, "warnungen")) {
        // A member of the wrong type spoils the whole value, as everywhere we read JSON.
        if (warnungen->get_bool().get(e.Warnungen)) return {};
    }
    return e;
}

Einstellungen leseEinstellungen(const fs::path& datei) {
    const auto text = leseText(datei);
    return text ? leseEinstellungenAus(*text) : Einstellungen{};
}

bool schreibeEinstellungen(const fs::path& datei, const Einstellungen& e) {
    std::error_code fehler;
    fs::create_directories(datei.parent_path(), fehler);
    fs::path neu = datei;
    neu += ".neu";
    {
        std::ofstream aus(neu, std::ios::binary | std::ios::trunc);
        aus << alsJson(e);
        aus.close();
        if (!aus) {
            fs::remove(neu, fehler);
            return false;
        }
    }
    // Readable by everyone, as the marker beside it; the umask would decide otherwise.
    fs::permissions(neu, fs::perms(0644), fehler);
    fs::rename(neu, datei, fehler);
    if (!fehler) return true;
    std::error_code ignoriert;
    fs::remove(neu, ignoriert);
    return false;
}

void ziehEinstellungenUm(const fs::path& alt, const fs::path& neu) {
    if (alt.empty() || alt == neu) return;
    std::error_code fehler;
    // Only a new place known to be free: where it cannot even be looked at, nothing moves.
    if (fs::symlink_status(neu, fehler).type() != fs::file_type::not_found) return;
    const auto text = leseText(alt);
    if (!text) return;
    // Written anew rather than renamed: the two places may lie on different file systems, and
    // the new file gets the same form and rights as every later write.
    if (schreibeEinstellungen(neu, leseEinstellungenAus(*text))) fs::remove(alt, fehler);
}

}  // namespace quendrel
