// The tray icon's picture on platforms that draw it themselves (Windows): the higher limit's
// figure in dark or light digits on a rounded square in its level's colour, or the program's
// own mark (its disc with the chart line) while no limit is known. A rim in a darker shade of
// the fill keeps the square apart from a light taskbar; the bright fill stands out on a dark
// one. Digits sit on whole pixels, so they stay sharp at every size. Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/tray/tray.hpp"

namespace quendrel {

// Square, row by row from the top, each pixel 0xAARRGGBB with straight (not premultiplied)
// alpha.
struct TrayRaster {
    int groesse = 0;
    std::vector<std::uint32_t> punkte;
    std::uint32_t punkt(int x, int y) const {
        return punkte[static_cast<std::size_t>(y) * static_cast<std::size_t>(groesse) +
                      static_cast<std::size_t>(x)];
    }
    bool operator==(const TrayRaster&) const = default;
};

// The picture `groesse` pixels square (from 8 to 256; outside that, clamped). `prozent` is
// shown from 0 to 999, clamped; none, or the level `Unbekannt`, shows the program's mark.
TrayRaster trayRaster(std::optional<long long> prozent, TrayStufe stufe, int groesse);

// The colours it uses (0xRRGGBB), for those who check it: the level's fill, its rim, and the
// digits' colour, whichever of dark and light stands out more from the fill.
std::uint32_t stufenFarbe(TrayStufe stufe);
std::uint32_t randFarbe(TrayStufe stufe);
std::uint32_t ziffernFarbe(TrayStufe stufe);

// How far two colours (0xRRGGBB) stand apart by the usual contrast ratio: 1 to 21.
double kontrast(std::uint32_t a, std::uint32_t b);

}  // namespace quendrel
