/*
 * Turns a summary record into compact JSON by appending to one string that the caller owns. The
 * helpers write values, while schreibeMitglieder fixes the order of the members and adds their
 * keys and commas. A percentage without a JSON form is the one failure: it travels up as false
 * through schreibeLimitWert and schreibeLimits to schreibeMitglieder, which cuts the string back.
 * alsJson wraps the members in braces.
 */
#include "ledger/zusammenfassung.hpp"

#include "base/json_text.hpp"

namespace quendrel {

namespace {

void schreibeGanzzahlen(std::string& aus, const auto& zahlen) {
    aus += '[';
    for (std::size_t i = 0; i < zahlen.size(); ++i) {
        if (i > 0) aus += ',';
        schreibeGanzzahl(aus, zahlen[i]);
    }
    aus += ']';
}

void schreibeListe(std::string& aus, const std::optional<std::vector<std::int64_t>>& liste) {
    // An absent list becomes null and a present but empty one [], so a reader can tell the two
    // apart.
    if (!liste) {
        aus += "null";
        return;
    }
    schreibeGanzzahlen(aus, *liste);
}

void schreibeListe(std::string& aus, const std::optional<std::vector<std::string>>& liste) {
    if (!liste) {
        aus += "null";
        return;
    }
    aus += '[';
    for (std::size_t i = 0; i < liste->size(); ++i) {
        if (i > 0) aus += ',';
        schreibeText(aus, (*liste)[i]);
    }
    aus += ']';
}

void schreibeListe(std::string& aus, const std::optional<std::vector<rang>>& liste) {
    if (!liste) {
        aus += "null";
        return;
    }
    aus += '[';
    for (std::size_t i = 0; i < liste->size(); ++i) {
        if (i > 0) aus += ',';
        // An entry is a pair without keys: "a" with 5 and "b" with 3 give [["a",5],["b",3]].
        aus += '[';
        schreibeText(aus, (*liste)[i].name);
        aus += ',';
        schreibeGanzzahl(aus, (*liste)[i].wert);
        aus += ']';
    }
    aus += ']';
}

bool schreibeLimitWert(std::string& aus, std::string_view schluessel, const LimitWert& w) {
    schreibeSchluessel(aus, schluessel);
    aus += "{\"p\":";
    if (!schreibeZahl(aus, w.P)) return false;
    aus += ",\"rest_min\":";
    schreibeGanzzahl(aus, w.RestMin);
    aus += '}';
    return true;
}

bool schreibeLimits(std::string& aus, const std::optional<LimitWerte>& limits) {
    if (!limits) {
        aus += "null";
        return true;
    }
    aus += '{';
    if (limits->H5 && !schreibeLimitWert(aus, "h5", *limits->H5)) return false;
    if (limits->D7) {
        // The comma depends on H5: with D7 alone the object is {"d7":{…}}, and with neither it is
        // {}.
        if (limits->H5) aus += ',';
        if (!schreibeLimitWert(aus, "d7", *limits->D7)) return false;
    }
    aus += '}';
    return true;
}

}  // namespace

bool schreibeMitglieder(std::string& aus, const Zusammenfassung& z) {
    const std::size_t anfang = aus.size();
    // Puts the comma in front, so it cannot write the first member.
    auto ganz = [&](std::string_view schluessel, std::int64_t wert) {
        aus += ',';
        schreibeSchluessel(aus, schluessel);
        schreibeGanzzahl(aus, wert);
    };
    schreibeSchluessel(aus, "typ");
    schreibeText(aus, z.Typ);
    aus += ",\"uhr\":";
    schreibeText(aus, z.Uhr);
    aus += ",\"datum\":";
    schreibeText(aus, z.Datum);
    ganz("heute", z.Heute);
    aus += ",\"teile\":";
    schreibeGanzzahlen(aus, z.Teile);
    ganz("woche", z.Woche);
    aus += ",\"tage\":";
    schreibeListe(aus, z.Tage);
    aus += ",\"tagnamen\":";
    schreibeListe(aus, z.Tagnamen);
    aus += ",\"modelle\":";
    schreibeListe(aus, z.Modelle);
    aus += ",\"projekte\":";
    schreibeListe(aus, z.Projekte);
    ganz("projekte_rest", z.ProjekteRest);
    ganz("anzahl_projekte", z.AnzahlProjekte);
    ganz("anfragen_heute", z.AnfragenHeute);
    ganz("pro_minute", z.ProMinute);
    ganz("minute_max", z.MinuteMax);
    aus += ",\"aktiv\":";
    schreibeWahrheit(aus, z.Aktiv);
    aus += ",\"limits\":";
    if (!schreibeLimits(aus, z.Limits)) {
        // Drops the partial members but keeps what the caller had before: called from alsJson,
        // where `anfang` is 1, the string is "{" again.
        aus.resize(anfang);
        return false;
    }
    return true;
}

std::optional<std::string> alsJson(const Zusammenfassung& z) {
    std::string aus = "{";
    if (!schreibeMitglieder(aus, z)) return std::nullopt;
    aus += '}';
    return aus;
}

}  // namespace quendrel
