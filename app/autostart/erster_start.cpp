#include <filesystem>
#include <fstream>

#include "app/autostart/autostart.hpp"
#include "base/heim.hpp"
#include "base/json_text.hpp"
#include "base/zeit.hpp"

namespace quendrel {

namespace fs = std::filesystem;

namespace {

// Members in byte order of their names, as our JSON writer orders a map.
std::string markerText(Zeitpunkt jetzt) {
    std::string text = "{";
    schreibeSchluessel(text, "autostart");
    schreibeWahrheit(text, true);
    text += ',';
    schreibeSchluessel(text, "erster_start");
    schreibeText(text, rfc3339Lokal(jetzt));
    text += '}';
    return text;
}

void schreibeMarker(const fs::path& datei, const std::string& text) {
    std::ofstream aus(datei, std::ios::binary | std::ios::trunc);
    aus << text;
    aus.close();
    // Creation honours the umask; the marker is meant to be readable by everyone. Where the
    // system has no such bits (Windows), the write bit leaves the file not read-only.
    std::error_code ignoriert;
    fs::permissions(datei, fs::perms(0644), ignoriert);
}

}  // namespace

void ersterStart() {
    const fs::path ordner = heimOrdner() / ".quendrel";
    const fs::path datei = ordner / "app.json";

    // Anything of that name counts, a folder too; a status that cannot be read, for
    // whatever reason, makes this a first start.
    std::error_code fehler;
    if (fs::exists(datei, fehler)) {
        AutostartAuffrischen();
        return;
    }

    std::error_code ignoriert;
    if (fs::create_directories(ordner, ignoriert))
        fs::permissions(ordner, fs::perms(0755), ignoriert);
    SetzeAutostart(true);
    schreibeMarker(datei, markerText(jetzt()));
}

}  // namespace quendrel
