// What each platform's process runner provides to the shared rules of prozess.cpp.
#pragma once

#include "limits/prozess.hpp"

namespace quendrel {

// Starts the program of `lauf` and waits for its end or for the run to be ended, filling in
// `ergebnis`. May throw (memory, or the reader of the output); when it does, the program has
// been killed with its group or job and waited for on the way out.
void laufeBisZumEnde(const Lauf& lauf, LaufErgebnis& ergebnis);

}  // namespace quendrel
