/*
 * Checks how limit readings become the tray's picture: its line, tooltip, percentage and colour
 * stage. Most cases are tables of input and expected text run through trayBild; the rest call the
 * shortening, rounding and icon name functions directly. The expected texts are exact, so a change
 * of wording, separator or rounding in the program has to be repeated here. Tooltip length is
 * measured by a counter of the test's own, independent of the shortening it checks.
 */
#include "app/tray/tray.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace quendrel {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Must differ from the percentages in the table; -5 is a real case there, so a plain negative
// check would not do.
constexpr double keins = -1000;  // stands for "no reading" in the table

// Counts UTF-16 units without converting. Continuation bytes (10xxxxxx) are skipped, and a lead
// byte from 0xf0 on starts a four-byte character, which takes a surrogate pair: "a😀b" gives 1 + 2
// + 1 = 4. Expects valid UTF-8.
std::size_t utf16Laenge(const std::string& utf8) {
    std::size_t n = 0;
    for (const char c : utf8) {
        // char may be signed, and then no byte would ever reach 0xf0.
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xc0) != 0x80) n += b >= 0xf0 ? 2 : 1;
    }
    return n;
}

// Leaves a limit empty for keins, but passes nan on as a reading, since nan != keins holds. The
// result itself is never empty; that case is tested apart from the table.
std::optional<LimitWerte> werte(double h5, double d7) {
    LimitWerte w;
    if (h5 != keins) w.H5 = LimitWert{h5, 100};
    if (d7 != keins) w.D7 = LimitWert{d7, 3000};
    return w;
}

TEST(TrayBild, ZeileUndStufeDesHoeherenLimits) {
    // The stage follows the unrounded figure, the text the rounded one: 70.9 and 71 both read "71
    // %", yet the first is Gelb and the second Orange, as 71 is the midpoint of 62 and 80.
    // Likewise 89.9 reads "90 %" and stays Orange. A nan must not win the comparison of the two
    // limits, so {nan, 50} takes its stage from 50.
    const struct {
        double h5, d7;
        const char* zeile;
        TrayStufe stufe;
    } faelle[] = {
        {23, 41, "5 Std: 23 % · Woche: 41 %", TrayStufe::Hellgruen},
        {keins, 41, "5 Std: – · Woche: 41 %", TrayStufe::Hellgruen},
        {23, keins, "5 Std: 23 % · Woche: –", TrayStufe::Hellgruen},
        {keins, keins, "5 Std: – · Woche: –", TrayStufe::Unbekannt},
        // The page blends the two stops of its scale around a figure (0, 45, 62, 80, 100 %);
        // the tray shows the stop the blend leans to, the nearer one, the higher on a tie.
        // 96 % is the page's red, not orange.
        {96, 12, "5 Std: 96 % · Woche: 12 %", TrayStufe::Rot},
        {22.4, 0, "5 Std: 22 % · Woche: 0 %", TrayStufe::Gruen},
        {22.5, 0, "5 Std: 23 % · Woche: 0 %", TrayStufe::Hellgruen},
        {0, 53.4, "5 Std: 0 % · Woche: 53 %", TrayStufe::Hellgruen},
        {0, 53.5, "5 Std: 0 % · Woche: 54 %", TrayStufe::Gelb},
        {70.9, 12, "5 Std: 71 % · Woche: 12 %", TrayStufe::Gelb},
        {12, 71, "5 Std: 12 % · Woche: 71 %", TrayStufe::Orange},
        {89.9, 12, "5 Std: 90 % · Woche: 12 %", TrayStufe::Orange},
        {90, 12, "5 Std: 90 % · Woche: 12 %", TrayStufe::Rot},
        {130, 12, "5 Std: 130 % · Woche: 12 %", TrayStufe::Rot},
        {-5, 0, "5 Std: -5 % · Woche: 0 %", TrayStufe::Gruen},
        // The higher of the two decides, whichever it is.
        {85, 30, "5 Std: 85 % · Woche: 30 %", TrayStufe::Orange},
        {30, 85, "5 Std: 30 % · Woche: 85 %", TrayStufe::Orange},
        {12, 40, "5 Std: 12 % · Woche: 40 %", TrayStufe::Hellgruen},
        // A figure that is no number counts as unknown.
        {nan, 50, "5 Std: – · Woche: 50 %", TrayStufe::Hellgruen},
        {nan, 60, "5 Std: – · Woche: 60 %", TrayStufe::Gelb},
        {nan, std::numeric_limits<double>::infinity(), "5 Std: – · Woche: –", TrayStufe::Unbekannt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        const TrayBild bild = trayBild(werte(f.h5, f.d7), 0);
        EXPECT_EQ(bild.zeile, f.zeile);
        EXPECT_EQ(bild.stufe, f.stufe);
    }
    EXPECT_EQ(trayBild(std::nullopt, 0), TrayBild{});
    EXPECT_EQ(TrayBild{}.zeile, "5 Std: – · Woche: –");
}

TEST(TrayBild, TippMitResetsUndHeutigenTokens) {
    LimitWerte w;
    w.H5 = LimitWert{82.4, 72};
    w.D7 = LimitWert{41, 3000};
    TrayBild bild = trayBild(w, 1'234'567);
    EXPECT_EQ(bild.tipp,
              "Quendrel\n5 Std: 82 % · Reset in 1 Std 12 Min\nWoche: 41 % · Reset in 2 T 2 Std\n"
              "Heute: 1,23 Mio Tokens");
    // The higher limit rounded, 82.4 against 41.
    EXPECT_EQ(bild.prozent, 82);
    w.H5.reset();
    // The minutes left are still 3000, but without a usable percentage the reset text goes too.
    w.D7->P = nan;
    bild = trayBild(w, 950);
    EXPECT_EQ(bild.tipp, "Quendrel\n5 Std: –\nWoche: –\nHeute: 950 Tokens");
    EXPECT_EQ(bild.prozent, std::nullopt);
    EXPECT_EQ(trayBild(std::nullopt, 0).tipp, TrayBild{}.tipp);
    // The largest figures still fit the notification area's tooltip.
    w.H5 = LimitWert{1e300, std::numeric_limits<std::int64_t>::max()};
    // Extreme values on both limits and the token count make the text long enough to need cutting.
    w.D7 = LimitWert{-1e300, std::numeric_limits<std::int64_t>::max()};
    bild = trayBild(w, std::numeric_limits<std::int64_t>::min());
    EXPECT_LE(utf16Laenge(bild.tipp), tippGrenze);
    // An ellipsis at the very end shows that the text was cut, not merely short enough.
    EXPECT_EQ(bild.tipp.rfind("…"), bild.tipp.size() - std::string("…").size());
}

// The ellipsis counts as one unit of the limit, so "abcd" at 3 keeps two letters. "a😀bc" at 3
// keeps only "a": the emoji would bring it to 1 + 2 + 1 = 4. The result may therefore be shorter
// than the limit, and at 0 not even the ellipsis fits.
TEST(TrayBild, KuerzenAufUtf16Einheiten) {
    const struct {
        const char* text;
        std::size_t grenze;
        const char* erwartet;
    } faelle[] = {
        {"abc", 3, "abc"},    {"abcd", 3, "ab…"},    {"abcd", 1, "…"}, {"abcd", 0, ""},
        {"", 0, ""},          {"Grüße", 5, "Grüße"},  // two bytes, one unit each
        {"Grüße", 4, "Grü…"}, {"a😀b", 4, "a😀b"},      // the emoji takes two units
        {"a😀bc", 4, "a😀…"},   {"a😀bc", 3, "a…"},      // and is never split
        {"a😀bc", 5, "a😀bc"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.text) + " / " + std::to_string(f.grenze));
        const std::string gekuerzt = kuerzeAufUtf16(f.text, f.grenze);
        EXPECT_EQ(gekuerzt, f.erwartet);
        EXPECT_LE(utf16Laenge(gekuerzt), f.grenze);
    }
}

TEST(TrayBild, NenntDieBindendeGrenzeUndIhreStufe) {
    const auto grenze = [](const char* titel, double p) {
        return GrenzeVorschau{Grenze{titel, LimitArt::WocheTeil, titel, p, 60, nullZeit}, titel,
                              std::nullopt, ""};
    };
    // The 1 is a zero-based index and marks "Woche · Opus" as the binding cap. Its 97 % then sets
    // stage and percentage, although 42 % alone would give Hellgruen.
    const Vorschau vorschau{{grenze("5 Std", 23), grenze("Woche · Opus", 97)}, 1};
    const TrayBild bild = trayBild(werte(23, 42), 0, vorschau);
    EXPECT_EQ(bild.zeile, "5 Std: 23 % · Woche: 42 % · bindend: Woche · Opus 97 %");
    EXPECT_EQ(bild.stufe, TrayStufe::Rot);  // the page's colour for 97 %
    EXPECT_EQ(bild.prozent, 97);
    // Without a binding cap the picture is the two limits' own.
    EXPECT_EQ(trayBild(werte(23, 42), 0, Vorschau{}), trayBild(werte(23, 42), 0));
}

TEST(TrayBild, SymbolJeStufe) {
    EXPECT_EQ(symbolName(TrayStufe::Unbekannt), "quendrel");
    EXPECT_EQ(symbolName(TrayStufe::Gruen), "quendrel-tray-gruen");
    EXPECT_EQ(symbolName(TrayStufe::Hellgruen), "quendrel-tray-hellgruen");
    EXPECT_EQ(symbolName(TrayStufe::Gelb), "quendrel-tray-gelb");
    EXPECT_EQ(symbolName(TrayStufe::Orange), "quendrel-tray-orange");
    EXPECT_EQ(symbolName(TrayStufe::Rot), "quendrel-tray-rot");
}

// Huge figures are held at ±10^15, because converting 1e300 to an integer type is undefined.
// Halves round upwards, also below zero: -0.5 gives 0, just as 22.5 gives 23 in the table above.
TEST(TrayBild, GanzeProzenteBleibenImBereich) {
    EXPECT_EQ(ganzProzent(1e300), 1'000'000'000'000'000LL);
    EXPECT_EQ(ganzProzent(-1e300), -1'000'000'000'000'000LL);
    EXPECT_EQ(ganzProzent(-0.5), 0);
    EXPECT_EQ(ganzProzent(-0.6), -1);
    EXPECT_EQ(ganzProzent(nan), std::nullopt);
}

}  // namespace
}  // namespace quendrel
