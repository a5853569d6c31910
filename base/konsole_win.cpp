#include <windows.h>

#include <cstdio>

#include "base/konsole.hpp"
#include "base/utf16_win.hpp"

namespace quendrel {

void schreibe(Kanal kanal, std::string_view text) {
    std::FILE* strom = kanal == Kanal::Ausgabe ? stdout : stderr;
    HANDLE griff = GetStdHandle(kanal == Kanal::Ausgabe ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD modus = 0;
    if (griff == INVALID_HANDLE_VALUE || !GetConsoleMode(griff, &modus)) {
        std::fwrite(text.data(), 1, text.size(), strom);
        return;
    }
    std::fflush(strom);  // what the C runtime still holds comes first
    const std::wstring breiterText = breit(text);
    DWORD geschrieben = 0;
    WriteConsoleW(griff, breiterText.data(), static_cast<DWORD>(breiterText.size()), &geschrieben,
                  nullptr);
}

}  // namespace quendrel
