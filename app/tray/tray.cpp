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

// The page's stops, lowest first; a figure takes the colour of the highest stop it reaches.
TrayStufe stufeVon(long long prozent) {
    constexpr std::array<std::pair<long long, TrayStufe>, 4> stopps{{
        {100, TrayStufe::Rot},
        {80, TrayStufe::Orange},
        {62, TrayStufe::Gelb},
        {45, TrayStufe::Hellgruen},
    }};
    for (const auto& [ab, stufe] : stopps)
        if (prozent >= ab) return stufe;
    return TrayStufe::Gruen;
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
    for (const auto& wert : {h5, d7}) {
        const auto p = wert ? ganzProzent(wert->P) : std::nullopt;
        if (p && (!bild.prozent || *p > *bild.prozent)) bild.prozent = p;
    }
    if (bild.prozent) bild.stufe = stufeVon(*bild.prozent);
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
        bild.stufe = stufeVon(*p);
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
