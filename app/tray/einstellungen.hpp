// The user's choices that outlive a run, in a small JSON file of the program's own beside the
// first-start marker: ~/.quendrel/einstellungen.json, {"warnungen":true}. A missing, unreadable
// or damaged file gives the defaults; members it does not know are ignored. Any thread; the
// caller keeps two writes from overlapping.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quendrel {

struct Einstellungen {
    bool Warnungen = true;  // desktop notifications when a limit reaches 80 % and 95 %
    bool operator==(const Einstellungen&) const = default;
};

// ~/.quendrel/einstellungen.json (relative to the current folder without a home folder).
std::filesystem::path einstellungsDatei();

// The file's JSON text, and the choices read from one; the defaults when it is no such text.
std::string alsJson(const Einstellungen& e);
Einstellungen leseEinstellungenAus(std::string_view json);

Einstellungen leseEinstellungen(const std::filesystem::path& datei);

// Writes the whole file anew (its folder too), through a temporary file beside it so that a
// crash never leaves half a file. False when that fails.
bool schreibeEinstellungen(const std::filesystem::path& datei, const Einstellungen& e);

}  // namespace quendrel
