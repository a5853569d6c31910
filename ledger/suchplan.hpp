// Which files a scan looks at: all of them, by walking the folders, or only those a watcher
// reported. A walk is due on the first scan, whenever the watcher cannot vouch for its report,
// and about once a minute as a safety net (a change the watcher cannot see, such as a file
// reached through a link, is then found at the latest). Used by the ledger under its lock.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/zeit.hpp"
#include "ledger/waechter.hpp"

namespace quendrel {

class suchPlan {
public:
    static constexpr auto durchlaufTakt = std::chrono::minutes{1};

    // Without a watcher every scan walks.
    explicit suchPlan(std::unique_ptr<ordnerWaechter> waechter);

    // Before a scan at `jetzt` of the folders `ordner`: nothing when the scan is to walk them
    // all (the watcher is armed anew first where it must be), else the reported files, sorted
    // in the order the walk would meet them.
    std::optional<std::vector<std::string>> vorScan(
        const std::vector<std::filesystem::path>& ordner, Zeitpunkt jetzt);

    // After a walk that vorScan called for: `gefunden` are the files in which the walk found
    // what the ledger had not read. Where watches stood before the walk, each of these must
    // have been reported by now; one that was not shows watches that went deaf, and the next
    // scan sets them up again and walks. What is reported meanwhile goes to the next scan.
    void nachDurchlauf(const std::vector<std::string>& gefunden);

private:
    std::unique_ptr<ordnerWaechter> waechter_;
    bool bereit_ = false;     // armed, and complete in every report since
    bool neuAufbau_ = false;  // the watches missed a change: set up again before the next walk
    bool pruefen_ = false;    // the last walk ran with watches set up before it
    std::vector<std::string> gemeldet_;  // reported before that walk, or kept for the next scan
    Zeitpunkt letzterDurchlauf_ = nullZeit, letzterAufbau_ = nullZeit;
};

// Sorts `pfade` in the walk's order: by the folder of `ordner` they lie in, in that order,
// then name by name in ascending byte order, as the walk goes depth first through sorted
// folders. A path below none of them goes last.
void inDurchlaufOrdnung(std::vector<std::string>& pfade,
                        const std::vector<std::filesystem::path>& ordner);

}  // namespace quendrel
