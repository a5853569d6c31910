#include "ledger/auszug.hpp"

#include <array>

#include "base/json_lesen.hpp"
#include "base/json_text.hpp"

namespace quendrel {

namespace {

using simdjson::error_code;
using simdjson::SUCCESS;
namespace od = simdjson::ondemand;

// As deep as the DOM parser goes by default.
constexpr int hoechsteTiefe = simdjson::DEFAULT_MAX_DEPTH;

enum class art { text, zahl, nachricht, nutzung };

struct mitglied {
    std::string_view name;
    art wert;
};

constexpr std::array<mitglied, 5> zeilenMitglieder{{{"type", art::text},
                                                    {"timestamp", art::text},
                                                    {"requestId", art::text},
                                                    {"cwd", art::text},
                                                    {"message", art::nachricht}}};
constexpr std::array<mitglied, 3> nachrichtMitglieder{
    {{"id", art::text}, {"model", art::text}, {"usage", art::nutzung}}};
constexpr std::array<mitglied, 4> nutzungMitglieder{{{"input_tokens", art::zahl},
                                                     {"output_tokens", art::zahl},
                                                     {"cache_creation_input_tokens", art::zahl},
                                                     {"cache_read_input_tokens", art::zahl}}};

// Checks one value and everything in it, keeping nothing.
error_code pruefe(od::value v, int tiefe) {
    od::json_type typ;
    if (auto fehler = v.type().get(typ)) return fehler;
    switch (typ) {
        case od::json_type::object: {
            if (tiefe >= hoechsteTiefe) return simdjson::DEPTH_ERROR;
            od::object o;
            if (auto fehler = v.get_object().get(o)) return fehler;
            for (auto feld : o) {
                std::string_view name;
                od::value wert;
                if (auto fehler = feld.unescaped_key().get(name)) return fehler;
                if (auto fehler = feld.value().get(wert)) return fehler;
                if (auto fehler = pruefe(wert, tiefe + 1)) return fehler;
            }
            return SUCCESS;
        }
        case od::json_type::array: {
            if (tiefe >= hoechsteTiefe) return simdjson::DEPTH_ERROR;
            od::array a;
            if (auto fehler = v.get_array().get(a)) return fehler;
            for (auto element : a) {
                od::value wert;
                if (auto fehler = element.get(wert)) return fehler;
                if (auto fehler = pruefe(wert, tiefe + 1)) return fehler;
            }
            return SUCCESS;
        }
        case od::json_type::string:
            return v.get_string().error();
        case od::json_type::number:
            return v.get_number().error();
        case od::json_type::boolean:
            return v.get_bool().error();
        case od::json_type::null: {
            bool null = false;
            if (auto fehler = v.is_null().get(null)) return fehler;
            return null ? SUCCESS : simdjson::N_ATOM_ERROR;
        }
    }
    return simdjson::TAPE_ERROR;
}

// The value's own text, without the blanks after it.
std::string_view ohneBlanks(std::string_view token) {
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' ||
                              token.back() == '\r'))
        token.remove_suffix(1);
    return token;
}

template <std::size_t N>
error_code kuerzeObjekt(od::object o, const std::array<mitglied, N>& mitglieder, int tiefe,
                        std::string& aus);

// A kept member's value: as it stands when it has the type the ledger reads (or is null), and
// an empty array otherwise, which every reading refuses as the value itself would be refused.
error_code kuerzeWert(od::value v, art wert, int tiefe, std::string& aus) {
    od::json_type typ;
    if (auto fehler = v.type().get(typ)) return fehler;
    const bool passt =
        typ == od::json_type::null || (wert == art::text && typ == od::json_type::string) ||
        (wert == art::zahl && typ == od::json_type::number) ||
        ((wert == art::nachricht || wert == art::nutzung) && typ == od::json_type::object);
    if (!passt) {
        aus += "[]";
        return pruefe(v, tiefe);
    }
    if (typ == od::json_type::object) {
        if (tiefe >= hoechsteTiefe) return simdjson::DEPTH_ERROR;
        od::object o;
        if (auto fehler = v.get_object().get(o)) return fehler;
        return wert == art::nachricht ? kuerzeObjekt(o, nachrichtMitglieder, tiefe + 1, aus)
                                      : kuerzeObjekt(o, nutzungMitglieder, tiefe + 1, aus);
    }
    aus += ohneBlanks(v.raw_json_token());
    return pruefe(v, tiefe);
}

template <std::size_t N>
error_code kuerzeObjekt(od::object o, const std::array<mitglied, N>& mitglieder, int tiefe,
                        std::string& aus) {
    aus += '{';
    bool erstes = true;
    for (auto feld : o) {
        std::string_view name;
        od::value wert;
        if (auto fehler = feld.unescaped_key().get(name)) return fehler;
        if (auto fehler = feld.value().get(wert)) return fehler;
        const mitglied* m = nullptr;
        for (const mitglied& kandidat : mitglieder)
            if (name.size() == kandidat.name.size() && gleichOhneGrossKlein(name, kandidat.name))
                m = &kandidat;
        if (!m) {
            if (auto fehler = pruefe(wert, tiefe + 1)) return fehler;
            continue;
        }
        if (!erstes) aus += ',';
        erstes = false;
        schreibeSchluessel(aus, name);
        if (auto fehler = kuerzeWert(wert, m->wert, tiefe + 1, aus)) return fehler;
    }
    aus += '}';
    return SUCCESS;
}

}  // namespace

error_code auszug(od::parser& parser, std::string_view zeile, std::string& aus) {
    aus.clear();
    od::document dokument;
    const simdjson::padded_string_view text(zeile.data(), zeile.size(),
                                            zeile.size() + simdjson::SIMDJSON_PADDING);
    if (auto fehler = parser.iterate(text).get(dokument)) return fehler;
    // First where the value ends, to see that only blanks follow it; then the value itself.
    std::string_view ganz;
    if (auto fehler = dokument.raw_json().get(ganz)) return fehler;
    const std::size_t ende = static_cast<std::size_t>(ganz.data() - zeile.data()) + ganz.size();
    if (zeile.find_first_not_of(" \t\n\r", ende) != std::string_view::npos)
        return simdjson::TRAILING_CONTENT;
    dokument.rewind();
    od::object o;
    if (auto fehler = dokument.get_object().get(o)) return fehler;
    return kuerzeObjekt(o, zeilenMitglieder, 1, aus);
}

}  // namespace quendrel
