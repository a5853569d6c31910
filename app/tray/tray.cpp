#include "app/tray/tray.hpp"

#include <algorithm>
#include <array>
#include <cmath>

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

}  // namespace

std::optional<long long> ganzProzent(double p) {
    if (!std::isfinite(p)) return std::nullopt;
    // Far beyond any real figure, but kept inside the integer's range.
    return static_cast<long long>(std::floor(std::clamp(p, -1e15, 1e15) + 0.5));
}

TrayBild trayBild(const std::optional<LimitWerte>& werte) {
    const std::optional<LimitWert> h5 = werte ? werte->H5 : std::nullopt;
    const std::optional<LimitWert> d7 = werte ? werte->D7 : std::nullopt;
    TrayBild bild;
    bild.zeile = "5 Std: " + figur(h5) + " · Woche: " + figur(d7);
    std::optional<long long> hoechste;
    for (const auto& wert : {h5, d7}) {
        const auto p = wert ? ganzProzent(wert->P) : std::nullopt;
        if (p && (!hoechste || *p > *hoechste)) hoechste = p;
    }
    if (hoechste) bild.stufe = stufeVon(*hoechste);
    return bild;
}

TrayBild trayBild(const std::optional<LimitWerte>& werte, const Vorschau& vorschau) {
    TrayBild bild = trayBild(werte);
    if (!vorschau.Bindend || *vorschau.Bindend >= vorschau.Grenzen.size()) return bild;
    const GrenzeVorschau& bindend = vorschau.Grenzen[*vorschau.Bindend];
    const auto p = ganzProzent(bindend.grenze.P);
    if (!p) return bild;
    bild.zeile += " · bindend: " + bindend.Titel + " " + std::to_string(*p) + " %";
    const TrayStufe stufe = stufeVon(*p);
    if (bild.stufe == TrayStufe::Unbekannt || stufe > bild.stufe) bild.stufe = stufe;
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
