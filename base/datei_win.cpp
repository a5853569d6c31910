#include <windows.h>

#include <algorithm>

#include "base/datei.hpp"
#include "base/pfad_win.hpp"
#include "base/utf16_win.hpp"

namespace quendrel {

namespace {

HANDLE handle(std::intptr_t griff) {
    return reinterpret_cast<HANDLE>(griff);
}

// Sharing everything: without FILE_SHARE_DELETE, Claude Code could not rename or delete a
// transcript while a scan reads it, and without FILE_SHARE_WRITE not even append to it. A
// name that leads to a pipe or a device (\\.\pipe\…, CON) is no file: its reads could wait
// for ever. The extended form reaches transcripts below project folders deeper than
// MAX_PATH.
HANDLE oeffne(const std::string& pfad) {
    const HANDLE h =
        CreateFileW(erweiterterPfad(breit(pfad)).c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE || GetFileType(h) == FILE_TYPE_DISK) return h;
    CloseHandle(h);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

lesbareDatei::lesbareDatei(const std::string& pfad)
    : griff_(reinterpret_cast<std::intptr_t>(oeffne(pfad))) {}

lesbareDatei::~lesbareDatei() {
    if (offen()) CloseHandle(handle(griff_));
}

bool lesbareDatei::offen() const {
    return handle(griff_) != INVALID_HANDLE_VALUE;
}

bool lesbareDatei::springe(std::int64_t offset) {
    LARGE_INTEGER ziel;
    ziel.QuadPart = offset;
    return offen() && SetFilePointerEx(handle(griff_), ziel, nullptr, FILE_BEGIN);
}

std::size_t lesbareDatei::lies(char* ziel, std::size_t anzahl) {
    std::size_t gelesen = 0;
    while (offen() && gelesen < anzahl) {
        // ReadFile counts in DWORD; a line of gigabytes is read in several pieces.
        const auto wunsch = static_cast<DWORD>(std::min<std::size_t>(anzahl - gelesen, 1u << 30));
        DWORD n = 0;
        if (!ReadFile(handle(griff_), ziel + gelesen, wunsch, &n, nullptr) || n == 0) break;
        gelesen += n;
    }
    return gelesen;
}

}  // namespace quendrel
