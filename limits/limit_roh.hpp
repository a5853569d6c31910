// One limit reading as the tool gave it, and the readings of one answer by key. Plain values.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/zeit.hpp"

namespace quendrel {

// What a reading limits: the 5-hour session, the week over all models, the week of one
// model or surface, the month, or the extra-usage credits (spent share of their monthly cap,
// without a reset time of their own).
enum class LimitArt { Sitzung, Woche, WocheTeil, Monat, Extra };

// One reading: percent used, taken over without any bound, the instant of the reset, and
// for a scoped cap its scope's display name ("Sonnet", "Opus").
struct limitRoh {
    double p = 0;
    Zeitpunkt reset = nullZeit;  // nullZeit for `Extra`
    LimitArt art = LimitArt::Sitzung;
    std::string name;
};

// Readings by key: "h5" for the 5-hour limit, "d7" for the weekly limit over all models,
// "woche:<name>" for a weekly cap of one model or surface, "monat" (or "monat:<name>") for
// the monthly limit and "extra" for the extra-usage credits.
using limitKarte = std::map<std::string, limitRoh, std::less<>>;

// The key of a reading of `art` with the scope `name`.
std::string limitSchluessel(LimitArt art, std::string_view name);

}  // namespace quendrel
