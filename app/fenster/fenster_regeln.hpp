// The window's pure rules: the fixed size it takes when the page asks for one, its background
// colour in the forms the toolkit wants, and what it says when it cannot open.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quendrel {

struct Masse {
    int breite = 0;
    int hoehe = 0;
    bool operator==(const Masse&) const = default;
};

// A page asking for less than this would leave the window unusable.
inline constexpr Masse kleinsteMasse{120, 120};

// The size for the page's request: whole pixels rounded up (so the content fits), at least
// `kleinsteMasse`, at most `platz` (the monitor's work area; a side of 0 or less sets no limit
// there). None when either side is not a finite number above 0.
std::optional<Masse> fensterMasse(double breite, double hoehe, Masse platz);

struct Farbe {
    double rot = 0;
    double gruen = 0;
    double blau = 0;
};

// 0xRRGGBB as fractions from 0 to 1.
Farbe farbeAus(std::uint32_t rgb);

// 0xRRGGBB as a CSS colour, "#rrggbb".
std::string cssFarbe(std::uint32_t rgb);

// The error text when no display can be opened, from the values of DISPLAY and
// WAYLAND_DISPLAY (empty when unset).
std::string anzeigeFehler(std::string_view x11, std::string_view wayland);

}  // namespace quendrel
