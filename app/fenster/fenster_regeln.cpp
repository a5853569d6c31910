#include "app/fenster/fenster_regeln.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quendrel {

namespace {

// X11 cannot make a window larger than this, whatever the monitor.
constexpr int groessteSeite = 32767;

int seite(double wunsch, int kleinste, int platz) {
    const int groesste = platz > 0 ? std::min(platz, groessteSeite) : groessteSeite;
    const int gerundet = static_cast<int>(std::min(std::ceil(wunsch), double{groessteSeite}));
    // The work area wins over the minimum: the window must fit on the monitor.
    return std::min(std::max(gerundet, kleinste), groesste);
}

}  // namespace

std::optional<Masse> fensterMasse(double breite, double hoehe, Masse platz) {
    const auto gueltig = [](double wert) { return std::isfinite(wert) && wert > 0; };
    if (!gueltig(breite) || !gueltig(hoehe)) return std::nullopt;
    return Masse{seite(breite, kleinsteMasse.breite, platz.breite),
                 seite(hoehe, kleinsteMasse.hoehe, platz.hoehe)};
}

Farbe farbeAus(std::uint32_t rgb) {
    const auto anteil = [rgb](int verschiebung) { return ((rgb >> verschiebung) & 0xff) / 255.0; };
    return Farbe{anteil(16), anteil(8), anteil(0)};
}

std::string cssFarbe(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xffffff));
    return text;
}

std::string anzeigeFehler(std::string_view x11, std::string_view wayland) {
    if (x11.empty() && wayland.empty()) {
        return "kein Bildschirm: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt";
    }
    std::string text = "kein Bildschirm: ";
    if (!wayland.empty()) text.append("Wayland-Anzeige \"").append(wayland).append("\"");
    if (!x11.empty() && !wayland.empty()) text += " und ";
    if (!x11.empty()) text.append("X11-Anzeige \"").append(x11).append("\"");
    text += (!x11.empty() && !wayland.empty()) ? " lassen sich nicht öffnen"
                                               : " lässt sich nicht öffnen";
    return text;
}

}  // namespace quendrel
