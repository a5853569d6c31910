#include "ledger/zeile.hpp"

#include "base/json_lesen.hpp"
#include "ledger/bereinigen.hpp"

namespace quendrel {

namespace {

using simdjson::dom::element;
using simdjson::dom::object;

bool leseText(object o, std::string_view name, std::string_view& ziel) {
    const auto wert = mitglied(o, name);
    if (!wert || wert->is_null()) return true;
    return !wert->get_string().get(ziel);
}

bool leseZahl(object o, std::string_view name, std::int64_t& ziel) {
    const auto wert = mitglied(o, name);
    if (!wert || wert->is_null()) return true;
    // get_int64 refuses doubles (any fraction or exponent), strings and values beyond int64.
    return !wert->get_int64().get(ziel);
}

// An optional object member: absent or null leave `ziel` empty; anything else but an object
// fails.
bool leseObjekt(object o, std::string_view name, std::optional<object>& ziel) {
    const auto wert = mitglied(o, name);
    if (!wert || wert->is_null()) return true;
    object innen;
    if (wert->get_object().get(innen)) return false;
    ziel = innen;
    return true;
}

bool leseNutzung(object o, nutzung& n) {
    return leseZahl(o, "input_tokens", n.Input) && leseZahl(o, "output_tokens", n.Output) &&
           leseZahl(o, "cache_creation_input_tokens", n.CacheCreation) &&
           leseZahl(o, "cache_read_input_tokens", n.CacheRead);
}

bool leseNachricht(object o, nachricht& n) {
    std::optional<object> usage;
    if (!leseText(o, "id", n.ID) || !leseText(o, "model", n.Model) ||
        !leseObjekt(o, "usage", usage))
        return false;
    if (usage) {
        n.Usage.emplace();
        if (!leseNutzung(*usage, *n.Usage)) return false;
    }
    return true;
}

std::optional<jsonZeile> leseObjektZeile(element wurzel) {
    object o;
    if (wurzel.get_object().get(o)) return std::nullopt;
    jsonZeile z;
    std::optional<object> message;
    if (!leseText(o, "type", z.Type) || !leseText(o, "timestamp", z.Timestamp) ||
        !leseText(o, "requestId", z.RequestID) || !leseText(o, "cwd", z.Cwd) ||
        !leseObjekt(o, "message", message))
        return std::nullopt;
    if (message) {
        z.Message.emplace();
        if (!leseNachricht(*message, *z.Message)) return std::nullopt;
    }
    return z;
}

// Errors that come from characters or number ranges inside an otherwise sound line.
bool heilbar(simdjson::error_code fehler) {
    return fehler == simdjson::UTF8_ERROR || fehler == simdjson::STRING_ERROR ||
           fehler == simdjson::NUMBER_ERROR;
}

}  // namespace

std::optional<jsonZeile> zeilenLeser::lies(std::string_view zeile) {
    element wurzel;
    auto fehler =
        parser_.parse(reinterpret_cast<const std::uint8_t*>(zeile.data()), zeile.size(), false)
            .get(wurzel);
    if (!fehler) return leseObjektZeile(wurzel);
    if (!heilbar(fehler)) return std::nullopt;
    ersatz_ = simdjson::padded_string(bereinigt(zeile));
    if (parser_.parse(ersatz_).get(wurzel)) return std::nullopt;
    return leseObjektZeile(wurzel);
}

void zeilenLeser::begrenzeSpeicher(std::size_t grenze) {
    if (parser_.capacity() > grenze) parser_ = simdjson::dom::parser{};
    if (ersatz_.size() > grenze) ersatz_ = simdjson::padded_string{};
}

}  // namespace quendrel
