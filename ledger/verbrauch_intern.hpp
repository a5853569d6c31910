// The ledger's state behind Verbrauch, shared by the scan (verbrauch.cpp) and the summary
// (zusammenfassen.cpp). Every field is guarded by `mu`.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ledger/lesepuffer.hpp"
#include "ledger/namen.hpp"
#include "ledger/schluesselmenge.hpp"
#include "ledger/suchplan.hpp"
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

// Running totals of the summary, kept in step with `eintraege` as entries are added, raised
// and pruned, so that a summary reads them instead of walking every entry. Built by the first
// summary (a scan before it pays nothing for them); the day totals are built again whenever a
// summary's local midnights differ from those they were made for, as on a new day or a
// changed time zone.
struct summenStand {
    // One minute, numbered as the summary numbers minutes, with its entries' tokens and
    // their count. A minute whose entries were all pruned stays, with none, until the next
    // summary drops it.
    struct minute {
        std::int64_t nr, summe, anzahl;
    };

    bool minutenGebaut = false;
    std::vector<minute> minuten;  // ascending by number, in one piece for the summary's walk
    std::size_t leereMinuten = 0;
    // The entries' numbers per minute, so that a minute cut by a time window can be counted
    // entry by entry.
    std::unordered_map<std::int64_t, std::vector<std::uint64_t>> nummern;

    bool tageGebaut = false;
    std::array<Zeitpunkt, 8> mitternacht{};  // what the day totals were made for
    std::array<std::int64_t, 7> tage{};
    std::array<std::int64_t, 4> teileHeute{};
    std::int64_t anfragenHeute = 0;
    // Tokens and entries of the seven days per model id and per project id; an id with
    // entries is ranked even when its tokens add up to 0.
    std::vector<std::int64_t> modellSumme, modellAnzahl, projektSumme, projektAnzahl;

    std::vector<std::string> anzeigeNamen;  // modellName per model id, as far as needed
    std::vector<std::int64_t> werte;        // scratch space of the minute high mark
};

struct Verbrauch::innen {
    explicit innen(std::unique_ptr<ordnerWaechter> waechter) : plan(std::move(waechter)) {}

    std::vector<std::filesystem::path> ordner;
    std::size_t blockGroesse = Verbrauch::standardBlock;
    std::size_t zeilenGrenze = Verbrauch::standardZeilenGrenze;

    suchPlan plan;

    std::mutex mu;
    textKarte<dateiWissen> dateien;  // offsets and projects
    schluesselMenge gesehen;
    std::vector<gespeichert> eintraege;  // in ascending order of their numbers
    Zeitpunkt letzteAenderung = nullZeit;

    std::uint64_t runde = 0;        // of the scans
    std::uint64_t aenderungen = 0;  // entries added, raised or dropped
    Zeitpunkt letzterScan = nullZeit;
    // Every entry stamped from here on is held: the earliest cutoff of the first scan, moved
    // up by each pruning. Zeitpunkt::max() before the first scan.
    Zeitpunkt vollAb = Zeitpunkt::max();
    bool alles = false;                // the first scan looked back without limit
    bool weitOffen = false;            // the first scan took in older days not yet let go
    bool weitAlt = false;              // entries older than the eight days are still held
    std::uint64_t naechsteNummer = 1;  // of the entries
    Zeitpunkt letzteAlterung = nullZeit;

    // The last answers to TokensSeit, which every turn asks again with the same windows, the
    // short ones moved on by a second.
    struct tokenAntworten {
        std::uint64_t stand = ~std::uint64_t{0};  // `aenderungen` when they were worked out
        std::vector<Verbrauch::TokenFrage> fragen;
        std::vector<std::int64_t> summen;
        // For each question, when its earliest counted entry was stamped (max() for none):
        // up to then its window's start may move on without changing the answer.
        std::vector<Zeitpunkt> frueheste;
    } tokenAntworten;

    namensTabelle modelle, projekte;
    zeilenLeser leser;
    lesePuffer<simdjson::SIMDJSON_PADDING> puffer;  // kept between files
    std::string schluessel;                         // the answer key being built
    summenStand summen;
};

// Keep the summary's running totals in step; called under `mu` right after an entry was
// added, raised (with its counts before and after) or just before it is pruned.
void summenNeu(Verbrauch::innen& z, const gespeichert& e);
void summenErhoeht(Verbrauch::innen& z, const gespeichert& vorher, const gespeichert& nachher);
void summenEntfernt(Verbrauch::innen& z, const gespeichert& e);
// About how many bytes the running totals take.
std::size_t summenBytes(const Verbrauch::innen& z);

}  // namespace quendrel
