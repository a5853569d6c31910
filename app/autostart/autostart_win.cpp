// Autostart on Windows: the value "Quendrel" in the current user's Run key, which Windows
// starts at sign-in. Every call opens and closes its own key, so no lock is needed.
#include <windows.h>

#include <string>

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

std::optional<std::string> schreibeWert(HKEY schluessel) {
    DWORD fehler = ERROR_SUCCESS;
    const auto pfad = programmPfad(fehler);
    if (!pfad) return "Programmpfad unbekannt: " + systemText(fehler);
    const std::wstring daten = L"\"" + *pfad + L"\" --hintergrund";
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

}  // namespace

bool AutostartAktiv() {
    HKEY schluessel = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runSchluessel, 0, KEY_QUERY_VALUE, &schluessel) !=
        ERROR_SUCCESS)
        return false;
    // Only the type counts: any string is on, whatever it names; a number is off.
    DWORD typ = REG_NONE;
    const LSTATUS fehler = RegQueryValueExW(schluessel, wertName, nullptr, &typ, nullptr, nullptr);
    RegCloseKey(schluessel);
    return fehler == ERROR_SUCCESS && (typ == REG_SZ || typ == REG_EXPAND_SZ);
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
