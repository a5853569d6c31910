// The summary record: the one statement of the usage figures, sent to the display as a JSON
// line and embedded in the page's state. A plain value; copy freely.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quendrel {

struct LimitWert {
    double P = 0;              // percent used, as the tool reported it
    std::int64_t RestMin = 0;  // whole minutes until the reset
};

struct LimitWerte {
    std::optional<LimitWert> H5;  // the 5-hour session limit
    std::optional<LimitWert> D7;  // the weekly limit over all models
};

// One ranked total: a model's display name or a project name with its tokens.
struct rang {
    std::string name;
    std::int64_t wert = 0;
};

// A never-filled record has an empty Typ and absent lists; a computed one has every list.
struct Zusammenfassung {
    std::string Typ;
    std::string Uhr;
    std::string Datum;
    std::int64_t Heute = 0;
    std::array<std::int64_t, 4> Teile{};
    std::int64_t Woche = 0;
    std::optional<std::vector<std::int64_t>> Tage;
    std::optional<std::vector<std::string>> Tagnamen;
    std::optional<std::vector<rang>> Modelle;
    std::optional<std::vector<rang>> Projekte;
    std::int64_t ProjekteRest = 0;
    std::int64_t AnzahlProjekte = 0;
    std::int64_t AnfragenHeute = 0;
    std::int64_t ProMinute = 0;
    std::int64_t MinuteMax = 0;
    bool Aktiv = false;
    std::optional<LimitWerte> Limits;
};

// Appends the record's 17 members, `"typ":…` to `"limits":…`, without the braces, so that a
// larger object can embed them. False (and `aus` unchanged) when a percentage is not finite:
// then the record has no JSON form.
bool schreibeMitglieder(std::string& aus, const Zusammenfassung& z);

// The record's JSON text, or none when it has no JSON form.
std::optional<std::string> alsJson(const Zusammenfassung& z);

}  // namespace quendrel
