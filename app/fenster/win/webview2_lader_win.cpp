/*
 * Finds a WebView2 runtime and starts an environment from it, in two stages joined by
 * LaufzeitLage. The search stage turns a LaufzeitSuche into registry and file lookups and hands
 * the raw findings to bewerteLaufzeit, bewerteVorgabe and nimmLadeprogramm for judging; it creates
 * nothing. The start stage, erzeugeUmgebung, then works through that result until one candidate
 * accepts the completion handler. Registry and system text is wide, the judged results are narrow,
 * so schmal and breit mark the border between the two. No state is kept between calls except the
 * libraries left loaded after a start.
 */
#include "app/fenster/win/webview2_lader_win.hpp"

#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/pfad.hpp"
#include "base/umgebung.hpp"
#include "base/utf16_win.hpp"

namespace quendrel {

namespace {

// The release channels' client ids, most stable first.
constexpr const wchar_t* kanalKennungen[] = {
    stabileKennung,
    L"{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}",  // Beta
    L"{0D50BFEC-CD6A-4F9A-964C-C7416E3ACB10}",  // Dev
    L"{65C35B14-6C1D-4122-AC46-7148CC9D6497}",  // Canary
};
constexpr wchar_t richtlinienSchluessel[] = L"Software\\Policies\\Microsoft\\Edge\\WebView2";
constexpr wchar_t ladeprogrammName[] = L"WebView2Loader.dll";

// Export names stay narrow because GetProcAddress takes them only in that form.
constexpr char erzeugerName[] = "CreateWebViewEnvironmentWithOptionsInternal";
constexpr char ladeErzeugerName[] = "CreateCoreWebView2EnvironmentWithOptions";
constexpr char ladeVersionName[] = "GetAvailableCoreWebView2BrowserVersionString";
constexpr std::int32_t installierteLaufzeit = 0;
constexpr std::int32_t eigeneLaufzeit = 1;

using Erzeuger = HRESULT(STDMETHODCALLTYPE*)(
    bool laufendeNutzen, std::int32_t art, PCWSTR datenOrdner, IUnknown* optionen,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fertig);
// The loader's two documented exports; the options (ICoreWebView2EnvironmentOptions) are only
// passed along, as none.
using LadeErzeuger =
    HRESULT(STDMETHODCALLTYPE*)(PCWSTR browserOrdner, PCWSTR datenOrdner, IUnknown* optionen,
                                ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fertig);
using LadeVersion = HRESULT(STDMETHODCALLTYPE*)(PCWSTR browserOrdner, LPWSTR* version);

// Null when the export is missing, so callers test the result before calling it. The detour
// through void (*)() keeps compilers from warning about a cast between unlike function types.
template <typename Funktion>
Funktion funktion(HMODULE modul, const char* name) {
    return reinterpret_cast<Funktion>(reinterpret_cast<void (*)()>(GetProcAddress(modul, name)));
}

// `pfad` has to be absolute: the altered search path is undefined for a relative one. On failure
// the result is null and GetLastError holds the reason, which callers read before any other system
// call.
HMODULE ladeBibliothek(const std::wstring& pfad) {
    // Its own folder first for what it loads in turn.
    return LoadLibraryExW(pfad.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// A text value (an expandable one expanded), or a number as its decimal text; none when the
// key or the value is missing or of another type.
std::optional<std::wstring> leseWert(HKEY wurzel, const std::wstring& pfad, const wchar_t* name,
                                     REGSAM sicht) {
    HKEY schluessel = nullptr;
    // The registry view is chosen here by adding `sicht` to the access rights; the reads below
    // work on the opened key and need no view of their own.
    if (RegOpenKeyExW(wurzel, pfad.c_str(), 0, KEY_QUERY_VALUE | sicht, &schluessel) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::optional<std::wstring> wert;
    // An expandable text is expanded and then counts as a plain one.
    constexpr DWORD texte = RRF_RT_REG_SZ;
    DWORD bytes = 0;
    // The first call only asks for the size and fails for a number, which leads to the branch
    // below. Text "1" needs 4 bytes, so two characters are reserved and one remains after the cut;
    // a DWORD 1 fails here and becomes "1" below. Both forms therefore look the same to the
    // caller.
    if (RegGetValueW(schluessel, nullptr, name, texte, nullptr, nullptr, &bytes) == ERROR_SUCCESS &&
        bytes >= sizeof(wchar_t)) {
        std::wstring text(bytes / sizeof(wchar_t), L'\0');
        if (RegGetValueW(schluessel, nullptr, name, texte, nullptr, text.data(), &bytes) ==
            ERROR_SUCCESS) {
            // The size includes the terminating null the function writes.
            text.resize(bytes >= sizeof(wchar_t) ? bytes / sizeof(wchar_t) - 1 : 0);
            wert = std::move(text);
        }
    } else {
        DWORD zahl = 0;
        bytes = sizeof zahl;
        if (RegGetValueW(schluessel, nullptr, name, RRF_RT_REG_DWORD, nullptr, &zahl, &bytes) ==
            ERROR_SUCCESS) {
            wert = std::to_wstring(zahl);
        }
    }
    RegCloseKey(schluessel);
    return wert;
}

// Missing and empty both come back as "" here. Where that difference matters, as in vorgabe,
// leseWert is called directly.
std::string leseText(const Registrierung& ort, const std::wstring& unterschluessel,
                     const wchar_t* name) {
    const std::wstring pfad = ort.schluessel + L"\\" + unterschluessel + L"\\" + ort.kennung;
    return schmal(leseWert(ort.wurzel, pfad, name, ort.sicht).value_or(L""));
}

// An override: its environment variable when that is set, else the first policy value found.
std::optional<std::string> vorgabe(const LaufzeitSuche& suche, const char* variable,
                                   const wchar_t* richtlinie) {
    if (auto wert = umgebungsWert(variable)) return wert;
    // The key is the outer loop and the name the inner one, so place outranks precision: a "*"
    // value under the machine's key wins over a value under the user's key that names this very
    // program.
    for (const auto& [wurzel, pfad] : suche.richtlinien) {
        for (const auto& name : suche.namen) {
            if (auto wert = leseWert(wurzel, pfad + L"\\" + richtlinie, name.c_str(), 0)) {
                return schmal(*wert);
            }
        }
    }
    return std::nullopt;
}

// Every channel at every place, in the order of the search.
std::vector<Registrierung> kanalRegistrierungen(std::span<const Registrierung> orte,
                                                bool umgekehrt) {
    std::vector<Registrierung> alle;
    constexpr int kanaele = std::size(kanalKennungen);
    // Channel outside, place inside: with two places, ranks 0 to 3 give eight entries, the stable
    // channel for machine and user first. `rang` counts the position in the search, not the
    // channel, so with `umgekehrt` rank 0 takes index 3, Canary, and rank 3 the stable one.
    for (int rang = 0; rang < kanaele; ++rang) {
        for (Registrierung r : orte) {
            r.kennung = kanalKennungen[umgekehrt ? kanaele - 1 - rang : rang];
            r.rang = rang;
            alle.push_back(std::move(r));
        }
    }
    return alle;
}

// A folder of that name does not count as the file. Also serves as the disk check handed to
// bewerteLaufzeit.
bool dateiDa(const std::string& pfad) {
    const DWORD art = GetFileAttributesW(breit(pfad).c_str());
    return art != INVALID_FILE_ATTRIBUTES && !(art & FILE_ATTRIBUTE_DIRECTORY);
}

// The file version in a program's or library's version record.
std::optional<LaufzeitVersion> dateiVersion(const std::wstring& datei) {
    DWORD null = 0;
    const DWORD groesse = GetFileVersionInfoSizeW(datei.c_str(), &null);
    if (groesse == 0) return std::nullopt;
    std::vector<std::byte> daten(groesse);
    if (!GetFileVersionInfoW(datei.c_str(), 0, groesse, daten.data())) return std::nullopt;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT laenge = 0;
    if (!VerQueryValueW(daten.data(), L"\\", reinterpret_cast<void**>(&info), &laenge) || !info ||
        laenge < sizeof *info) {
        return std::nullopt;
    }
    // Each 32-bit half packs two parts, the higher one first: 0x00780001 and 0x00020003 give
    // 120.1.2.3. `info` points into `daten`, so the numbers are copied out before the buffer goes.
    return LaufzeitVersion{{HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
                            HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS)}};
}

// The runtime that Microsoft's loader would start, as it says itself.
std::optional<LaufzeitVersion> angeboteneVersion(const std::wstring& bibliothek) {
    const HMODULE modul = ladeBibliothek(bibliothek);
    if (!modul) return std::nullopt;
    std::optional<LaufzeitVersion> version;
    if (const auto frage = funktion<LadeVersion>(modul, ladeVersionName)) {
        LPWSTR text = nullptr;
        // The null browser folder leaves the choice of runtime to the loader. The text it returns
        // is allocated for the caller, hence the CoTaskMemFree below, which accepts null as well.
        if (SUCCEEDED(frage(nullptr, &text)) && text) {
            version = leseAngeboteneVersion(schmal(text));
        }
        CoTaskMemFree(text);
    }
    FreeLibrary(modul);
    return version;
}

// GetModuleFileNameW cuts a path that is too long and then returns the full buffer size, so only n
// < groesse proves that it fitted; otherwise the buffer doubles, 260, 520, 1040 and so on. Empty
// when the call fails.
std::wstring programmDatei() {
    for (DWORD groesse = MAX_PATH;; groesse *= 2) {
        std::wstring pfad(groesse, L'\0');
        const DWORD n = GetModuleFileNameW(nullptr, pfad.data(), groesse);
        if (n == 0) return {};
        if (n < groesse) {
            pfad.resize(n);
            return pfad;
        }
    }
}

std::optional<std::string> lokaleDaten() {
    // A variable that is set but empty counts as unset, and the system's known folder is asked
    // instead.
    if (auto wert = umgebungsWert("LOCALAPPDATA"); wert && !wert->empty()) return wert;
    PWSTR pfad = nullptr;
    std::optional<std::string> ergebnis;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &pfad))) {
        ergebnis = schmal(pfad);
    }
    CoTaskMemFree(pfad);
    return ergebnis;
}

// The library stays loaded for the life of the process once it has started: the environment
// and everything made from it run its code. One that failed may go again.
UmgebungsAnfang starteLadeprogramm(
    const std::string& bibliothek, const std::wstring& datenOrdner,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fertig) {
    const HMODULE modul = ladeBibliothek(breit(bibliothek));
    if (!modul) return HRESULT_FROM_WIN32(GetLastError());
    const auto erzeuger = funktion<LadeErzeuger>(modul, ladeErzeugerName);
    // No browser folder: the loader applies the overrides itself.
    const HRESULT ergebnis =
        erzeuger ? erzeuger(nullptr, datenOrdner.empty() ? nullptr : datenOrdner.c_str(), nullptr,
                            fertig)
                 : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    if (FAILED(ergebnis)) FreeLibrary(modul);
    return ergebnis;
}

UmgebungsAnfang starte(const LaufzeitOrt& ort, const std::wstring& datenOrdner,
                       ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fertig) {
    const HMODULE modul = ladeBibliothek(breit(laufzeitBibliothek(ort.ordner)));
    if (!modul) {
        return {HRESULT_FROM_WIN32(GetLastError()), "die WebView2-Laufzeit " +
                                                        versionText(ort.version) + " in " +
                                                        ort.ordner + " lässt sich nicht laden"};
    }
    const auto erzeuger = funktion<Erzeuger>(modul, erzeugerName);
    if (!erzeuger) {
        // Nothing of it runs yet, so it may go again.
        FreeLibrary(modul);
        return {HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND), fehlendeFunktion(ort)};
    }
    // From this call on the library stays loaded, since the environment runs its code. The kind
    // follows from how the folder was found: 1 when an override named it, 0 for a registered
    // runtime.
    return erzeuger(true, ort.vorgegeben ? eigeneLaufzeit : installierteLaufzeit,
                    datenOrdner.empty() ? nullptr : datenOrdner.c_str(), nullptr, fertig);
}

}  // namespace

LaufzeitSuche dieseSuche() {
    LaufzeitSuche suche;
    const std::wstring programm = programmDatei();
    const auto trenner = programm.find_last_of(L"\\/");
    if (trenner != std::wstring::npos) suche.programmOrdner = programm.substr(0, trenner);
    suche.edgeUpdate = laufzeitRegistrierungen();
    suche.richtlinien = {{HKEY_LOCAL_MACHINE, richtlinienSchluessel},
                         {HKEY_CURRENT_USER, richtlinienSchluessel}};
    PWSTR kennung = nullptr;
    // Succeeds only if the process has already set an explicit id, so one set after this call is
    // missing from the search.
    if (SUCCEEDED(GetCurrentProcessExplicitAppUserModelID(&kennung)) && kennung) {
        suche.namen.emplace_back(kennung);
    }
    CoTaskMemFree(kennung);
    // Without a separator `trenner` is npos, and npos + 1 wraps to 0, so the whole text is taken
    // as the name.
    if (!programm.empty()) suche.namen.push_back(programm.substr(trenner + 1));
    suche.namen.emplace_back(L"*");
    return suche;
}

// `kennung` and `rang` keep their defaults, so used directly this list covers the stable channel
// alone; kanalRegistrierungen overwrites both for each channel.
std::vector<Registrierung> laufzeitRegistrierungen() {
    return {{HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\EdgeUpdate", KEY_WOW64_32KEY},
            {HKEY_CURRENT_USER, L"Software\\Microsoft\\EdgeUpdate", KEY_WOW64_32KEY}};
}

// Gives one entry per registration in the same order, even when all its texts are empty; sorting
// out is left to bewerteLaufzeit.
std::vector<Fundstelle> leseFundstellen(std::span<const Registrierung> orte) {
    std::vector<Fundstelle> fundstellen;
    for (const auto& ort : orte) {
        fundstellen.push_back({leseText(ort, L"Clients", L"pv"),
                               leseText(ort, L"Clients", L"location"),
                               leseText(ort, L"ClientState", L"EBWebView"), ort.rang});
    }
    return fundstellen;
}

LaufzeitLage findeLaufzeit(std::span<const Registrierung> orte) {
    return bewerteLaufzeit(leseFundstellen(orte), dateiDa);
}

LaufzeitLage findeLaufzeit(const LaufzeitSuche& suche) {
    const LaufzeitVorgaben vorgaben = leseVorgaben(
        vorgabe(suche, "WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", L"BrowserExecutableFolder"),
        vorgabe(suche, "WEBVIEW2_RELEASE_CHANNEL_PREFERENCE", L"ReleaseChannelPreference"),
        schmal(suche.programmOrdner));
    // A browser folder from an override replaces the registry search entirely: the channels are
    // not read even if that folder holds no usable library.
    LaufzeitLage lage =
        vorgaben.browserOrdner.empty()
            ? findeLaufzeit(kanalRegistrierungen(suche.edgeUpdate, vorgaben.umgekehrt))
            : bewerteVorgabe(vorgaben.browserOrdner,
                             dateiVersion(breit(laufzeitBibliothek(vorgaben.browserOrdner))));
    // With an empty folder the path would begin at the root of the current drive, so the loader is
    // not looked for then.
    if (!suche.programmOrdner.empty()) {
        const std::wstring lader = suche.programmOrdner + L"\\" + ladeprogrammName;
        if (dateiDa(schmal(lader))) nimmLadeprogramm(lage, schmal(lader), angeboteneVersion(lader));
    }
    return lage;
}

LaufzeitLage findeLaufzeit() {
    return findeLaufzeit(dieseSuche());
}

std::wstring nutzerDatenOrdner() {
    const auto lokal = lokaleDaten();
    if (!lokal) return {};
    const auto ordner = pfadAus(*lokal) / "Quendrel" / "WebView2";
    std::error_code fehler;
    // The error_code overload reports a failure without throwing; the path is returned either way.
    std::filesystem::create_directories(ordner, fehler);
    return breit(pfadText(ordner));
}

UmgebungsAnfang erzeugeUmgebung(
    const LaufzeitLage& lage, const std::wstring& datenOrdner,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fertig) {
    // This value is what the caller gets when there is neither a loader nor a usable runtime.
    // Otherwise each attempt overwrites it, so a failure of the loader is replaced by that of the
    // last runtime tried. The same `fertig` goes to the next candidate only after the previous one
    // reported failure.
    UmgebungsAnfang anfang = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    if (!lage.ladeprogramm.empty()) {
        anfang = starteLadeprogramm(lage.ladeprogramm, datenOrdner, fertig);
        if (SUCCEEDED(anfang.ergebnis)) return anfang;
    }
    for (const auto& ort : lage.nutzbar) {
        anfang = starte(ort, datenOrdner, fertig);
        if (SUCCEEDED(anfang.ergebnis)) return anfang;
    }
    return anfang;
}

std::string hresultText(HRESULT ergebnis) {
    char text[16];
    // The cast to unsigned prints the plain bits of a negative HRESULT; ten characters and the
    // null fit the buffer.
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(ergebnis));
    return text;
}

}  // namespace quendrel
