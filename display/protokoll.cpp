#include "display/protokoll.hpp"

#include <simdjson.h>

#include "base/json_lesen.hpp"

namespace quendrel {
namespace {

bool istUnicodeLeerzeichen(char32_t c) {
    switch (c) {
        case U' ':
        case U'\t':
        case U'\n':
        case U'\v':
        case U'\f':
        case U'\r':
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

// Decodes the UTF-8 sequence that fills `t` exactly; U+FFFF (never a space) when it is not
// one well-formed character of up to three bytes, which covers every space there is.
char32_t zeichen(std::string_view t) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(t[i]); };
    if (t.size() == 1 && b(0) < 0x80) return b(0);
    for (std::size_t i = 1; i < t.size(); ++i)
        if ((b(i) & 0xC0) != 0x80) return 0xFFFF;
    char32_t c = 0xFFFF;
    if (t.size() == 2 && (b(0) & 0xE0) == 0xC0) c = ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    if (t.size() == 3 && (b(0) & 0xF0) == 0xE0)
        c = ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    // Overlong forms are not characters.
    if ((t.size() == 2 && c < 0x80) || (t.size() == 3 && c < 0x800)) return 0xFFFF;
    return c;
}

std::size_t laengeAmAnfang(std::string_view t) {
    const auto b = static_cast<unsigned char>(t[0]);
    const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 1;
    return n <= t.size() ? n : 1;
}

std::size_t laengeAmEnde(std::string_view t) {
    std::size_t n = 1;
    while (n < 3 && n < t.size() && (static_cast<unsigned char>(t[t.size() - n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

}  // namespace

std::string_view trimmen(std::string_view zeile) {
    while (!zeile.empty()) {
        const auto n = laengeAmAnfang(zeile);
        if (!istUnicodeLeerzeichen(zeichen(zeile.substr(0, n)))) break;
        zeile.remove_prefix(n);
    }
    while (!zeile.empty()) {
        const auto n = laengeAmEnde(zeile);
        if (!istUnicodeLeerzeichen(zeichen(zeile.substr(zeile.size() - n)))) break;
        zeile.remove_suffix(n);
    }
    return zeile;
}

bool istAntwort(std::string_view zeile) {
    const auto t = trimmen(zeile);
    return !t.empty() && t.front() == '{' && t.find("quendrel") != std::string_view::npos;
}

std::string firmwareAus(std::string_view antwort) {
    simdjson::dom::parser parser;
    simdjson::dom::object objekt;
    if (parser.parse(simdjson::padded_string(trimmen(antwort))).get_object().get(objekt)) return {};
    std::string fw;
    if (!leseTextMitglied(objekt, "fw", fw)) return {};
    return fw;
}

std::string datenZeile(const Zusammenfassung& z) {
    std::string zeile = alsJson(z).value_or(std::string());
    zeile += '\n';
    return zeile;
}

}  // namespace quendrel
