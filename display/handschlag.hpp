// The greeting on one freshly opened port: hellos at once and every 700 ms, 200 ms waits for
// a device line, a 4-second window. Runs on the caller's thread (the update loop).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "display/uhr.hpp"
#include "display/zeilen.hpp"

namespace quendrel {

// The firmware version from the device's reply (empty when the reply names none), or none
// when the window ends or the reader's queue closes first. `sendeHallo` writes one hello in
// at most the time it is given, which is what is left of the window; its outcome does not
// matter, since a failed write shows through the queue or the window.
std::optional<std::string> handschlag(Zeilen& zeilen,
                                      const std::function<void(Dauer hoechstens)>& sendeHallo,
                                      Uhr& uhr);

}  // namespace quendrel
