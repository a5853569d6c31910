#include "base/json_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "base/utf8.hpp"

namespace quendrel {

namespace {

constexpr std::string_view ersatzzeichen = "\xEF\xBF\xBD";

void schreibeAscii(std::string& aus, unsigned char c) {
    static constexpr char hex[] = "0123456789abcdef";
    switch (c) {
        case '"':
            aus += "\\\"";
            return;
        case '\\':
            aus += "\\\\";
            return;
        case '\b':
            aus += "\\b";
            return;
        case '\t':
            aus += "\\t";
            return;
        case '\n':
            aus += "\\n";
            return;
        case '\f':
            aus += "\\f";
            return;
        case '\r':
            aus += "\\r";
            return;
        case '<':
            aus += "\\u003c";
            return;
        case '>':
            aus += "\\u003e";
            return;
        case '&':
            aus += "\\u0026";
            return;
        default:
            break;
    }
    if (c < 0x20) {
        aus += "\\u00";
        aus += hex[c >> 4];
        aus += hex[c & 0xF];
    } else {
        aus += static_cast<char>(c);
    }
}

// Length of the sequence a lead byte begins, in text known to be valid.
std::size_t folgeLaenge(unsigned char b) {
    return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
}

bool brauchtEscape(unsigned char c) {
    return c < 0x20 || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || c >= 0x80;
}

}  // namespace

void schreibeText(std::string& aus, std::string_view text) {
    aus.reserve(aus.size() + text.size() + 2);
    aus += '"';
    // Almost every text is valid as a whole: checked at once, its sequences need no check of
    // their own.
    const bool gueltig = gueltigesUtf8(text);
    const auto* anfang = reinterpret_cast<const unsigned char*>(text.data());
    const auto* p = anfang;
    const auto* ende = p + text.size();
    while (p < ende) {
        // Copy the plain run in one piece; most names are plain ASCII.
        const auto* lauf = p;
        while (lauf < ende && !brauchtEscape(*lauf)) ++lauf;
        aus.append(reinterpret_cast<const char*>(p), lauf - p);
        p = lauf;
        if (p == ende) break;
        if (*p < 0x80) {
            schreibeAscii(aus, *p++);
            continue;
        }
        const std::size_t n = gueltig ? folgeLaenge(*p) : utf8Laenge(text, p - anfang);
        if (n == 0) {
            aus += ersatzzeichen;
            ++p;
        } else if (n == 3 && p[0] == 0xE2 && p[1] == 0x80 && (p[2] == 0xA8 || p[2] == 0xA9)) {
            aus += p[2] == 0xA8 ? "\\u2028" : "\\u2029";
            p += 3;
        } else {
            aus.append(reinterpret_cast<const char*>(p), n);
            p += n;
        }
    }
    aus += '"';
}

bool schreibeZahl(std::string& aus, double zahl) {
    if (!std::isfinite(zahl)) return false;
    if (zahl == 0) {
        aus += '0';
        return true;
    }
    // Shortest round-trip digits in scientific form, e.g. "-4.15e+01"; ECMAScript's layout
    // rules are then applied to the digits and the decimal exponent.
    char puffer[32];
    const auto ergebnis =
        std::to_chars(puffer, puffer + sizeof puffer, zahl, std::chars_format::scientific);
    std::string_view text(puffer, ergebnis.ptr - puffer);
    if (text.front() == '-') {
        aus += '-';
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    std::string ziffern;
    for (char c : text.substr(0, e))
        if (c != '.') ziffern += c;
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    const int k = static_cast<int>(ziffern.size());
    const int n = exponent + 1;  // position of the decimal point after the first digit

    if (k <= n && n <= 21) {
        aus += ziffern;
        aus.append(n - k, '0');
    } else if (0 < n && n <= 21) {
        aus.append(ziffern, 0, n);
        aus += '.';
        aus.append(ziffern, n);
    } else if (-6 < n && n <= 0) {
        aus += "0.";
        aus.append(-n, '0');
        aus += ziffern;
    } else {
        aus += ziffern[0];
        if (k > 1) {
            aus += '.';
            aus.append(ziffern, 1);
        }
        aus += 'e';
        aus += n - 1 < 0 ? '-' : '+';
        aus += std::to_string(std::abs(n - 1));
    }
    return true;
}

void schreibeGanzzahl(std::string& aus, std::int64_t zahl) {
    char puffer[24];
    const auto ergebnis = std::to_chars(puffer, puffer + sizeof puffer, zahl);
    aus.append(puffer, ergebnis.ptr);
}

}  // namespace quendrel
