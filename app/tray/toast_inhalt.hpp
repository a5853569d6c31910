// The content of a limit warning's toast on Windows: the small ToastGeneric template with the
// title and the text as its two lines. Pure, so that it is tested on every platform.
#pragma once

#include <string>

namespace quendrel {

// The toast's XML for `titel` and `text` (UTF-8). Both are taken as text: markup characters
// are escaped, and characters that XML 1.0 does not allow are left out, so no title can
// change the template or make it unreadable.
std::string toastInhalt(const std::string& titel, const std::string& text);

}  // namespace quendrel
