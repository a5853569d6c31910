// The history store: per local day, model and project the ledger's counts, kept beyond the
// transcripts' life, and the limit readings of every refresh, in one SQLite file. One
// long-lived instance per process; every operation may be called from any thread. Writes go to
// the store's own worker (or run at once when it has none); nothing fails upward: a store that
// cannot be written (full disk, locked, read-only folder) is tried again later, one that is
// damaged is set aside under a dated name and started afresh.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/zeit.hpp"
#include "ledger/verbrauch.hpp"

namespace quendrel {

// One limit reading as a refresh saw it. The kinds are the tool's own words ("session",
// "weekly_all", "weekly_scoped", "monthly", "extra_usage", or any other it reports); a scoped
// cap names its scope and the scope's display name; extra usage may carry amounts.
struct LimitAblesung {
    Zeitpunkt Zeit = nullZeit;       // when the refresh read it
    std::string Art;                 // the limit's kind
    std::string Bereich;             // the scope's id ("opus", a surface), empty when unscoped
    std::string Name;                // the scope's display name ("Opus"), empty when none
    double Prozent = 0;              // percent used, as the tool gave it
    std::optional<Zeitpunkt> Reset;  // the next reset, when the tool names one
    std::optional<double> Genutzt;   // an amount used (credits), when the tool names one
    std::optional<double> Grenze;    // the amount's limit, when the tool names one
    bool operator==(const LimitAblesung&) const = default;
};

struct VerlaufEinstellungen {
    // The store's file; empty: verlaufDatei(), the user's data folder.
    std::filesystem::path Datei;
    // Whether writes go to a worker of the store's own (the program), or run on the caller's
    // thread (quendrel-status, tests).
    bool Arbeiter = true;
    // The least time between two day writes while the ledger keeps changing, and the wait
    // before a write that failed (full disk, locked file) is tried again.
    std::chrono::milliseconds Abgleichtakt{10'000};
    std::chrono::milliseconds Wiederholung{30'000};
};

// The store's file in the user's data folder: $XDG_DATA_HOME/quendrel/verlauf.sqlite (by
// default ~/.local/share/quendrel/) on Linux, %LOCALAPPDATA%\Quendrel\verlauf.sqlite on
// Windows.
std::filesystem::path verlaufDatei();

class Verlauf {
public:
    // Opens the store, makes it (and its folder) when missing, checks it and brings its schema
    // up to date. A damaged file is renamed aside first; a store that cannot be opened now is
    // tried again on the next write.
    explicit Verlauf(VerlaufEinstellungen einstellungen = {});
    ~Verlauf();  // finishes what is queued, then closes the store
    Verlauf(const Verlauf&) = delete;
    Verlauf& operator=(const Verlauf&) = delete;

    // How far back the ledger's first scan has to look so that the store misses no day:
    // nullZeit (every day the transcripts hold) until the store has once taken in every day,
    // then the start of the day of its last write, or the ledger's own eight days if later.
    Zeitpunkt Rueckblick(Zeitpunkt jetzt);

    // Tells the store that the ledger may have changed. The days it holds in full are written
    // when they changed, at most once per Abgleichtakt (the first time at once): the days of
    // the ledger's eight days as the ledger counts them, older ones only ever raised. Cheap
    // enough for every turn of the update loop; the ledger must outlive the store. Once the
    // older days a first scan took in are written, the ledger is told to let them go.
    void Abgleichen(Verbrauch& verbrauch);

    // Stores the readings of one refresh.
    void SpeichereAblesungen(std::vector<LimitAblesung> ablesungen);

    // The readings taken from `von` up to and including `bis`, oldest first (in the order
    // stored within one time). Empty when the store cannot be read.
    std::vector<LimitAblesung> Ablesungen(Zeitpunkt von, Zeitpunkt bis);

    // The day rows from the local date `vonTag` up to and including `bisTag` (both
    // YYYY-MM-DD), by date, then model, then project. Empty when the store cannot be read.
    std::vector<TagesZeile> Tage(const std::string& vonTag, const std::string& bisTag);

    // The notice that a damaged store was set aside (naming the file it now has), or empty.
    std::string Hinweis() const;

    // Waits until everything queued so far was written or failed (quendrel-status, tests).
    void Warten();

    struct innen;

private:
    std::unique_ptr<innen> z_;
};

}  // namespace quendrel
