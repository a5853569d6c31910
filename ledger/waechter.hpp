// Change notification for the transcript folders: tells a scan which files may have changed
// since the last one, so that a steady scan looks at those files alone instead of walking
// every folder. Whenever a watcher cannot vouch for its report the ledger walks instead
// (ordner.hpp), so a watcher may report too much but never too little. Backends:
// waechter_linux.cpp (inotify), waechter_win.cpp (ReadDirectoryChangesW) and waechter_ohne.cpp
// (none; every scan walks). Used by one thread at a time: the ledger, under its lock.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quendrel {

struct aenderungen {
    // False when changes may have gone unreported: a folder was created, moved or removed, a
    // missing root appeared, events were lost or a watch broke. Only a full walk tells then,
    // and the watches may no longer cover the tree: every report stays false until the next
    // `beobachte`.
    bool vollstaendig = true;
    // The files that may have been created, written, touched, moved in or out, or deleted,
    // each once, in no particular order; spelled as the walk spells them (the root's text,
    // then the names below it joined with the platform's separator), only names ending in
    // the watched ending.
    std::vector<std::string> pfade;
};

class ordnerWaechter {
public:
    virtual ~ordnerWaechter() = default;

    // Starts afresh: drops whatever is pending and watches every folder the walk would enter
    // below `wurzeln` (a root that is a link is followed, links below it are not). A root that
    // does not exist yet is looked for at each `abholen`. Called right before a full walk, so
    // that every change from then on is reported. False when not everything could be watched
    // (no watches left, a root that is a file): the ledger then walks on each scan.
    virtual bool beobachte(const std::vector<std::filesystem::path>& wurzeln) = 0;

    // What changed since `beobachte` or the last call; never waits.
    virtual aenderungen abholen() = 0;
};

// The platform's watcher for files whose names end in `endung`; nullptr where there is none.
std::unique_ptr<ordnerWaechter> neuerWaechter(std::string_view endung);

}  // namespace quendrel
