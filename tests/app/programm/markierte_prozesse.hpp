// Processes found by an entry NAME=WERT that a test put into the environment of what it
// started. The program starts the claude tool in a process group of its own, so ending a
// launch's group does not reach it; the inherited entry does.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace quendrel::test {

// Living processes of this user whose starting environment holds `eintrag` exactly.
std::vector<pid_t> markierteProzesse(const std::string& eintrag);

// Kills them all, and what they start meanwhile, until none is left or a few rounds passed.
void beendeMarkierte(const std::string& eintrag);

}  // namespace quendrel::test
