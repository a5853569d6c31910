// The system's own text for a Win32 error code, as UTF-8 without the line end Windows adds;
// "Fehler <code>" when the system has none. Any thread.
#pragma once

#include <string>

namespace quendrel {

std::string systemText(unsigned long code);

}  // namespace quendrel
