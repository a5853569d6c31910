#include "base/systemtext_win.hpp"

#include <windows.h>

#include "base/utf16_win.hpp"

namespace quendrel {

std::string systemText(unsigned long code) {
    wchar_t* puffer = nullptr;
    const DWORD laenge = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&puffer), 0, nullptr);
    std::wstring text(puffer ? puffer : L"", puffer ? laenge : 0);
    if (puffer) LocalFree(puffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    if (text.empty()) return "Fehler " + std::to_string(code);
    return schmal(text);
}

}  // namespace quendrel
