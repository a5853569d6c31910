// The first scan's entries worked out the plain way, as the oracle for the ledger's faster
// reading: every line that holds "cwd" or "usage" in its bytes is parsed as a whole by the DOM
// parser, members are looked up one by one, and each usage line is counted or raises its
// answer's entry in the order of the lines. Files are given in walk order, each as its bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <simdjson.h>

#include "base/json_lesen.hpp"
#include "base/zeit.hpp"
#include "ledger/bereinigen.hpp"
#include "ledger/projektname.hpp"
#include "ledger/verbrauch.hpp"

namespace quendrel::test {

namespace referenz {

using simdjson::dom::element;
using simdjson::dom::object;

// A member of `o`: absent, null, or of `typ`; anything else fails the line.
inline bool mitgliedVom(object o, std::string_view name, simdjson::dom::element_type typ,
                        std::optional<element>& ziel) {
    const auto wert = mitglied(o, name);
    if (!wert || wert->is_null()) return true;
    if (wert->type() != typ) return false;
    ziel = *wert;
    return true;
}

inline bool text(object o, std::string_view name, std::string& ziel) {
    std::optional<element> e;
    if (!mitgliedVom(o, name, simdjson::dom::element_type::STRING, e)) return false;
    if (e) ziel = std::string(std::string_view(*e));
    return true;
}

inline bool zahl(object o, std::string_view name, std::int64_t& ziel) {
    std::optional<element> e;
    if (!mitgliedVom(o, name, simdjson::dom::element_type::INT64, e)) return false;
    if (e) ziel = std::int64_t(*e);
    return true;
}

struct zeile {
    std::string typ, zeit, anfrage, cwd, id, modell;
    bool nachricht = false, nutzung = false;
    std::int64_t ein = 0, aus = 0, cs = 0, cl = 0;
};

inline std::optional<zeile> lies(const element& wurzel) {
    if (wurzel.type() != simdjson::dom::element_type::OBJECT) return std::nullopt;
    const object o = wurzel;
    zeile z;
    std::optional<element> nachricht, nutzung;
    if (!text(o, "type", z.typ) || !text(o, "timestamp", z.zeit) ||
        !text(o, "requestId", z.anfrage) || !text(o, "cwd", z.cwd) ||
        !mitgliedVom(o, "message", simdjson::dom::element_type::OBJECT, nachricht))
        return std::nullopt;
    if (!nachricht) return z;
    z.nachricht = true;
    const object m = *nachricht;
    if (!text(m, "id", z.id) || !text(m, "model", z.modell) ||
        !mitgliedVom(m, "usage", simdjson::dom::element_type::OBJECT, nutzung))
        return std::nullopt;
    if (!nutzung) return z;
    z.nutzung = true;
    const object n = *nutzung;
    if (!zahl(n, "input_tokens", z.ein) || !zahl(n, "output_tokens", z.aus) ||
        !zahl(n, "cache_creation_input_tokens", z.cs) || !zahl(n, "cache_read_input_tokens", z.cl))
        return std::nullopt;
    return z;
}

// The line as the parser reads it, or read again as its cleaned copy when refused for its
// characters or numbers.
inline std::optional<zeile> parse(simdjson::dom::parser& parser, std::string_view roh) {
    element wurzel;
    const auto fehler = parser.parse(simdjson::padded_string(roh)).get(wurzel);
    if (!fehler) return lies(wurzel);
    if (fehler != simdjson::UTF8_ERROR && fehler != simdjson::STRING_ERROR &&
        fehler != simdjson::NUMBER_ERROR)
        return std::nullopt;
    if (parser.parse(simdjson::padded_string(bereinigt(roh))).get(wurzel)) return std::nullopt;
    return lies(wurzel);
}

}  // namespace referenz

// `cutoff`: the earliest stamp taken in; by default the ledger's eight days before `jetzt`.
inline std::vector<eintrag> referenzEintraege(const std::vector<std::string>& dateien,
                                              Zeitpunkt jetzt,
                                              std::optional<Zeitpunkt> ab = std::nullopt) {
    const Zeitpunkt cutoff = ab.value_or(jetzt - std::chrono::hours{24 * 8});
    simdjson::dom::parser parser;
    std::vector<eintrag> eintraege;
    std::map<std::string, std::optional<std::size_t>> gesehen;  // key, its entry
    for (const std::string& datei : dateien) {
        std::optional<std::string> projekt;
        const std::string_view rest(datei.data(), datei.rfind('\n') + 1);
        for (std::size_t anfang = 0; anfang < rest.size();) {
            const std::size_t ende = rest.find('\n', anfang);
            const std::string_view roh = rest.substr(anfang, ende - anfang);
            anfang = ende + 1;
            if (roh.find("\"cwd\"") == roh.npos && roh.find("\"usage\"") == roh.npos) continue;
            const auto z = referenz::parse(parser, roh);
            if (!z) continue;
            if (!projekt && !z->cwd.empty()) projekt = projektName(z->cwd);
            if (z->typ != "assistant" || !z->nutzung) continue;
            const std::string schluessel = z->id + "|" + z->anfrage;
            if (const auto alt = gesehen.find(schluessel); alt != gesehen.end()) {
                if (z->id.empty() || !alt->second) continue;
                eintrag& e = eintraege[*alt->second];
                e.ein = std::max(e.ein, z->ein);
                e.aus = std::max(e.aus, z->aus);
                e.cs = std::max(e.cs, z->cs);
                e.cl = std::max(e.cl, z->cl);
                continue;
            }
            gesehen[schluessel] = std::nullopt;
            const auto zeit = leseRfc3339(z->zeit);
            if (!zeit || *zeit < cutoff) continue;
            if (!z->modell.empty() && z->modell.front() == '<') continue;
            gesehen[schluessel] = eintraege.size();
            eintraege.push_back(
                {*zeit, z->ein, z->aus, z->cs, z->cl, z->modell, projekt.value_or(".")});
        }
    }
    return eintraege;
}

}  // namespace quendrel::test
