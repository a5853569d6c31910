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

// An entry as the ledger keeps it: the names as ids into the ledger's tables, and a number
// that grows with each entry added, so the answer's later lines find it after pruning.
struct gespeichert {
    Zeitpunkt zeit;
    std::int64_t ein, aus, cs, cl;
    std::uint32_t modell, projekt;
    std::uint64_t nummer;
};

// What the ledger knows of one transcript file.
struct dateiWissen {
    static constexpr std::uint32_t keinProjekt = UINT32_MAX;

    std::int64_t pos = 0;                 // just past the last line feed consumed
    std::int64_t gesucht = 0;             // the bytes from pos up to here hold no line feed
    std::uint32_t projekt = keinProjekt;  // name id, once a line named a working folder
    std::uint64_t runde = 0;              // the last scan whose walk found the file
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
    std::size_t zeilenGrenze;

    std::mutex mu;
    textKarte<dateiWissen> dateien;  // offsets and projects
    schluesselMenge gesehen;
    std::vector<gespeichert> eintraege;  // in ascending order of their numbers
    Zeitpunkt letzteAenderung = nullZeit;

    std::uint64_t runde = 0;           // of the scans
    std::uint64_t naechsteNummer = 1;  // of the entries
    Zeitpunkt letzteAlterung = nullZeit;

    namensTabelle modelle, projekte;
    zeilenLeser leser;
    lesePuffer<simdjson::SIMDJSON_PADDING> puffer;  // kept between files
    std::string schluessel;                         // the answer key being built
    minutenFeld minuten;
};

}  // namespace quendrel
