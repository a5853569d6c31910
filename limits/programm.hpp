// Finding the Claude Code tool. The candidate list is the platform's (programm_posix.cpp,
// programm_win.cpp); the pattern matching and the choice among the candidates are shared.
// Any thread may call.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quendrel {

// Full paths where the tool may be, best first. Only absolute paths: a candidate whose base
// folder is unknown is left out rather than looked up relative to our working folder.
std::vector<std::string> claudeKandidaten();

// The existing paths (links not followed) below `basis` that match `teile`, one part per
// folder level, where a part "*" stands for any one name. Sorted in descending byte order of
// the whole path: by characters, not by version numbers, so 2.0.1 comes before 1.9.9 and
// 1.0.93 before 1.0.100. Nothing when `basis` is not absolute.
std::vector<std::string> musterTreffer(const std::filesystem::path& basis,
                                       const std::vector<std::string_view>& teile);

// The first candidate that exists and is not a folder (links followed); empty text if none.
std::string ersterKandidat(const std::vector<std::string>& kandidaten);

// The tool's full path, or empty text when it is nowhere to be found.
std::string ClaudeProgramm();

// Where ClaudeProgramm looks, as a person would name the places, in its order: the search
// path ("PATH"), then each pattern below its base folder, written as the platform writes that
// folder's variable (~, %APPDATA% …), "…" standing for any folder names. A pattern whose base
// folder is unknown is left out, as the search leaves it out.
std::vector<std::string> claudeSuchorte();

// One pattern as claudeSuchorte names it: `basis` and `teile` joined with the platform's
// separator, each run of "*" parts written "…".
std::string musterText(std::string_view basis, const std::vector<std::string_view>& teile);

}  // namespace quendrel
