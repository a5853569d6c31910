// Writing a program's UTF-8 text to standard output or standard error. A Windows console
// would read the bytes in its own code page and garble every letter outside ASCII, so there
// the text goes to the console as UTF-16; files and pipes get the bytes unchanged.
// `schreibe` says whether every byte got out, flushed: false on a full disk, a closed channel
// or a pipe whose reader has gone.
#pragma once

#include <string_view>

namespace quendrel {

enum class Kanal { Ausgabe, Fehler };

bool schreibe(Kanal kanal, std::string_view text);

// A program's answer to the user (its help, its version) on standard output. A Windows program
// of the graphical kind has none unless it was redirected: the text then goes to the console
// it was started from, and where there is none, into a message box.
void zeigeAntwort(std::string_view text);

}  // namespace quendrel
