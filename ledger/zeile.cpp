#include "ledger/zeile.hpp"

#include <array>

#include "base/json_lesen.hpp"
#include "ledger/auszug.hpp"
#include "ledger/bereinigen.hpp"

namespace quendrel {

namespace {

using simdjson::dom::element;
using simdjson::dom::object;

// The members named in `namen`, found in one walk over the object's members: for each name the
// first member with exactly that name, else the first whose name equals it regardless of ASCII
// case; absent when there is none.
template <std::size_t N>
std::array<std::optional<element>, N> mitglieder(object o,
                                                 const std::array<std::string_view, N>& namen) {
    std::array<std::optional<element>, N> werte;
    std::array<bool, N> genau{};
    for (auto [schluessel, wert] : o)
        for (std::size_t k = 0; k < N; ++k) {
            // Most keys of a transcript line differ from the names of their length in the first
            // letter whatever its case; only the rest are compared in full.
            if (genau[k] || schluessel.size() != namen[k].size() ||
                (schluessel[0] | 0x20) != (namen[k][0] | 0x20))
                continue;
            if (schluessel == namen[k]) {
                werte[k] = wert;
                genau[k] = true;
            } else if (!werte[k] && gleichOhneGrossKlein(schluessel, namen[k])) {
                werte[k] = wert;
            }
        }
    return werte;
}

bool leseText(const std::optional<element>& wert, std::string_view& ziel) {
    if (!wert || wert->is_null()) return true;
    return !wert->get_string().get(ziel);
}

bool leseZahl(const std::optional<element>& wert, std::int64_t& ziel) {
    if (!wert || wert->is_null()) return true;
    // get_int64 refuses doubles (any fraction or exponent), strings and values beyond int64.
    return !wert->get_int64().get(ziel);
}

// An optional object member: absent or null leave `ziel` empty; anything else but an object
// fails.
bool leseObjekt(const std::optional<element>& wert, std::optional<object>& ziel) {
    if (!wert || wert->is_null()) return true;
    object innen;
    if (wert->get_object().get(innen)) return false;
    ziel = innen;
    return true;
}

bool leseNutzung(object o, nutzung& n) {
    static constexpr std::array<std::string_view, 4> namen{
        "input_tokens", "output_tokens", "cache_creation_input_tokens", "cache_read_input_tokens"};
    const auto w = mitglieder(o, namen);
    return leseZahl(w[0], n.Input) && leseZahl(w[1], n.Output) && leseZahl(w[2], n.CacheCreation) &&
           leseZahl(w[3], n.CacheRead);
}

bool leseNachricht(object o, nachricht& n) {
    static constexpr std::array<std::string_view, 3> namen{"id", "model", "usage"};
    const auto w = mitglieder(o, namen);
    std::optional<object> usage;
    if (!leseText(w[0], n.ID) || !leseText(w[1], n.Model) || !leseObjekt(w[2], usage)) return false;
    if (usage) {
        n.Usage.emplace();
        if (!leseNutzung(*usage, *n.Usage)) return false;
    }
    return true;
}

std::optional<jsonZeile> leseObjektZeile(element wurzel) {
    static constexpr std::array<std::string_view, 5> namen{"type", "timestamp", "requestId", "cwd",
                                                           "message"};
    object o;
    if (wurzel.get_object().get(o)) return std::nullopt;
    const auto w = mitglieder(o, namen);
    jsonZeile z;
    std::optional<object> message;
    if (!leseText(w[0], z.Type) || !leseText(w[1], z.Timestamp) || !leseText(w[2], z.RequestID) ||
        !leseText(w[3], z.Cwd) || !leseObjekt(w[4], message))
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
    if (zeile.size() >= auszugAb_) return liesAuszug(zeile);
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

// The extract is read as the whole line would be; a line refused for its characters or numbers
// is cleaned and cut down again.
std::optional<jsonZeile> zeilenLeser::liesAuszug(std::string_view zeile) {
    auto fehler = auszug(auszugParser_, zeile, auszug_);
    if (fehler && heilbar(fehler)) {
        ersatz_ = simdjson::padded_string(bereinigt(zeile));
        fehler = auszug(auszugParser_, ersatz_, auszug_);
    }
    element wurzel;
    if (fehler || parser_.parse(auszug_).get(wurzel)) return std::nullopt;
    return leseObjektZeile(wurzel);
}

void zeilenLeser::begrenzeSpeicher(std::size_t grenze) {
    if (parser_.capacity() > grenze) parser_ = simdjson::dom::parser{};
    if (auszugParser_.capacity() > grenze) auszugParser_ = simdjson::ondemand::parser{};
    if (auszug_.capacity() > grenze) auszug_ = std::string{};
    if (ersatz_.size() > grenze) ersatz_ = simdjson::padded_string{};
}

}  // namespace quendrel
