#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "base/utf16_win.hpp"
#include "tests/hilfen/stellvertreter_system.hpp"

namespace quendrel::test {

unsigned long eigeneNummer() {
    return GetCurrentProcessId();
}

std::optional<unsigned long> starteKopie(const std::filesystem::path& selbst,
                                         std::string_view argument) {
    std::wstring zeile = L"\"" + selbst.wstring() + L"\" " + breit(argument);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info{};
    // Our standard handles were inherited, so they may be handed on to the copy.
    if (!CreateProcessW(selbst.c_str(), zeile.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &start, &info))
        return std::nullopt;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return info.dwProcessId;
}

std::vector<std::string> werteVon(std::string_view name) {
    std::vector<std::string> werte;
    const std::wstring gesucht = breit(name);
    wchar_t* block = GetEnvironmentStringsW();
    for (const wchar_t* e = block; e && *e; e += std::wcslen(e) + 1) {
        const std::wstring_view eintrag(e);
        if (eintrag.size() > gesucht.size() && eintrag[gesucht.size()] == L'=' &&
            _wcsnicmp(e, gesucht.c_str(), gesucht.size()) == 0)
            werte.push_back(schmal(eintrag.substr(gesucht.size() + 1)));
    }
    if (block) FreeEnvironmentStringsW(block);
    return werte;
}

std::vector<int> offeneDeskriptoren() {
    // A descriptor that is not open would otherwise end the process through the C runtime's
    // handler for invalid parameters.
    const auto frueher = _set_invalid_parameter_handler(
        [](const wchar_t*, const wchar_t*, const wchar_t*, unsigned, uintptr_t) {});
    std::vector<int> offen;
    for (int d = 0; d < 64; ++d)
        if (_get_osfhandle(d) != -1) offen.push_back(d);
    _set_invalid_parameter_handler(frueher);
    return offen;
}

void haengeAn(const std::filesystem::path& datei, std::string_view text) {
    const HANDLE h =
        CreateFileW(datei.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD geschrieben = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &geschrieben, nullptr);
    CloseHandle(h);
}

}  // namespace quendrel::test

// wmain, so that the arguments arrive as the C runtime parses the wide command line, and in
// full even outside the ANSI code page.
int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> argumente;
    for (int i = 1; i < argc; ++i) argumente.push_back(quendrel::schmal(argv[i]));
    wchar_t selbst[32768];
    const DWORD n = GetModuleFileNameW(nullptr, selbst, 32768);
    return quendrel::test::stellvertreter(argumente,
                                          std::filesystem::path(std::wstring(selbst, n)));
}
