// Gives the system back what the process holds but has no use for now: heap pages malloc keeps
// free, and the pages of programs and libraries it has run (a window's web view, say), which the
// system loads again the next time they are needed. The data the process holds stays. For a
// process that has put a large part of its work aside for a while. Any thread; slow (a few
// milliseconds), so not for a loop.
#pragma once

namespace quendrel {

void gibArbeitsspeicherZurueck();

}  // namespace quendrel
