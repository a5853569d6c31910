#include <windows.h>

#include <cstdio>

#include "base/griff_win.hpp"
#include "base/konsole.hpp"
#include "base/utf16_win.hpp"

namespace quendrel {

namespace {

// The console of the process that started us, written as a console program would; false when
// there is none (started from the desktop).
bool schreibeInElternkonsole(std::string_view text) {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    bool geschrieben = false;
    {
        const Griff konsole(CreateFileW(L"CONOUT$", GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        0, nullptr));
        // The shell has printed its prompt already: the answer starts on a line of its own.
        const std::wstring breiterText = L"\r\n" + breit(text);
        DWORD n = 0;
        geschrieben =
            konsole && WriteConsoleW(konsole.get(), breiterText.data(),
                                     static_cast<DWORD>(breiterText.size()), &n, nullptr) != 0;
    }
    FreeConsole();
    return geschrieben;
}

}  // namespace

bool schreibe(Kanal kanal, std::string_view text) {
    std::FILE* strom = kanal == Kanal::Ausgabe ? stdout : stderr;
    HANDLE griff = GetStdHandle(kanal == Kanal::Ausgabe ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD modus = 0;
    if (griff == INVALID_HANDLE_VALUE || griff == nullptr || !GetConsoleMode(griff, &modus)) {
        const bool ganz = std::fwrite(text.data(), 1, text.size(), strom) == text.size();
        return std::fflush(strom) == 0 && ganz && !std::ferror(strom);
    }
    std::fflush(strom);  // what the C runtime still holds comes first
    if (text.empty()) return true;
    const std::wstring breiterText = breit(text);
    DWORD geschrieben = 0;
    return WriteConsoleW(griff, breiterText.data(), static_cast<DWORD>(breiterText.size()),
                         &geschrieben, nullptr) &&
           geschrieben == breiterText.size();
}

void zeigeAntwort(std::string_view text) {
    // Redirected to a file or a pipe, or a console program after all: standard output it is.
    const HANDLE ausgabe = GetStdHandle(STD_OUTPUT_HANDLE);
    if (ausgabe != nullptr && ausgabe != INVALID_HANDLE_VALUE) {
        schreibe(Kanal::Ausgabe, text);
        std::fflush(stdout);
        return;
    }
    if (schreibeInElternkonsole(text)) return;
    MessageBoxW(nullptr, breit(text).c_str(), L"Quendrel", MB_OK | MB_ICONINFORMATION);
}

}  // namespace quendrel
