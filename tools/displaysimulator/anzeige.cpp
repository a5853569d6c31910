#include "tools/displaysimulator/anzeige.hpp"

#include <cstdint>
#include <cstdio>

#include <simdjson.h>

#include "base/json_lesen.hpp"
#include "base/json_text.hpp"

namespace quendrel {
namespace {

std::string uhrzeit(Zeitpunkt t) {
    const auto l = lokal(t);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", l.stunde, l.minute, l.sekunde);
    return text;
}

std::string mitPunkten(std::int64_t zahl) {
    std::string ziffern = std::to_string(zahl < 0 ? -static_cast<std::uint64_t>(zahl)
                                                  : static_cast<std::uint64_t>(zahl));
    for (auto i = static_cast<std::ptrdiff_t>(ziffern.size()) - 3; i > 0; i -= 3)
        ziffern.insert(static_cast<std::size_t>(i), ".");
    return zahl < 0 ? "-" + ziffern : ziffern;
}

std::string text(simdjson::dom::object o, std::string_view name) {
    std::string t;
    leseTextMitglied(o, name, t);
    return t;
}

std::int64_t ganzzahl(simdjson::dom::object o, std::string_view name) {
    const auto w = mitglied(o, name);
    std::int64_t z = 0;
    // A missing or odd member shows as 0; the line is shown all the same.
    if (!w || w->get_int64().get(z)) return 0;
    return z;
}

std::string limit(simdjson::dom::object limits, std::string_view name, std::string_view titel) {
    simdjson::dom::object o;
    const auto w = mitglied(limits, name);
    if (!w || w->get_object().get(o)) return {};
    double p = 0;
    const auto pw = mitglied(o, "p");
    if (!pw || pw->get_double().get(p)) return {};
    const auto rest = ganzzahl(o, "rest_min");
    std::string t = "  " + std::string(titel) + ": ";
    schreibeZahl(t, p);
    char reset[48];
    std::snprintf(reset, sizeof reset, " %% (Reset in %lld:%02lld h)",
                  static_cast<long long>(rest / 60), static_cast<long long>(rest % 60));
    return t + reset;
}

}  // namespace

std::string lesbar(std::string_view zeile, Zeitpunkt empfangen) {
    const std::string zeit = uhrzeit(empfangen) + "  ";
    if (zeile.empty()) return zeit + "leere Datenzeile (Zusammenfassung ohne JSON-Form)";
    simdjson::dom::parser parser;
    simdjson::dom::object o;
    if (parser.parse(simdjson::padded_string(zeile)).get_object().get(o))
        return zeit + "unlesbare Zeile: " + std::string(zeile);
    std::string t = zeit + "Daten von " + text(o, "uhr") + " " + text(o, "datum") + "  heute " +
                    mitPunkten(ganzzahl(o, "heute")) + " Tokens (" +
                    std::to_string(ganzzahl(o, "anfragen_heute")) + " Anfragen)";
    const auto limits = mitglied(o, "limits");
    simdjson::dom::object l;
    if (!limits || limits->get_object().get(l)) return t + "  keine Limits";
    return t + limit(l, "h5", "5 h") + limit(l, "d7", "Woche");
}

}  // namespace quendrel
