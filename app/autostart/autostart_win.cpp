// Autostart on Windows: the value "Quendrel" in the current user's Run key, which Windows
// starts at sign-in. Every call opens and closes its own key, so no lock is needed. The value
// names the program by its path, which goes stale when the program moves; each start makes it
// name the running program again (AutostartAuffrischen).
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "app/autostart/autostart.hpp"
#include "base/systemtext_win.hpp"
#include "base/utf16_win.hpp"

namespace quendrel {

namespace {

constexpr wchar_t runSchluessel[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t wertName[] = L"Quendrel";

// The full path of the running executable; the buffer grows for paths beyond MAX_PATH.
std::optional<std::wstring> programmPfad(DWORD& fehler) {
    for (DWORD groesse = MAX_PATH; groesse <= 1u << 16; groesse *= 2) {
        std::wstring pfad(groesse, L'\0');
        const DWORD laenge = GetModuleFileNameW(nullptr, pfad.data(), groesse);
        if (laenge == 0) {
            fehler = GetLastError();
            return std::nullopt;
        }
        // A path that filled the buffer may have been cut short.
        if (laenge < groesse) {
            pfad.resize(laenge);
            return pfad;
        }
    }
    fehler = ERROR_INSUFFICIENT_BUFFER;
    return std::nullopt;
}

// What switching on writes for the program at `pfad`.
std::wstring unserWert(const std::wstring& pfad) {
    return L"\"" + pfad + L"\" --hintergrund";
}

std::optional<std::string> schreibeWert(HKEY schluessel) {
    DWORD fehler = ERROR_SUCCESS;
    const auto pfad = programmPfad(fehler);
    if (!pfad) return "Programmpfad unbekannt: " + systemText(fehler);
    const std::wstring daten = unserWert(*pfad);
    // The stored string keeps its terminating zero.
    const auto bytes = static_cast<DWORD>((daten.size() + 1) * sizeof(wchar_t));
    fehler = RegSetValueExW(schluessel, wertName, 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(daten.c_str()), bytes);
    if (fehler != ERROR_SUCCESS) return "Autostart nicht setzbar: " + systemText(fehler);
    return std::nullopt;
}

std::optional<std::string> loescheWert(HKEY schluessel) {
    const LSTATUS fehler = RegDeleteValueW(schluessel, wertName);
    if (fehler == ERROR_FILE_NOT_FOUND) return "Kein Autostart-Eintrag: " + systemText(fehler);
    if (fehler != ERROR_SUCCESS) return "Autostart nicht entfernbar: " + systemText(fehler);
    return std::nullopt;
}

// The value as Windows reads it at sign-in: a string, an expandable one expanded; none for a
// missing value or one of another type (a number, say), which starts nothing.
std::optional<std::wstring> leseWert(HKEY schluessel) {
    DWORD typ = REG_NONE, bytes = 0;
    if (RegQueryValueExW(schluessel, wertName, nullptr, &typ, nullptr, &bytes) != ERROR_SUCCESS ||
        (typ != REG_SZ && typ != REG_EXPAND_SZ))
        return std::nullopt;
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegQueryValueExW(schluessel, wertName, nullptr, &typ, reinterpret_cast<BYTE*>(text.data()),
                         &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    // Stored strings need not end in a zero; anything after the first one is not read.
    text.resize(std::min<std::size_t>(text.find(L'\0'), bytes / sizeof(wchar_t)));
    if (typ != REG_EXPAND_SZ) return text;
    const DWORD n = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (n == 0) return text;
    std::wstring erweitert(n, L'\0');
    erweitert.resize(ExpandEnvironmentStringsW(text.c_str(), erweitert.data(), n));
    if (!erweitert.empty() && erweitert.back() == L'\0') erweitert.pop_back();
    return erweitert;
}

// The program a command line starts: its quoted first part, or all up to the first space.
std::wstring genanntesProgramm(std::wstring_view zeile) {
    if (zeile.starts_with(L'"')) {
        const auto ende = zeile.find(L'"', 1);
        return std::wstring(zeile.substr(1, ende == std::wstring_view::npos ? ende : ende - 1));
    }
    return std::wstring(zeile.substr(0, zeile.find(L' ')));
}

bool istDatei(const std::wstring& pfad) {
    if (pfad.empty()) return false;
    const DWORD attribute = GetFileAttributesW(pfad.c_str());
    return attribute != INVALID_FILE_ATTRIBUTES && !(attribute & FILE_ATTRIBUTE_DIRECTORY);
}

// Windows compares paths without regard to case.
bool gleicherText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

bool AutostartAktiv() {
    HKEY schluessel = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runSchluessel, 0, KEY_QUERY_VALUE, &schluessel) !=
        ERROR_SUCCESS)
        return false;
    const auto wert = leseWert(schluessel);
    RegCloseKey(schluessel);
    return wert && istDatei(genanntesProgramm(*wert));
}

void AutostartAuffrischen() {
    HKEY schluessel = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runSchluessel, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                      &schluessel) != ERROR_SUCCESS)
        return;
    DWORD fehler = ERROR_SUCCESS;
    const auto wert = leseWert(schluessel);
    const auto pfad = programmPfad(fehler);
    if (wert && pfad && !gleicherText(*wert, unserWert(*pfad))) schreibeWert(schluessel);
    RegCloseKey(schluessel);
}

std::optional<std::string> SetzeAutostart(bool an) {
    HKEY schluessel = nullptr;
    const LSTATUS fehler =
        RegCreateKeyExW(HKEY_CURRENT_USER, runSchluessel, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &schluessel, nullptr);
    if (fehler != ERROR_SUCCESS) return "Run-Schlüssel nicht zugänglich: " + systemText(fehler);
    auto ergebnis = an ? schreibeWert(schluessel) : loescheWert(schluessel);
    RegCloseKey(schluessel);
    return ergebnis;
}

}  // namespace quendrel
