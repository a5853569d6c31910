#include "app/fenster/win/webview2_lader_win.hpp"

#include <shlobj.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/pfad.hpp"
#include "base/umgebung.hpp"
#include "base/utf16_win.hpp"

namespace quendrel {

namespace {

constexpr wchar_t clientId[] = L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr char erzeugerName[] = "CreateWebViewEnvironmentWithOptionsInternal";
constexpr std::int32_t installierteLaufzeit = 0;

using Erzeuger = HRESULT(STDMETHODCALLTYPE*)(
    bool laufendeNutzen, std::int32_t art, PCWSTR datenOrdner, IUnknown* optionen,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fertig);

std::string leseText(const Registrierung& ort, const std::wstring& unterschluessel,
                     const wchar_t* name) {
    HKEY schluessel = nullptr;
    const std::wstring pfad = ort.schluessel + L"\\" + unterschluessel + L"\\" + clientId;
    if (RegOpenKeyExW(ort.wurzel, pfad.c_str(), 0, KEY_QUERY_VALUE | ort.sicht, &schluessel) !=
        ERROR_SUCCESS) {
        return {};
    }
    std::wstring wert;
    DWORD bytes = 0;
    if (RegGetValueW(schluessel, nullptr, name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) ==
            ERROR_SUCCESS &&
        bytes >= sizeof(wchar_t)) {
        wert.resize(bytes / sizeof(wchar_t));
        if (RegGetValueW(schluessel, nullptr, name, RRF_RT_REG_SZ, nullptr, wert.data(), &bytes) !=
            ERROR_SUCCESS) {
            bytes = 0;
        }
        // The size includes the terminating null the function writes.
        wert.resize(bytes >= sizeof(wchar_t) ? bytes / sizeof(wchar_t) - 1 : 0);
    }
    RegCloseKey(schluessel);
    return schmal(wert);
}

bool dateiDa(const std::string& pfad) {
    const DWORD art = GetFileAttributesW(breit(pfad).c_str());
    return art != INVALID_FILE_ATTRIBUTES && !(art & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> lokaleDaten() {
    if (auto wert = umgebungsWert("LOCALAPPDATA"); wert && !wert->empty()) return wert;
    PWSTR pfad = nullptr;
    std::optional<std::string> ergebnis;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &pfad))) {
        ergebnis = schmal(pfad);
    }
    CoTaskMemFree(pfad);
    return ergebnis;
}

// The library stays loaded for the life of the process: the environment and everything made
// from it run its code.
HRESULT starte(const LaufzeitOrt& ort, const std::wstring& datenOrdner,
               ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fertig) {
    const std::wstring bibliothek = breit(laufzeitBibliothek(ort.ordner));
    // Its own folder first for what it loads in turn.
    HMODULE modul = LoadLibraryExW(bibliothek.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!modul) return HRESULT_FROM_WIN32(GetLastError());
    const auto erzeuger = reinterpret_cast<Erzeuger>(
        reinterpret_cast<void (*)()>(GetProcAddress(modul, erzeugerName)));
    if (!erzeuger) {
        // Nothing of it runs yet, so it may go again.
        FreeLibrary(modul);
        return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    }
    return erzeuger(true, installierteLaufzeit, datenOrdner.empty() ? nullptr : datenOrdner.c_str(),
                    nullptr, fertig);
}

}  // namespace

std::vector<Registrierung> laufzeitRegistrierungen() {
    return {{HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\EdgeUpdate", KEY_WOW64_32KEY},
            {HKEY_CURRENT_USER, L"Software\\Microsoft\\EdgeUpdate", KEY_WOW64_32KEY}};
}

std::vector<Fundstelle> leseFundstellen(std::span<const Registrierung> orte) {
    std::vector<Fundstelle> fundstellen;
    for (const auto& ort : orte) {
        fundstellen.push_back({leseText(ort, L"Clients", L"pv"),
                               leseText(ort, L"Clients", L"location"),
                               leseText(ort, L"ClientState", L"EBWebView")});
    }
    return fundstellen;
}

LaufzeitLage findeLaufzeit(std::span<const Registrierung> orte) {
    return bewerteLaufzeit(leseFundstellen(orte), dateiDa);
}

LaufzeitLage findeLaufzeit() {
    return findeLaufzeit(laufzeitRegistrierungen());
}

std::wstring nutzerDatenOrdner() {
    const auto lokal = lokaleDaten();
    if (!lokal) return {};
    const auto ordner = pfadAus(*lokal) / "Quendrel" / "WebView2";
    std::error_code fehler;
    std::filesystem::create_directories(ordner, fehler);
    return breit(pfadText(ordner));
}

HRESULT erzeugeUmgebung(const LaufzeitLage& lage, const std::wstring& datenOrdner,
                        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fertig) {
    HRESULT ergebnis = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    for (const auto& ort : lage.nutzbar) {
        ergebnis = starte(ort, datenOrdner, fertig);
        if (SUCCEEDED(ergebnis)) return ergebnis;
    }
    return ergebnis;
}

std::string hresultText(HRESULT ergebnis) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(ergebnis));
    return text;
}

}  // namespace quendrel
