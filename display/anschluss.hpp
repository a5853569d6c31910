// Opening one serial port by name, implemented once per platform (anschluss_posix.cpp).
// Any thread may call it; it yields no port when the port is busy, absent, not a terminal
// or cannot be configured.
#pragma once

#include <memory>
#include <string>

#include "display/seriell.hpp"

namespace quendrel {

std::shared_ptr<SeriellerAnschluss> oeffneAnschluss(const std::string& name, int baud);

}  // namespace quendrel
