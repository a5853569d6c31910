#include "app/tray/tray_symbol.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace quendrel {

namespace {

constexpr std::uint32_t dunkel = 0x111113;  // the page's background
constexpr std::uint32_t hell = 0xffffff;
// The program's icon: its disc runs from the first colour at the top to the second, with the
// chart line across it.
constexpr std::uint32_t scheibeOben = 0xf4b183;
constexpr std::uint32_t scheibeUnten = 0xe8875b;
constexpr std::uint32_t linie = 0x2a1a12;

// Digits three cells wide and five high, one row per entry, the leftmost cell the highest bit.
constexpr std::array<std::array<std::uint8_t, 5>, 10> ziffern{{
    {7, 5, 5, 5, 7},  // 0
    {2, 6, 2, 2, 7},  // 1
    {7, 1, 7, 4, 7},  // 2
    {7, 1, 7, 1, 7},  // 3
    {5, 5, 7, 1, 1},  // 4
    {7, 4, 7, 1, 7},  // 5
    {7, 4, 7, 5, 7},  // 6
    {7, 1, 1, 2, 2},  // 7
    {7, 5, 7, 5, 7},  // 8
    {7, 5, 7, 1, 7},  // 9
}};

constexpr int abtastung = 4;  // samples per pixel side for the soft edges

struct Farbe {
    double r = 0, g = 0, b = 0;
};

Farbe farbe(std::uint32_t rgb) {
    return {static_cast<double>((rgb >> 16) & 0xff), static_cast<double>((rgb >> 8) & 0xff),
            static_cast<double>(rgb & 0xff)};
}

Farbe mische(Farbe a, Farbe b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

std::uint32_t dunkler(std::uint32_t rgb) {
    const auto kanal = [rgb](int verschiebung) {
        return ((rgb >> verschiebung & 0xff) * 55 / 100) << verschiebung;
    };
    return kanal(16) | kanal(8) | kanal(0);
}

double leuchtdichte(std::uint32_t rgb) {
    const auto linear = [](std::uint32_t wert) {
        const double c = static_cast<double>(wert & 0xff) / 255;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb >> 16) + 0.7152 * linear(rgb >> 8) + 0.0722 * linear(rgb);
}

// A point of the picture, in pixels from its top left corner; what covers it, if anything.
using Maler = std::optional<Farbe> (*)(double x, double y, double n, TrayStufe stufe);

// A square with rounded corners that fills the picture, inset by `einzug` pixels.
bool imQuadrat(double x, double y, double n, double einzug) {
    const double radius = n / 4 - einzug;
    const double cx = std::clamp(x, einzug + radius, n - einzug - radius);
    const double cy = std::clamp(y, einzug + radius, n - einzug - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

double randBreite(double n) {
    return std::max(1.0, std::floor(n / 16));
}

std::optional<Farbe> quadrat(double x, double y, double n, TrayStufe stufe) {
    if (!imQuadrat(x, y, n, 0)) return std::nullopt;
    return farbe(imQuadrat(x, y, n, randBreite(n)) ? stufenFarbe(stufe) : randFarbe(stufe));
}

double abstandZurStrecke(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// The program's icon, drawn on 64 units: a disc of radius 30 with a rim, the chart line
// 6.5 units wide through four points.
std::optional<Farbe> marke(double x, double y, double n, TrayStufe) {
    const double u = 64 / n;
    const double ex = x * u, ey = y * u;
    const double r = std::hypot(ex - 32, ey - 32);
    if (r > 30) return std::nullopt;
    constexpr std::array<std::pair<double, double>, 4> punkte{
        {{20, 41}, {28, 32}, {35, 37}, {44, 24}}};
    for (std::size_t i = 0; i + 1 < punkte.size(); ++i)
        if (abstandZurStrecke(ex, ey, punkte[i].first, punkte[i].second, punkte[i + 1].first,
                              punkte[i + 1].second) <= 3.25)
            return farbe(linie);
    if (r > 30 - randBreite(n) * u) return farbe(dunkler(scheibeUnten));
    return mische(farbe(scheibeOben), farbe(scheibeUnten), ey / 64);
}

std::uint32_t alsPunkt(Farbe summe, int gedeckt) {
    if (gedeckt == 0) return 0;
    const auto kanal = [gedeckt](double wert) {
        return static_cast<std::uint32_t>(std::lround(wert / gedeckt));
    };
    const auto alpha = static_cast<std::uint32_t>((gedeckt * 255 + abtastung * abtastung / 2) /
                                                  (abtastung * abtastung));
    return alpha << 24 | kanal(summe.r) << 16 | kanal(summe.g) << 8 | kanal(summe.b);
}

// Each pixel is the mean of a few samples inside it, so round edges come out soft.
void male(TrayRaster& bild, Maler maler, TrayStufe stufe) {
    const int n = bild.groesse;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            Farbe summe;
            int gedeckt = 0;
            for (int j = 0; j < abtastung; ++j)
                for (int i = 0; i < abtastung; ++i) {
                    const auto f =
                        maler(x + (i + 0.5) / abtastung, y + (j + 0.5) / abtastung, n, stufe);
                    if (!f) continue;
                    summe = {summe.r + f->r, summe.g + f->g, summe.b + f->b};
                    ++gedeckt;
                }
            bild.punkte[static_cast<std::size_t>(y * n + x)] = alsPunkt(summe, gedeckt);
        }
}

// The figure in whole pixel cells, centred: at most two thirds of the height, and as wide as
// the space inside the rim allows, never wider than high.
void schreibe(TrayRaster& bild, long long prozent, std::uint32_t rgb) {
    const std::string text = std::to_string(std::clamp(prozent, 0LL, 999LL));
    const int n = bild.groesse;
    const int stellen = static_cast<int>(text.size());
    const int innen = n - 2 * static_cast<int>(randBreite(n));
    const int hoch = std::max(1, n * 2 / 3 / 5);
    const int breit = std::max(1, std::min(hoch, innen / (4 * stellen - 1)));
    const int x0 = (n - (4 * stellen - 1) * breit) / 2;
    const int y0 = (n - 5 * hoch) / 2;
    for (int s = 0; s < stellen; ++s) {
        const auto& ziffer = ziffern[static_cast<std::size_t>(text[s] - '0')];
        for (int zeile = 0; zeile < 5; ++zeile)
            for (int spalte = 0; spalte < 3; ++spalte) {
                if (!(ziffer[zeile] >> (2 - spalte) & 1)) continue;
                for (int y = 0; y < hoch; ++y)
                    for (int x = 0; x < breit; ++x) {
                        const int px = x0 + (s * 4 + spalte) * breit + x;
                        const int py = y0 + zeile * hoch + y;
                        bild.punkte[static_cast<std::size_t>(py * n + px)] = 0xff000000 | rgb;
                    }
            }
    }
}

}  // namespace

std::uint32_t stufenFarbe(TrayStufe stufe) {
    // The page's scale, at each stop.
    switch (stufe) {
        case TrayStufe::Gruen:
            return 0x22c55e;
        case TrayStufe::Hellgruen:
            return 0x84cc16;
        case TrayStufe::Gelb:
            return 0xfacc15;
        case TrayStufe::Orange:
            return 0xf97316;
        case TrayStufe::Rot:
            return 0xef4444;
        case TrayStufe::Unbekannt:
            break;
    }
    return scheibeUnten;
}

std::uint32_t randFarbe(TrayStufe stufe) {
    return dunkler(stufenFarbe(stufe));
}

std::uint32_t ziffernFarbe(TrayStufe stufe) {
    const std::uint32_t grund = stufenFarbe(stufe);
    return kontrast(dunkel, grund) >= kontrast(hell, grund) ? dunkel : hell;
}

double kontrast(std::uint32_t a, std::uint32_t b) {
    const double la = leuchtdichte(a), lb = leuchtdichte(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TrayRaster trayRaster(std::optional<long long> prozent, TrayStufe stufe, int groesse) {
    TrayRaster bild;
    bild.groesse = std::clamp(groesse, 8, 256);
    bild.punkte.assign(static_cast<std::size_t>(bild.groesse * bild.groesse), 0);
    if (!prozent || stufe == TrayStufe::Unbekannt) {
        male(bild, marke, stufe);
        return bild;
    }
    male(bild, quadrat, stufe);
    schreibe(bild, *prozent, ziffernFarbe(stufe));
    return bild;
}

}  // namespace quendrel
