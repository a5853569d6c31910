#include "app/kern/zustand.hpp"

#include "base/json_text.hpp"

namespace quendrel {

std::optional<std::string> alsJson(const Zustand& z) {
    std::string aus = "{";
    if (!schreibeMitglieder(aus, z.zusammenfassung)) return std::nullopt;
    auto text = [&](std::string_view schluessel, std::string_view wert) {
        aus += ',';
        schreibeSchluessel(aus, schluessel);
        schreibeText(aus, wert);
    };
    auto wahr = [&](std::string_view schluessel, bool wert) {
        aus += ',';
        schreibeSchluessel(aus, schluessel);
        schreibeWahrheit(aus, wert);
    };
    wahr("displayVerbunden", z.DisplayVerbunden);
    text("anschluss", z.Anschluss);
    text("firmware", z.Firmware);
    wahr("claudeGefunden", z.ClaudeGefunden);
    aus += ",\"angemeldet\":";
    schreibeGanzzahl(aus, z.Angemeldet);
    text("abo", z.Abo);
    wahr("anmeldungLaeuft", z.AnmeldungLaeuft);
    wahr("autostart", z.Autostart);
    text("version", z.Version);
    text("system", z.System);
    aus += '}';
    return aus;
}

}  // namespace quendrel
