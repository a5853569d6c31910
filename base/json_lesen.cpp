#include "base/json_lesen.hpp"

namespace quendrel {

bool gleichOhneGrossKlein(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::optional<simdjson::dom::element> mitglied(simdjson::dom::object objekt,
                                               std::string_view name) {
    std::optional<simdjson::dom::element> ungefaehr;
    for (auto [schluessel, wert] : objekt) {
        if (schluessel == name) return wert;
        if (!ungefaehr && gleichOhneGrossKlein(schluessel, name)) ungefaehr = wert;
    }
    return ungefaehr;
}

bool leseTextMitglied(simdjson::dom::object objekt, std::string_view name, std::string& ziel) {
    const auto wert = mitglied(objekt, name);
    if (!wert || wert->is_null()) return true;
    std::string_view text;
    if (wert->get_string().get(text)) return false;
    ziel.assign(text);
    return true;
}

}  // namespace quendrel
