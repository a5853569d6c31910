// A named pipe in a folder, where a program expects a file: opening one for reading waits for
// a writer, so a test asks a reader to return within a time and, should it hang, lets it go
// by opening the pipe for writing. Backends: fifo_posix.cpp, fifo_win.cpp (Windows keeps its
// pipes outside the file system, so there is none to make).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

namespace quendrel::test {

// Makes `pfad` a named pipe; false where the platform makes none.
bool macheFifo(const std::filesystem::path& pfad);

// Runs `leser` on a thread of its own; true when it returned within `frist`. A reader that
// hangs on the pipe is released by a writer that opens and closes it, so the test ends.
bool kehrtZurueck(const std::filesystem::path& fifo, const std::function<void()>& leser,
                  std::chrono::milliseconds frist = std::chrono::seconds{5});

}  // namespace quendrel::test
