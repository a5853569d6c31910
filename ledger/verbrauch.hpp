// The usage ledger: reads what Claude Code appended to its transcript files and keeps the
// usage entries of the last eight days, then condenses them into the summary record.
// One long-lived instance per process; every public operation takes the ledger's own lock,
// so any thread may call them. Nothing fails: unreadable folders, files and lines are passed
// over and the next scan tries again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/zeit.hpp"
#include "ledger/zusammenfassung.hpp"

namespace quendrel {

// One usage entry: an answer's timestamp, its four token counts, model id and project name.
struct eintrag {
    Zeitpunkt zeit;
    std::int64_t ein = 0, aus = 0, cs = 0, cl = 0;
    std::string modell, projekt;
};

// One local calendar day's counts for one model id and project, by the ledger's rules: the
// four token counts and the number of answers.
struct TagesZeile {
    std::string Tag;  // the local date, YYYY-MM-DD
    std::string Modell, Projekt;
    std::int64_t Ein = 0, Aus = 0, Cs = 0, Cl = 0, Antworten = 0;
    bool operator==(const TagesZeile&) const = default;
};

// The days a ledger holds in full, as seen at `Jetzt`.
struct TagesStand {
    Zeitpunkt Jetzt = nullZeit;
    std::string VollAb;              // the first day held in full; empty when none is
    std::string FensterAb;           // the first day wholly inside the eight days before Jetzt
    bool Alles = false;              // the scans took in every day the transcripts hold
    std::vector<TagesZeile> Zeilen;  // the days from VollAb on, by date, model, project
};

// The two transcript folders below the home folder: .claude/projects, then
// .config/claude/projects. Relative to the working folder when there is no home folder.
std::vector<std::filesystem::path> datenOrdner();

// How a scan finds what changed: by walking every folder each time, or by the platform's
// change notification with a walk now and then (ledger/suchplan.hpp). Both read the same.
enum class Suchweise { durchlauf, benachrichtigung };

class Verbrauch {
public:
    // Block size of the bounded reads: a file's unread part is read in pieces of this size,
    // a longer line as a whole once its line feed has been found.
    static constexpr std::size_t standardBlock = 256 << 10;
    // A line longer than this is passed over up to its line feed, so memory stays bounded
    // whatever a file holds; well above the longest lines Claude Code writes.
    static constexpr std::size_t standardZeilenGrenze = std::size_t{256} << 20;

    Verbrauch();  // the folders of datenOrdner(), with change notification
    explicit Verbrauch(std::vector<std::filesystem::path> ordner,
                       std::size_t blockGroesse = standardBlock,
                       std::size_t zeilenGrenze = standardZeilenGrenze,
                       Suchweise weise = Suchweise::durchlauf);
    ~Verbrauch();
    Verbrauch(const Verbrauch&) = delete;
    Verbrauch& operator=(const Verbrauch&) = delete;

    // One scan: reads what was appended to every transcript file changed in the last eight
    // days (counted back from `jetzt`), then drops entries older than that if any were added,
    // what it knew of files that are gone, and answer keys met more than nine days ago. With
    // change notification only the files reported changed are looked at, between walks.
    void Aktualisieren();
    void Aktualisieren(Zeitpunkt jetzt);
    // As above; the first scan also takes in what is older than the eight days, back to `ab`
    // (nullZeit: everything the transcripts hold), for a history to be filled, and keeps it
    // until AlteTageFreigeben. Later scans read the eight days only.
    void Aktualisieren(Zeitpunkt jetzt, Zeitpunkt ab);

    // The counts per local day, model id and project of the days the ledger holds in full.
    TagesStand Tagessummen() const;
    // The older days of the first scan were taken over: the next scan may drop them.
    void AlteTageFreigeben();
    // Grows with every entry added, raised or dropped: whether Tagessummen may have changed.
    std::uint64_t Aenderungen() const;

    // The summary of the entries as seen at `jetzt`, carrying `limits` unchanged.
    Zusammenfassung Zusammenfassen(std::optional<LimitWerte> limits);
    Zusammenfassung Zusammenfassen(std::optional<LimitWerte> limits, Zeitpunkt jetzt);

    // Tokens since a moment, of every model or of those whose id holds `modell` (any letter
    // case: "Sonnet" counts claude-sonnet-4-5): one answer per question, in one pass.
    struct TokenFrage {
        Zeitpunkt seit{};
        std::string modell;
    };
    std::vector<std::int64_t> TokensSeit(const std::vector<TokenFrage>& fragen) const;

    // The entries in the order they were read, and the newest modification time seen (nullZeit
    // before the first): a view for tools and tests.
    std::vector<eintrag> Eintraege() const;
    Zeitpunkt LetzteAenderung() const;

    // The folders it reads, as given; and how many transcript files changed in the last eight
    // days it found below them at its last scan (what it reads at all).
    const std::vector<std::filesystem::path>& Ordner() const;
    std::size_t Dateien() const;

    // What the ledger holds and about how many bytes that takes, in all and for the answer
    // keys: a view for tools, tests and benchmarks.
    struct Umfang {
        std::size_t schluessel = 0, dateien = 0, eintraege = 0, bytes = 0, schluesselBytes = 0;
    };
    Umfang Bestand() const;

    struct innen;

private:
    std::unique_ptr<innen> z_;
};

// Every (name, total) of `summen` once, largest total first; equal totals in any order.
std::vector<rang> sortiert(const std::unordered_map<std::string, std::int64_t>& summen);

// The short display name of a model id: claude-sonnet-4-5-20250929 gives "Sonnet 4.5".
std::string modellName(std::string_view id);

}  // namespace quendrel
