// The ledger's state behind Verbrauch, shared by the scan (verbrauch.cpp) and the summary
// (zusammenfassen.cpp). Every field is guarded by `mu`.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ledger/lesepuffer.hpp"
#include "ledger/namen.hpp"
#include "ledger/schluesselmenge.hpp"
#include "ledger/verbrauch.hpp"
#include "ledger/zeile.hpp"

namespace quendrel {

// An entry as the ledger keeps it: the names as ids into the ledger's tables.
struct gespeichert {
    Zeitpunkt zeit;
    std::int64_t ein, aus, cs, cl;
    std::uint32_t modell, projekt;
};

struct textHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <typename Wert>
using textKarte = std::unordered_map<std::string, Wert, textHash, std::equal_to<>>;

// Scratch space of the summary: one slot per minute of the seven days, plus slack for the
// minute being counted. Kept so that a summary need not allocate and fault in 90 KB anew.
struct minutenFeld {
    static constexpr std::size_t laenge = 7 * 1440 + 3;
    std::vector<std::int64_t> summe;
    std::vector<char> da;
};

struct Verbrauch::innen {
    std::vector<std::filesystem::path> ordner;
    std::size_t blockGroesse;

    std::mutex mu;
    textKarte<std::int64_t> pos;
    schluesselMenge gesehen;
    std::vector<gespeichert> eintraege;
    textKarte<std::uint32_t> projektVon;  // project name ids
    Zeitpunkt letzteAenderung = nullZeit;

    namensTabelle modelle, projekte;
    zeilenLeser leser;
    lesePuffer<simdjson::SIMDJSON_PADDING> puffer;  // kept between files
    std::string schluessel;                         // the answer key being built
    minutenFeld minuten;
};

}  // namespace quendrel
