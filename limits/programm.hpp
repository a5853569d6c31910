// Finding the Claude Code tool. The candidate list is the platform's (programm_posix.cpp,
// later programm_win.cpp); choosing among the candidates is shared. Any thread may call.
#pragma once

#include <string>
#include <vector>

namespace quendrel {

// Full paths where the tool may be, best first. Only absolute paths: a candidate whose base
// folder is unknown is left out rather than looked up relative to our working folder.
std::vector<std::string> claudeKandidaten();

// The first candidate that exists and is not a folder (links followed); empty text if none.
std::string ersterKandidat(const std::vector<std::string>& kandidaten);

// The tool's full path, or empty text when it is nowhere to be found.
std::string ClaudeProgramm();

}  // namespace quendrel
