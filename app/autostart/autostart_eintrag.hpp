// The text of an XDG autostart entry: what we write and how we read it back. Pure functions,
// kept apart from the file handling so they are tested on their own.
#pragma once

#include <string>
#include <string_view>

namespace quendrel {

// The Exec value for `programm` with the switch that starts it hidden, quoted so that any
// path (spaces, quotes, $, %, backslashes, line breaks) reaches the program unchanged.
std::string execZeile(std::string_view programm);

// The whole entry for the program at `programm`.
std::string autostartEintrag(std::string_view programm);

// True when the entry's [Desktop Entry] group says Hidden=true, which switches it off.
bool eintragVersteckt(std::string_view text);

}  // namespace quendrel
