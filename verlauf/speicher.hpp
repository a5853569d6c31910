// The history store's file, through SQLite: opening with its checks and migrations, the day
// rows and the limit readings. One connection; not thread-safe (Verlauf's lock guards it).
// Every operation says whether the file is to be tried again later or is damaged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ledger/verbrauch.hpp"
#include "verlauf/verlauf.hpp"

namespace quendrel {

enum class speicherStand {
    gut,
    spaeter,  // full disk, locked or read-only file, missing folder: try again later
    kaputt,   // not a database, or it fails its check: to be set aside
    neuer,    // made by a newer schema than this program knows: left alone
};

class verlaufSpeicher {
public:
    static constexpr int schemaVersion = 1;

    explicit verlaufSpeicher(std::filesystem::path datei);
    ~verlaufSpeicher();
    verlaufSpeicher(const verlaufSpeicher&) = delete;
    verlaufSpeicher& operator=(const verlaufSpeicher&) = delete;

    // Opens the file (making it and its folder when missing), checks it, turns on WAL and
    // brings the schema to schemaVersion. Closed again unless gut.
    speicherStand oeffne();
    void schliesse();
    bool offen() const;

    // One transaction: the days from stand.FensterAb on replaced by the stand's rows, the
    // stand's older days only raised, and the time of this write noted.
    speicherStand schreibeTage(const TagesStand& stand);
    speicherStand schreibeAblesungen(const std::vector<LimitAblesung>& ablesungen);

    // A value noted with the days: "abgleich" (the last write's time in nanoseconds since
    // 1970) and "alles" (1 once every day the transcripts held was taken in).
    std::optional<std::int64_t> merkwert(const char* name);

    std::optional<std::vector<TagesZeile>> tage(const std::string& von, const std::string& bis);
    std::optional<std::vector<LimitAblesung>> ablesungen(Zeitpunkt von, Zeitpunkt bis);

    struct verbindung;

private:
    std::filesystem::path datei_;
    std::unique_ptr<verbindung> db_;
};

}  // namespace quendrel
