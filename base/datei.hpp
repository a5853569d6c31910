// A regular file opened for reading while another program may go on appending to it, or
// rename or delete it (on Windows the file is opened with read, write and delete sharing), as
// Claude Code does with its transcripts. Only a regular file opens: a named pipe, a device or
// a folder in its place is not `offen`, and opening never waits for a writer.
// Backends: datei_posix.cpp, datei_win.cpp. One object per read, on one thread at a time;
// nothing throws: a file that cannot be opened is not `offen`, a failing read ends the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quendrel {

class lesbareDatei {
public:
    explicit lesbareDatei(const std::string& pfad);  // UTF-8
    ~lesbareDatei();
    lesbareDatei(const lesbareDatei&) = delete;
    lesbareDatei& operator=(const lesbareDatei&) = delete;

    bool offen() const;
    // Moves to byte `offset` from the start (past the end is allowed and reads nothing).
    bool springe(std::int64_t offset);
    // Reads up to `anzahl` bytes, fewer only at the end of the file or after an error.
    std::size_t lies(char* ziel, std::size_t anzahl);

private:
    std::intptr_t griff_;  // the system's handle of the open file, as its backend keeps it
};

// The whole of a small regular file, opened as above; none when it cannot be opened or read,
// or holds more than `grenze` bytes.
std::optional<std::string> leseGanz(const std::filesystem::path& pfad, std::size_t grenze);

}  // namespace quendrel
