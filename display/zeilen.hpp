// The device's lines on their way to the display connection: a reader task turns the bytes
// of one open port into trimmed lines on a bounded queue, which is the task's only link to
// the rest of the program.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "base/warteschlange.hpp"
#include "display/seriell.hpp"

namespace quendrel {

using Zeilen = Warteschlange<std::string>;

inline constexpr std::size_t zeilenKapazitaet = 64;
// The longest line the reader keeps, in bytes before its LF. A reply is a few dozen bytes; the
// cap keeps a device that never ends its line from filling the memory.
inline constexpr std::size_t zeilenHoechstlaenge = 64 * 1024;

// A reader over an open port that hides the empty reads of the read time-out: it returns
// bytes or an error, never nothing.
struct leser {
    SeriellerAnschluss& p;
    LeseErgebnis Read(std::span<char> puffer);
};

// The body of a port's reader task: offers each line, trimmed, to `zeilen` until a read
// fails; the bytes after the last LF are dropped then. A full queue drops its oldest line for
// the new one; a line longer than zeilenHoechstlaenge is dropped whole. Closes `zeilen` on
// every way out.
void leseZeilen(SeriellerAnschluss& port, Zeilen& zeilen);

// Takes and discards every waiting line without waiting. False when the queue turns out to
// be closed, that is, the port's reader task has ended.
bool verwirfZeilen(Zeilen& zeilen);

}  // namespace quendrel
