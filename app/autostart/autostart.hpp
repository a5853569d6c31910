// The autostart state and the first start. Each call reads or writes the stored state anew,
// so a change made outside the program shows at the next call; no lock is needed. Any
// thread may call these.
#pragma once

#include <optional>
#include <string>

namespace quendrel {

// True when the program is registered to start hidden at the user's sign-in. On Windows a Run
// value that names no existing program reads as off: nothing would start.
bool AutostartAktiv();

// Registers (true) or removes (false) the start at sign-in. Yields the error text when that
// fails; removing a registration that does not exist is an error too.
std::optional<std::string> SetzeAutostart(bool an);

// When a registration exists, makes it start this program: one that names another (a moved
// folder, a reinstall elsewhere, another copy run before) or no longer existing program is
// written anew. Without a registration nothing is written: off stays off. Failures are ignored.
void AutostartAuffrischen();

// On the first start (no marker file), switches autostart on and writes the marker
// ~/.quendrel/app.json. Later starts only refresh the registration (AutostartAuffrischen).
// Failures are ignored.
void ersterStart();

}  // namespace quendrel
