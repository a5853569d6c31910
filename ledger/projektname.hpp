// The project name of a working folder: its last element, read the same way for Windows and
// POSIX paths, since transcripts from either may be present. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace quendrel {

// Trailing slashes and backslashes are dropped; both separate elements; a leading drive (C:)
// or network share (\\server\share) is no element. Only a volume left gives "\", nothing at
// all gives ".". C:\Users\anna\webshop\ and /home/anna/webshop both give webshop.
std::string projektName(std::string_view cwd);

}  // namespace quendrel
