// What the Verlauf view and `quendrel-status --verlauf` show: the last days from the store,
// each with its counts per model and per project, the range's totals, and the weekly limit's
// course. Building it reads the store; the forms (JSON, CSV, text) are pure.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/zeit.hpp"
#include "verlauf/verlauf.hpp"

namespace quendrel {

struct VerlaufTag {
    std::string Datum;  // local, YYYY-MM-DD
    std::int64_t Ein = 0, Aus = 0, Cs = 0, Cl = 0, Antworten = 0;
    std::vector<std::pair<std::string, std::int64_t>> Modelle, Projekte;  // tokens, largest first
    std::int64_t Tokens() const;
};

struct VerlaufAuszug {
    std::vector<VerlaufTag> Tage;  // every day of the range, oldest first, today last
    // Over the whole range: tokens per model display name and per project, largest first,
    // and the four counts.
    std::vector<std::pair<std::string, std::int64_t>> Modelle, Projekte;
    std::int64_t Ein = 0, Aus = 0, Cs = 0, Cl = 0;
    // The weekly limit over all models in the last 14 days: (time, percent), oldest first.
    std::vector<std::pair<Zeitpunkt, double>> Woche;
    std::string Hinweis;
};

// The `tage` days up to and including today (1 to 3660), as the store holds them at `jetzt`.
VerlaufAuszug verlaufAuszug(Verlauf& verlauf, int tage, Zeitpunkt jetzt);

// The same from rows and readings already read (for tests): `rows` of any days, of which the
// range's are taken.
VerlaufAuszug verlaufAuszug(const std::vector<TagesZeile>& zeilen,
                            const std::vector<LimitAblesung>& ablesungen, int tage,
                            Zeitpunkt jetzt);

// One JSON object: "tage" (each with "datum", "tokens", the four counts "ein", "aus", "cs",
// "cl", "antworten", "modelle" and "projekte" as [name, tokens] pairs), the range's "modelle",
// "projekte" and "teile", "woche" as [milliseconds since 1970, percent] pairs, "hinweis".
std::string alsJson(const VerlaufAuszug& a);
// One row per day and per model and project of each day:
// datum,art,name,tokens,ein,aus,cs,cl,antworten (art "tag", "modell" or "projekt").
std::string alsCsv(const VerlaufAuszug& a);
// A line per day, its models and projects indented below it.
std::string alsText(const VerlaufAuszug& a);

}  // namespace quendrel
