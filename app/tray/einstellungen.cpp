#include "app/tray/einstellungen.hpp"

#include <fstream>
#include <system_error>

#include <simdjson.h>

#include "base/datei.hpp"
#include "base/heim.hpp"
#include "base/json_lesen.hpp"
#include "base/json_text.hpp"

namespace quendrel {

namespace fs = std::filesystem;

fs::path einstellungsDatei() {
    return heimOrdner() / ".quendrel" / "einstellungen.json";
}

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
    // A regular file only: a named pipe in its place would hold the start-up for ever. Ours is
    // a few bytes; anything longer is not one we wrote.
    const auto text = leseGanz(datei, 64 << 10);
    if (!text) return {};
    return leseEinstellungenAus(*text);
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

}  // namespace quendrel
