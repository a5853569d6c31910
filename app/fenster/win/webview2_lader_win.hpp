// Finding and starting the WebView2 runtime, on every path Microsoft documents for its loader,
// while not depending on that loader (WebView2Loader.dll comes with the SDK, which we do not
// have and must not copy).
//
// In this order:
// - Microsoft's WebView2Loader.dll beside the program, when someone put it there: asked through
//   its documented exports (GetAvailableCoreWebView2BrowserVersionString,
//   CreateCoreWebView2EnvironmentWithOptions), it applies every override itself. Tried first;
//   when it fails, our own loader below is tried.
// - The overrides every WebView2 program honours: the environment variables
//   WEBVIEW2_BROWSER_EXECUTABLE_FOLDER and WEBVIEW2_RELEASE_CHANNEL_PREFERENCE when set, else the
//   policy values BrowserExecutableFolder and ReleaseChannelPreference below
//   Software\Policies\Microsoft\Edge\WebView2 (HKLM before HKCU; in each, a value named after the
//   process's AppUserModelID, then after its program file, then "*"). A browser folder names
//   the one runtime to use (a fixed-version runtime, or a channel's version folder); the
//   channel preference "1" searches the preview channels first.
// - Otherwise the installed runtimes, registered below Microsoft Edge Update's client ids: the
//   WebView2 Runtime {F3017226-FE2A-4295-8BDF-00C3A9A7E4C5} and the Edge preview channels Beta
//   {2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}, Dev {0D50BFEC-CD6A-4F9A-964C-C7416E3ACB10} and
//   Canary {65C35B14-6C1D-4122-AC46-7148CC9D6497}, in that order; each for the whole machine in
//   the 32-bit view of HKLM\SOFTWARE\Microsoft\EdgeUpdate (HKLM\SOFTWARE\WOW6432Node\... on
//   64-bit Windows) and for one user under HKCU\Software\Microsoft\EdgeUpdate. Below
//   Clients\{id} a channel keeps "pv", the newest version installed ("0.0.0.0" or nothing once
//   uninstalled), and "location", the folder of its version folders; below ClientState\{id} it
//   keeps "EBWebView", the version folder in use. Both places are read, the machine first.
// - A version folder holds EBWebView\x64\EmbeddedBrowserWebView.dll. Its export
//   CreateWebViewEnvironmentWithOptionsInternal(bool, runtime kind, user data folder, options,
//   completion handler) creates the environment; kind 0 is an installed runtime, kind 1 one in
//   a folder of its own. The version of a folder named by an override is its library's file
//   version.
//
// Risks: that export is not documented and Microsoft may rename it or change its parameters in
// a later runtime (webview/webview and other hosts rely on the same export, so a change would
// be noticed, but not by us until a user's window stays empty: the error then says the export
// is missing, and Microsoft's loader beside the program is the way round it). The registry
// layout is documented only for "pv"; "location" and "EBWebView" are observed facts. A runtime
// installed for ARM64 Windows only is not looked for.
//
// Window's thread only (COM initialised as a single-threaded apartment); the completion
// handler runs later on the same thread, or before erzeugeUmgebung returns.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/fenster/win/webview2_laufzeit.hpp"
#include "app/fenster/win/webview2_win.hpp"

namespace quendrel {

// The WebView2 Runtime's client id; the preview channels have others.
inline constexpr wchar_t stabileKennung[] = L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

// Where one registration of a release channel lives: `schluessel` is the EdgeUpdate key below
// `wurzel`, `sicht` the registry view (KEY_WOW64_32KEY or 0), `kennung` the channel's client id
// and `rang` its place in the search.
struct Registrierung {
    HKEY wurzel;
    std::wstring schluessel;
    REGSAM sicht;
    std::wstring kennung = stabileKennung;
    int rang = 0;
};

// Where the search looks.
struct LaufzeitSuche {
    // The program's folder: WebView2Loader.dll is looked for here, and a relative browser
    // folder is taken from here.
    std::wstring programmOrdner;
    // The EdgeUpdate keys, the machine's first; each is searched for every channel.
    std::vector<Registrierung> edgeUpdate;
    // The WebView2 policy keys, the machine's first.
    std::vector<std::pair<HKEY, std::wstring>> richtlinien;
    // The names a policy value for this program may have, in the order they are tried.
    std::vector<std::wstring> namen;
};

// The program's own search: its folder, the system's keys, its AppUserModelID (when it has set
// one), its file name and "*".
LaufzeitSuche dieseSuche();

// The machine's and the user's registration of the WebView2 Runtime, in that order.
std::vector<Registrierung> laufzeitRegistrierungen();

// What the registrations say; a key or value that cannot be read is empty.
std::vector<Fundstelle> leseFundstellen(std::span<const Registrierung> orte);

// Judges the registrations against the disk.
LaufzeitLage findeLaufzeit(std::span<const Registrierung> orte);

// The whole search: Microsoft's loader, the overrides, the installed runtimes.
LaufzeitLage findeLaufzeit(const LaufzeitSuche& suche);

// %LOCALAPPDATA%\Quendrel\WebView2, made if missing; empty when there is no such folder.
std::wstring nutzerDatenOrdner();

// What starting the creation of an environment gave: S_OK when started, otherwise the failure
// and, where it is known, why in words.
struct UmgebungsAnfang {
    UmgebungsAnfang(HRESULT e = S_OK, std::string g = {}) : ergebnis(e), grund(std::move(g)) {}
    HRESULT ergebnis;
    std::string grund;
};

// Starts creating an environment for `datenOrdner` (the runtime's default when empty): through
// Microsoft's loader when the search found it, else with the first usable runtime of `lage`
// that starts. When started, `fertig` is called once; otherwise the failure of the last one
// tried, and `fertig` is not called.
UmgebungsAnfang erzeugeUmgebung(const LaufzeitLage& lage, const std::wstring& datenOrdner,
                                ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fertig);

// "0x80070002".
std::string hresultText(HRESULT ergebnis);

}  // namespace quendrel
