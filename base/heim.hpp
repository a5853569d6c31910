// The user's home folder: $HOME, else the passwd entry of the current user; empty when
// neither gives one (callers then work relative to the current folder).
#pragma once

#include <filesystem>

namespace quendrel {

std::filesystem::path heimOrdner();

}  // namespace quendrel
