// What crosses the cable to the desk display: the line settings, the hello, the reply test
// and the data line. Pure functions; any thread may call them.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "base/version.hpp"
#include "ledger/zusammenfassung.hpp"

namespace quendrel {

inline constexpr int displayBaud = 115200;

// The greeting, byte for byte: the program's version under "begleiter", then LF.
inline constexpr std::string_view halloZeile = "{\"typ\":\"hallo\",\"begleiter\":\"1.1.0\"}\n";
inline constexpr std::string_view halloAnfang = "{\"typ\":\"hallo\",\"begleiter\":\"";
static_assert(halloZeile.starts_with(halloAnfang) && halloZeile.ends_with("\"}\n") &&
                  halloZeile.substr(halloAnfang.size(), programmVersion.size() + 3) ==
                      halloZeile.substr(halloAnfang.size()) &&
                  halloZeile.substr(halloAnfang.size(), programmVersion.size()) == programmVersion,
              "the hello greets with the program's version");

inline constexpr std::chrono::milliseconds handschlagFenster{4000};
inline constexpr std::chrono::milliseconds halloAbstand{700};
inline constexpr std::chrono::milliseconds zeilenWartezeit{200};
inline constexpr std::chrono::milliseconds leseFrist{200};

// `zeile` without white space at either end: ASCII space, tab, CR, LF, VT, FF and the
// Unicode space characters (NEL, no-break space, the Zs spaces, line and paragraph separator).
std::string_view trimmen(std::string_view zeile);

// True when the trimmed line starts with "{" and holds the exact bytes "quendrel".
bool istAntwort(std::string_view zeile);

// The string member "fw" of a reply that is one valid JSON object; empty otherwise.
std::string firmwareAus(std::string_view antwort);

// The summary's JSON text and one LF; the LF alone when the summary has no JSON form.
std::string datenZeile(const Zusammenfassung& z);

}  // namespace quendrel
