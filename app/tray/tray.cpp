#include "app/tray/tray.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/lesbar.hpp"

namespace quendrel {

namespace {

std::string figur(const std::optional<LimitWert>& wert) {
    const auto p = wert ? ganzProzent(wert->P) : std::nullopt;
    return p ? std::to_string(*p) + " %" : "–";
}

// The page colours a figure by blending the two stops of its scale around it (the ring's
// gradient: 0, 45, 62, 80 and 100 %, a figure held to that range); the tray has one colour per
// stop, so it shows the stop the page's blend leans to, the nearer one, and the higher where
// the figure lies halfway, as a warning should.
TrayStufe stufeVon(double prozent) {
    constexpr std::array<std::pair<double, TrayStufe>, 5> stopps{{
        {0, TrayStufe::Gruen},
        {45, TrayStufe::Hellgruen},
        {62, TrayStufe::Gelb},
        {80, TrayStufe::Orange},
        {100, TrayStufe::Rot},
    }};
    const double p = std::clamp(prozent, 0.0, 100.0);
    TrayStufe naechste = TrayStufe::Gruen;
    double abstand = 1e9;
    for (const auto& [stopp, stufe] : stopps)
        if (std::abs(p - stopp) <= abstand) {
            abstand = std::abs(p - stopp);
            naechste = stufe;
        }
    return naechste;
}

// "5 Std: 82 % · Reset in 1 Std 12 Min", or "5 Std: –" without a figure.
std::string tippZeile(std::string_view name, const std::optional<LimitWert>& wert) {
    std::string zeile = std::string(name) + ": " + figur(wert);
    if (wert && ganzProzent(wert->P)) zeile += " · " + rest(wert->RestMin);
    return zeile;
}

// The length of a UTF-8 sequence from its first byte; 1 for a byte that starts none, which
// the system shows as one replacement character.
std::size_t laengeAb(unsigned char erstes) {
    if (erstes >= 0xf0 && erstes < 0xf8) return 4;
    if (erstes >= 0xe0 && erstes < 0xf0) return 3;
    if (erstes >= 0xc0 && erstes < 0xe0) return 2;
    return 1;
}

}  // namespace

std::string kuerzeAufUtf16(std::string text, std::size_t grenze) {
    constexpr std::string_view ellipse = "…";  // one UTF-16 code unit
    std::size_t einheiten = 0, i = 0, schnitt = 0;
    while (i < text.size()) {
        const std::size_t laenge =
            std::min(laengeAb(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::size_t noetig = laenge == 4 ? 2 : 1;
        // Where the ellipsis would still fit after this character.
        if (einheiten + noetig + 1 <= grenze) schnitt = i + laenge;
        einheiten += noetig;
        i += laenge;
        if (einheiten > grenze) {
            if (grenze == 0) return {};
            text.resize(schnitt);
            return text += ellipse;
        }
    }
    return text;
}

std::optional<long long> ganzProzent(double p) {
    if (!std::isfinite(p)) return std::nullopt;
    // Far beyond any real figure, but kept inside the integer's range.
    return static_cast<long long>(std::floor(std::clamp(p, -1e15, 1e15) + 0.5));
}

TrayBild trayBild(const std::optional<LimitWerte>& werte, std::int64_t heute) {
    const std::optional<LimitWert> h5 = werte ? werte->H5 : std::nullopt;
    const std::optional<LimitWert> d7 = werte ? werte->D7 : std::nullopt;
    TrayBild bild;
    bild.zeile = "5 Std: " + figur(h5) + " · Woche: " + figur(d7);
    bild.tipp = kuerzeAufUtf16("Quendrel\n" + tippZeile("5 Std", h5) + '\n' +
                                   tippZeile("Woche", d7) + "\nHeute: " + zahl(heute) + " Tokens",
                               tippGrenze);
    std::optional<double> hoechster;  // the higher figure as the page colours it, unrounded
    for (const auto& wert : {h5, d7}) {
        const auto p = wert ? ganzProzent(wert->P) : std::nullopt;
        if (p && (!bild.prozent || *p > *bild.prozent)) bild.prozent = p;
        if (p && (!hoechster || wert->P > *hoechster)) hoechster = wert->P;
    }
    if (hoechster) bild.stufe = stufeVon(*hoechster);
    return bild;
}

TrayBild trayBild(const std::optional<LimitWerte>& werte, std::int64_t heute,
                  const Vorschau& vorschau) {
    TrayBild bild = trayBild(werte, heute);
    if (!vorschau.Bindend || *vorschau.Bindend >= vorschau.Grenzen.size()) return bild;
    const GrenzeVorschau& bindend = vorschau.Grenzen[*vorschau.Bindend];
    const auto p = ganzProzent(bindend.grenze.P);
    if (!p) return bild;
    bild.zeile += " · bindend: " + bindend.Titel + " " + std::to_string(*p) + " %";
    if (!bild.prozent || *p > *bild.prozent) {
        bild.prozent = p;
        bild.stufe = stufeVon(bindend.grenze.P);
    }
    return bild;
}

std::string_view symbolName(TrayStufe stufe) {
    switch (stufe) {
        case TrayStufe::Gruen:
            return "quendrel-tray-gruen";
        case TrayStufe::Hellgruen:
            return "quendrel-tray-hellgruen";
        case TrayStufe::Gelb:
            return "quendrel-tray-gelb";
        case TrayStufe::Orange:
            return "quendrel-tray-orange";
        case TrayStufe::Rot:
            return "quendrel-tray-rot";
        case TrayStufe::Unbekannt:
            break;
    }
    return "quendrel";
}

}  // namespace quendrel
