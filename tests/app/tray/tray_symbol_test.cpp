#include "app/tray/tray_symbol.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace quendrel {
namespace {

// One character per pixel: '.' clear, '#' the digits, 'o' the fill, 'r' the rim, 'l' the
// mark's line, '+' anything else (the soft edges and the mark's disc).
std::string alsText(const TrayRaster& r, TrayStufe stufe) {
    std::string text;
    for (int y = 0; y < r.groesse; ++y) {
        for (int x = 0; x < r.groesse; ++x) {
            const std::uint32_t p = r.punkt(x, y);
            const std::uint32_t rgb = p & 0xffffff;
            char c = '+';
            if (p >> 24 == 0)
                c = '.';
            else if (p >> 24 == 0xff && rgb == ziffernFarbe(stufe))
                c = '#';
            else if (p >> 24 == 0xff && rgb == stufenFarbe(stufe))
                c = 'o';
            else if (p >> 24 == 0xff && rgb == randFarbe(stufe))
                c = 'r';
            else if (p >> 24 == 0xff && rgb == 0x2a1a12)
                c = 'l';
            text += c;
        }
        text += '\n';
    }
    return text;
}

// The digits are whole pixel cells: two digits fill the width inside the rim and two thirds
// of the height; the rim frames the square, its corners soft.
TEST(TrayRaster, FigurBei16Pixeln) {
    EXPECT_EQ(alsText(trayRaster(85, TrayStufe::Orange, 16), TrayStufe::Orange),
              ".++rrrrrrrrrr++.\n"
              "++++oooooooo++++\n"
              "++oooooooooooo++\n"
              "r######oo######r\n"
              "r######oo######r\n"
              "r##oo##oo##oooor\n"
              "r##oo##oo##oooor\n"
              "r######oo######r\n"
              "r######oo######r\n"
              "r##oo##oooooo##r\n"
              "r##oo##oooooo##r\n"
              "r######oo######r\n"
              "r######oo######r\n"
              "++oooooooooooo++\n"
              "++++oooooooo++++\n"
              ".++rrrrrrrrrr++.\n");
    // Three digits take narrower cells.
    EXPECT_EQ(alsText(trayRaster(100, TrayStufe::Rot, 16), TrayStufe::Rot).substr(17 * 3, 17 * 2),
              "r+o#oo###o###o+r\n"
              "roo#oo###o###oor\n");
}

struct Rahmen {
    int links = 0, rechts = 0, oben = 0, unten = 0;  // free pixels on each side of the digits
    int anzahl = 0;
};

Rahmen ziffernRahmen(const TrayRaster& r, TrayStufe stufe) {
    Rahmen f{r.groesse, r.groesse, r.groesse, r.groesse, 0};
    const std::uint32_t ziffer = 0xff000000 | ziffernFarbe(stufe);
    for (int y = 0; y < r.groesse; ++y)
        for (int x = 0; x < r.groesse; ++x) {
            if (r.punkt(x, y) != ziffer) continue;
            ++f.anzahl;
            f.links = std::min(f.links, x);
            f.rechts = std::min(f.rechts, r.groesse - 1 - x);
            f.oben = std::min(f.oben, y);
            f.unten = std::min(f.unten, r.groesse - 1 - y);
        }
    return f;
}

TEST(TrayRaster, FigurPasstMittigInJedeGroesse) {
    for (const int n : {8, 16, 20, 24, 32, 40, 48, 64, 256}) {
        for (const long long p : {0LL, 7LL, 85LL, 100LL, 999LL}) {
            SCOPED_TRACE(std::to_string(n) + " px, " + std::to_string(p) + " %");
            const TrayRaster r = trayRaster(p, TrayStufe::Gelb, n);
            ASSERT_EQ(r.groesse, n);
            ASSERT_EQ(r.punkte.size(), static_cast<std::size_t>(n * n));
            const Rahmen f = ziffernRahmen(r, TrayStufe::Gelb);
            ASSERT_GT(f.anzahl, 0);
            EXPECT_LE(std::abs(f.links - f.rechts), 1);
            EXPECT_LE(std::abs(f.oben - f.unten), 1);
            // Large enough to read: at least half the height from 16 pixels on.
            if (n >= 16) {
                EXPECT_GE(n - f.oben - f.unten, n / 2);
            }
            // The corners stay clear (below 16 pixels they are only softer), the middle is
            // covered.
            if (n >= 16) {
                EXPECT_EQ(r.punkt(0, 0) >> 24, 0u);
                EXPECT_EQ(r.punkt(n - 1, n - 1) >> 24, 0u);
            }
            EXPECT_LT(r.punkt(0, 0) >> 24, 0xffu);
            EXPECT_EQ(r.punkt(n / 2, 0) >> 24, 0xffu);
        }
    }
}

TEST(TrayRaster, GrenzfaelleDerFigurUndDerGroesse) {
    const auto bild = [](std::optional<long long> p, TrayStufe s, int n) {
        return trayRaster(p, s, n);
    };
    EXPECT_EQ(bild(1500, TrayStufe::Rot, 16), bild(999, TrayStufe::Rot, 16));
    EXPECT_EQ(bild(-5, TrayStufe::Gruen, 16), bild(0, TrayStufe::Gruen, 16));
    EXPECT_NE(bild(84, TrayStufe::Orange, 16), bild(85, TrayStufe::Orange, 16));
    EXPECT_NE(bild(85, TrayStufe::Gelb, 16), bild(85, TrayStufe::Orange, 16));
    // Without a known limit the program's mark shows, whatever the figure.
    const TrayRaster marke = bild(std::nullopt, TrayStufe::Unbekannt, 16);
    EXPECT_EQ(bild(50, TrayStufe::Unbekannt, 16), marke);
    EXPECT_EQ(bild(std::nullopt, TrayStufe::Rot, 16), marke);
    EXPECT_EQ(ziffernRahmen(marke, TrayStufe::Unbekannt).anzahl, 0);
    EXPECT_EQ(marke.punkt(8, 8) >> 24, 0xffu);
    EXPECT_EQ(marke.punkt(0, 0) >> 24, 0u);
    EXPECT_EQ(bild(85, TrayStufe::Orange, 2).groesse, 8);
    EXPECT_EQ(bild(85, TrayStufe::Orange, 5000).groesse, 256);
}

// Taskbars are near white or near black; the square must stand out from both and its figure
// from the square.
TEST(TrayRaster, LesbarAufHellerUndDunklerTaskleiste) {
    constexpr std::uint32_t hellLeiste = 0xf3f3f3, dunkelLeiste = 0x202020;
    for (const TrayStufe s : {TrayStufe::Gruen, TrayStufe::Hellgruen, TrayStufe::Gelb,
                              TrayStufe::Orange, TrayStufe::Rot, TrayStufe::Unbekannt}) {
        SCOPED_TRACE(static_cast<int>(s));
        if (s != TrayStufe::Unbekannt) {
            EXPECT_GE(kontrast(ziffernFarbe(s), stufenFarbe(s)), 4.5);
        }
        for (const std::uint32_t leiste : {hellLeiste, dunkelLeiste})
            EXPECT_GE(std::max(kontrast(stufenFarbe(s), leiste), kontrast(randFarbe(s), leiste)),
                      3.0);
    }
    EXPECT_NEAR(kontrast(0x000000, 0xffffff), 21.0, 1e-9);
    EXPECT_NEAR(kontrast(0x777777, 0x777777), 1.0, 1e-9);
}

}  // namespace
}  // namespace quendrel
