// The figures as people read them, in the dashboard's German: token counts and reset times.
// Shared by the terminal's text, the tray and the warnings. Pure functions; they never fail.
#pragma once

#include <cstdint>
#include <string>

namespace quendrel {

// A token count as the dashboard writes it: "999", "1,23 Tsd", "125 Tsd", "15,0 Mrd". The
// unit follows the value before rounding; an exact half rounds away from zero.
std::string zahl(std::int64_t v);

// A reset time in whole minutes as the dashboard writes it: "Reset in 3 T 4 Std".
std::string rest(std::int64_t min);

}  // namespace quendrel
