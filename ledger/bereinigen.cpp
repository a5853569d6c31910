#include "ledger/bereinigen.hpp"

#include <cstdint>

#include "base/utf8.hpp"

namespace quendrel {

namespace {

constexpr std::string_view ersatzzeichen = "\xEF\xBF\xBD";

// The code unit of a \uXXXX escape at `i`, or -1.
long escapeWert(std::string_view s, std::size_t i) {
    if (i + 6 > s.size() || s[i] != '\\' || s[i + 1] != 'u') return -1;
    long wert = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        const char c = s[k];
        int ziffer;
        if (c >= '0' && c <= '9')
            ziffer = c - '0';
        else if (c >= 'a' && c <= 'f')
            ziffer = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            ziffer = c - 'A' + 10;
        else
            return -1;
        wert = wert * 16 + ziffer;
    }
    return wert;
}

// Copies the escape at `i` (a backslash and what follows), pairing surrogates; returns the
// index after it.
std::size_t kopiereEscape(std::string_view s, std::size_t i, std::string& aus) {
    const long wert = escapeWert(s, i);
    if (wert < 0) {
        const std::size_t ende = i + 2 <= s.size() ? i + 2 : s.size();
        aus.append(s.substr(i, ende - i));
        return ende;
    }
    if (wert >= 0xD800 && wert <= 0xDBFF) {
        const long tief = escapeWert(s, i + 6);
        if (tief >= 0xDC00 && tief <= 0xDFFF) {
            aus.append(s.substr(i, 12));
            return i + 12;
        }
        aus += "\\ufffd";
        return i + 6;
    }
    if (wert >= 0xDC00 && wert <= 0xDFFF)
        aus += "\\ufffd";
    else
        aus.append(s.substr(i, 6));
    return i + 6;
}

// Index after the string whose opening quote is at `i`.
std::size_t kopiereText(std::string_view s, std::size_t i, std::string& aus) {
    aus += s[i++];
    while (i < s.size()) {
        const char c = s[i];
        if (c == '"') {
            aus += c;
            return i + 1;
        }
        if (c == '\\') {
            i = kopiereEscape(s, i, aus);
            continue;
        }
        const std::size_t laenge = utf8Laenge(s, i);
        if (laenge == 0) {
            aus += ersatzzeichen;
            ++i;
        } else {
            aus.append(s.substr(i, laenge));
            i += laenge;
        }
    }
    return i;
}

bool ziffer(char c) {
    return c >= '0' && c <= '9';
}

// Whether `t` is a JSON number, and whether it is an integer that fits 64 signed bits.
void pruefeZahl(std::string_view t, bool& gueltig, bool& ganz) {
    std::size_t i = 0;
    gueltig = ganz = false;
    const bool negativ = i < t.size() && t[i] == '-';
    if (negativ) ++i;
    const std::size_t anfang = i;
    if (i < t.size() && t[i] == '0')
        ++i;
    else if (i < t.size() && ziffer(t[i]))
        while (i < t.size() && ziffer(t[i])) ++i;
    else
        return;
    const std::size_t ganzEnde = i;
    bool bruch = false;
    if (i < t.size() && t[i] == '.') {
        bruch = true;
        if (++i >= t.size() || !ziffer(t[i])) return;
        while (i < t.size() && ziffer(t[i])) ++i;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        bruch = true;
        if (++i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (i >= t.size() || !ziffer(t[i])) return;
        while (i < t.size() && ziffer(t[i])) ++i;
    }
    if (i != t.size()) return;
    gueltig = true;
    if (bruch || ganzEnde - anfang > 19) return;
    std::uint64_t wert = 0;
    for (std::size_t k = anfang; k < ganzEnde; ++k) {
        const std::uint64_t z = static_cast<std::uint64_t>(t[k] - '0');
        if (wert > (UINT64_MAX - z) / 10) return;
        wert = wert * 10 + z;
    }
    ganz = wert <= static_cast<std::uint64_t>(INT64_MAX) + (negativ ? 1 : 0);
}

std::size_t kopiereZahl(std::string_view s, std::size_t i, std::string& aus) {
    std::size_t ende = i;
    while (ende < s.size() && (ziffer(s[ende]) || s[ende] == '-' || s[ende] == '+' ||
                               s[ende] == '.' || s[ende] == 'e' || s[ende] == 'E'))
        ++ende;
    const std::string_view token = s.substr(i, ende - i);
    bool gueltig, ganz;
    pruefeZahl(token, gueltig, ganz);
    if (gueltig && !ganz)
        aus += "0.5";
    else
        aus.append(token);
    return ende;
}

}  // namespace

std::string bereinigt(std::string_view zeile) {
    std::string aus;
    aus.reserve(zeile.size() + 16);
    std::size_t i = 0;
    while (i < zeile.size()) {
        const char c = zeile[i];
        if (c == '"')
            i = kopiereText(zeile, i, aus);
        else if (c == '-' || ziffer(c))
            i = kopiereZahl(zeile, i, aus);
        else
            aus += zeile[i++];
    }
    return aus;
}

}  // namespace quendrel
