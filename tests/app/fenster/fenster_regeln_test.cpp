#include "app/fenster/fenster_regeln.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quendrel {
namespace {

TEST(FensterMasseTest, RundetAufUndHaeltSichAnMindestmassUndArbeitsflaeche) {
    struct Fall {
        double breite, hoehe;
        Masse platz;
        Masse erwartet;
    };
    const Fall faelle[] = {
        {440, 640, {1280, 800}, {440, 640}},
        {440.2, 500.01, {1280, 800}, {441, 501}},  // content must fit: always up
        {440, 5000, {1280, 800}, {440, 800}},      // never taller than the work area
        {50, 3, {1280, 800}, {120, 120}},          // never unusably small
        {440, 640, {0, 0}, {440, 640}},            // unknown work area: no upper limit
        {1e12, 1e300, {0, 0}, {32767, 32767}},     // but X11's
        {440, 640, {100, 90}, {100, 90}},          // a tiny monitor beats the minimum
        {0.5, 1, {1280, 800}, {120, 120}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.breite << "x" << f.hoehe);
        const auto masse = fensterMasse(f.breite, f.hoehe, f.platz);
        ASSERT_TRUE(masse);
        EXPECT_EQ(masse->breite, f.erwartet.breite);
        EXPECT_EQ(masse->hoehe, f.erwartet.hoehe);
    }
}

TEST(FensterMasseTest, LaesstUnsinnigeWuenscheUnbeachtet) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& [breite, hoehe] :
         {std::pair{0.0, 640.0}, {440.0, -1.0}, {nan, 640.0}, {440.0, inf}, {-inf, 640.0}}) {
        EXPECT_FALSE(fensterMasse(breite, hoehe, {1280, 800})) << breite << "x" << hoehe;
    }
}

TEST(FensterFarbeTest, ZerlegtRgbInAnteileUndCss) {
    const Farbe f = farbeAus(0x111113);
    EXPECT_DOUBLE_EQ(f.rot, 17 / 255.0);
    EXPECT_DOUBLE_EQ(f.gruen, 17 / 255.0);
    EXPECT_DOUBLE_EQ(f.blau, 19 / 255.0);
    EXPECT_DOUBLE_EQ(farbeAus(0xff0000).rot, 1.0);
    EXPECT_EQ(cssFarbe(0x111113), "#111113");
    EXPECT_EQ(cssFarbe(0xabcdef), "#abcdef");
    EXPECT_EQ(cssFarbe(0xff0000ff), "#0000ff");  // bits above the colour are not part of it
}

TEST(AnzeigeFehlerTest, NenntWasVersuchtWurde) {
    EXPECT_EQ(anzeigeFehler("", ""),
              "kein Bildschirm: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt");
    EXPECT_EQ(anzeigeFehler(":7", ""),
              "kein Bildschirm: X11-Anzeige \":7\" lässt sich nicht öffnen");
    EXPECT_EQ(anzeigeFehler("", "wayland-0"),
              "kein Bildschirm: Wayland-Anzeige \"wayland-0\" lässt sich nicht öffnen");
    EXPECT_EQ(anzeigeFehler(":0", "wayland-0"),
              "kein Bildschirm: Wayland-Anzeige \"wayland-0\" und X11-Anzeige \":0\" lassen "
              "sich nicht öffnen");
}

}  // namespace
}  // namespace quendrel
