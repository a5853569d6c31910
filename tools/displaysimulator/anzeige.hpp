// How the simulated display shows a data line: one readable text line with the receive time,
// today's tokens and the limits. Pure; any thread may call it.
#pragma once

#include <string>
#include <string_view>

#include "base/zeit.hpp"

namespace quendrel {

// E.g. "14:05:09  Daten von 14:05 07.03.  heute 123.456 Tokens (42 Anfragen)  5 h: 23 %
// (Reset in 2:14 h)  Woche: 41.5 % (Reset in 90:32 h)"; a note instead when the line is
// empty (a summary without JSON form) or not a summary at all.
std::string lesbar(std::string_view zeile, Zeitpunkt empfangen);

}  // namespace quendrel
