// Comparing window pictures: where two differ, whether they agree in a rectangle, and which
// colours one holds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>

#include "x11_blick.hpp"

namespace quendrel::test {

// The smallest rectangle holding every pixel in which `a` and `b` differ, over the area both
// cover; none when they agree.
inline std::optional<Rechteck> unterschied(const Bild& a, const Bild& b) {
    const int breite = std::min(a.breite, b.breite), hoehe = std::min(a.hoehe, b.hoehe);
    int links = breite, oben = hoehe, rechts = -1, unten = -1;
    for (int y = 0; y < hoehe; ++y) {
        for (int x = 0; x < breite; ++x) {
            if (a.an(x, y) == b.an(x, y)) continue;
            links = std::min(links, x);
            rechts = std::max(rechts, x);
            oben = std::min(oben, y);
            unten = std::max(unten, y);
        }
    }
    if (rechts < 0) return std::nullopt;
    return Rechteck{links, oben, rechts - links + 1, unten - oben + 1};
}

inline bool gleichIn(const Bild& a, const Bild& b, const Rechteck& r) {
    const auto enthaelt = [&](const Bild& bild) {
        return r.x >= 0 && r.y >= 0 && r.x + r.breite <= bild.breite && r.y + r.hoehe <= bild.hoehe;
    };
    if (!enthaelt(a) || !enthaelt(b)) return false;
    for (int y = r.y; y < r.y + r.hoehe; ++y) {
        for (int x = r.x; x < r.x + r.breite; ++x) {
            if (a.an(x, y) != b.an(x, y)) return false;
        }
    }
    return true;
}

inline std::set<std::uint32_t> farben(const Bild& bild) {
    return {bild.pixel.begin(), bild.pixel.end()};
}

}  // namespace quendrel::test
