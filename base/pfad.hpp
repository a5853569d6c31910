// Paths cross the program as UTF-8 text or as std::filesystem::path, and only these two
// functions turn one into the other. Never path(std::string) or path::string(): on Windows
// those read and write the ANSI code page, which loses every name outside it (a profile
// folder C:\Users\Jürgen on a system whose code page lacks ü). Windows backends widen the
// UTF-8 text for the system (base/utf16_win.hpp).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quendrel {

std::filesystem::path pfadAus(std::string_view utf8);
std::string pfadText(const std::filesystem::path& pfad);

// pfadText of `pfad`, with `name` written for `basis` where `pfad` lies below it (an absolute
// `basis`), so "/home/anna/.claude" reads "~/.claude".
std::string pfadTextMit(const std::filesystem::path& pfad, const std::filesystem::path& basis,
                        std::string_view name);

}  // namespace quendrel
