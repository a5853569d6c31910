// The state record the page receives once a second: the last summary plus the display,
// login and autostart state at the moment of the call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/version.hpp"
#include "ledger/zusammenfassung.hpp"
#include "limits/vorschau.hpp"

namespace quendrel {

// "linux" or "windows": the platform the program was built for.
std::string_view systemName();

struct Zustand {
    Zusammenfassung zusammenfassung;  // its members stand at the top level of the JSON
    bool DisplayVerbunden = false;
    std::string Anschluss;
    std::string Firmware;
    bool ClaudeGefunden = false;
    std::int64_t Angemeldet = 0;
    std::string Abo;
    bool AnmeldungLaeuft = false;
    bool Autostart = false;
    std::string Version{programmVersion};
    std::string System;
    // Every limit with its forecast and the cap that binds; written after the members above
    // as "grenzen" and "bindend".
    Vorschau vorschau;
    // Where the page's empty states say Quendrel looked: the transcript folders and how many
    // transcript files of the last eight days the last scan found there (-1 before the first
    // scan); the places searched for the claude tool, given only while it is not found.
    std::vector<std::string> TranskriptOrdner;
    std::int64_t TranskriptDateien = -1;
    std::vector<std::string> ClaudeSuchorte;
};

// The record's compact JSON text, or none when its summary has no JSON form.
std::optional<std::string> alsJson(const Zustand& z);

}  // namespace quendrel
