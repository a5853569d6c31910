// The byte rules of every JSON text Quendrel writes: HTML-safe string escapes, invalid
// UTF-8 replaced rather than refused, numbers in their shortest round-trip form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quendrel {

// Appends `text` as a JSON string: quote and backslash escaped; \b \t \n \f \r; other
// controls as \u00xx; < > & as \u003c \u003e \u0026; U+2028/U+2029 escaped; each byte that
// is not part of a valid UTF-8 sequence replaced by a raw U+FFFD. Never fails.
void schreibeText(std::string& aus, std::string_view text);

// Appends a floating-point number the way RFC 8785 (ECMAScript) writes it: shortest digits
// that read back as the same double, exponent only below 1e-6 or from 1e21 up, -0 as 0.
// Appends nothing and returns false for infinity and NaN, which have no JSON form.
bool schreibeZahl(std::string& aus, double zahl);

void schreibeGanzzahl(std::string& aus, std::int64_t zahl);

inline void schreibeWahrheit(std::string& aus, bool wert) {
    aus += wert ? "true" : "false";
}

// Appends `"schluessel":`.
inline void schreibeSchluessel(std::string& aus, std::string_view schluessel) {
    schreibeText(aus, schluessel);
    aus += ':';
}

}  // namespace quendrel
