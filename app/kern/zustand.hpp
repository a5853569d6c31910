// The state record the page receives once a second: the last summary plus the display,
// login and autostart state at the moment of the call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/version.hpp"
#include "ledger/zusammenfassung.hpp"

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
};

// The record's compact JSON text, or none when its summary has no JSON form.
std::optional<std::string> alsJson(const Zustand& z);

}  // namespace quendrel
