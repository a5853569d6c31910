// Paths for the system's W functions beyond MAX_PATH. A path in the extended form (\\?\C:\...,
// \\?\UNC\server\share\...) reaches 32767 characters whether or not long paths are switched
// on for the machine; the system then takes it as it stands: no separator is turned round, no
// "." or ".." part resolved, and a name keeps a trailing dot or space that the usual form
// drops. Any thread may call this.
#pragma once

#include <string>
#include <string_view>

namespace quendrel {

// `pfad` in the extended form. An absolute path written with backslashes alone and holding no
// "." or ".." part (one the program put together from names the system listed, say) gets the
// prefix as it stands, so every name stays as it was listed; any other is first made absolute
// and normalised as the usual form would be (against the working folder). A trailing separator
// is dropped (except after a drive's root), so names can be appended with one backslash. A
// path already in that form or naming a device (\\.\) stays as it is; so do one the system
// cannot make absolute and the empty path.
std::wstring erweiterterPfad(std::wstring_view pfad);

}  // namespace quendrel
