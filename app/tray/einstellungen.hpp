// The user's choices that outlive a run, in a small JSON file of the program's own,
// {"warnungen":true}. A missing, unreadable or damaged file gives the defaults; members it does
// not know are ignored. Any thread; the caller keeps two writes from overlapping.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quendrel {

struct Einstellungen {
    bool Warnungen = true;  // desktop notifications when a limit reaches 80 % and 95 %
    bool operator==(const Einstellungen&) const = default;
};

// Where the file is (einstellungen_xdg.cpp, einstellungen_win.cpp): on Linux in the XDG
// configuration folder, $XDG_CONFIG_HOME/quendrel/einstellungen.json (by default below
// ~/.config); on Windows beside the first-start marker, ~/.quendrel/einstellungen.json.
// Relative to the current folder without a home folder.
std::filesystem::path einstellungsDatei();

// Where older versions kept it, where that is another place (Linux: ~/.quendrel/); else empty.
std::filesystem::path alteEinstellungsDatei();

// Moves the choices from `alt` to `neu` when only `alt` holds a file: read once, written at
// `neu`, then removed at `alt`. Nothing happens when `neu` exists (its choices win), `alt` is
// empty, missing or unreadable, or writing fails (the old file then stays for a later try).
void ziehEinstellungenUm(const std::filesystem::path& alt, const std::filesystem::path& neu);

// The file's JSON text, and the choices read from one; the defaults when it is no such text.
std::string alsJson(const Einstellungen& e);
Einstellungen leseEinstellungenAus(std::string_view json);

Einstellungen leseEinstellungen(const std::filesystem::path& datei);

// Writes the whole file anew (its folder too), through a temporary file beside it so that a
// crash never leaves half a file. False when that fails.
bool schreibeEinstellungen(const std::filesystem::path& datei, const Einstellungen& e);

}  // namespace quendrel
