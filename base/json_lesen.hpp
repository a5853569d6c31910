// Reading records from JSON the way Quendrel does everywhere: a member's name matches its
// key exactly or, failing that, regardless of ASCII letter case; other members are ignored;
// a member of the wrong type fails the whole value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <simdjson.h>

namespace quendrel {

// The member named `name`: the exact name wins, else the first whose name equals it
// regardless of ASCII case. None when there is no such member.
std::optional<simdjson::dom::element> mitglied(simdjson::dom::object objekt, std::string_view name);

// Reads a text member into `ziel`: missing or null leave it empty. False when the member
// holds anything but a string or null.
bool leseTextMitglied(simdjson::dom::object objekt, std::string_view name, std::string& ziel);

bool gleichOhneGrossKlein(std::string_view a, std::string_view b);

}  // namespace quendrel
