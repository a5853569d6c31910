// The user's home folder: on POSIX $HOME, else the passwd entry of the current user; on
// Windows the profile folder, USERPROFILE. Empty when none is given (callers then work
// relative to the current folder). Any thread may call it.
#pragma once

#include <filesystem>
#include <string>

namespace quendrel {

std::filesystem::path heimOrdner();

// `pfad` as a person would write it, UTF-8: below the home folder with ~ (POSIX) or
// %USERPROFILE% (Windows) in its place, anywhere else as it is.
std::string heimPfadText(const std::filesystem::path& pfad);

// POSIX only: the user's configuration folder as the XDG base directories define it,
// $XDG_CONFIG_HOME when that is an absolute path (a relative one is invalid and ignored),
// else .config in the home folder.
std::filesystem::path xdgKonfigOrdner();

}  // namespace quendrel
