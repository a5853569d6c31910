// Finding and starting the installed Evergreen WebView2 runtime without Microsoft's loader
// library (WebView2Loader.dll comes with the SDK, which we do not have and must not copy).
//
// The route, the same search the loader makes as public descriptions of it give it:
// - The runtime registers itself under Microsoft Edge Update's client id
//   {F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}: for the whole machine in the 32-bit view of
//   HKLM\SOFTWARE\Microsoft\EdgeUpdate (HKLM\SOFTWARE\WOW6432Node\... on 64-bit Windows), for
//   one user under HKCU\Software\Microsoft\EdgeUpdate. Below Clients\{id} it keeps "pv", the
//   newest version installed ("0.0.0.0" or nothing once uninstalled), and "location", the
//   folder of its version folders; below ClientState\{id} it keeps "EBWebView", the version
//   folder in use. Both places are read, the machine first.
// - A version folder holds EBWebView\x64\EmbeddedBrowserWebView.dll. Its export
//   CreateWebViewEnvironmentWithOptionsInternal(bool, runtime kind, user data folder, options,
//   completion handler) creates the environment; kind 0 is the installed runtime.
//
// Risks: the export is not documented and Microsoft may rename it or change its parameters in
// a later runtime (webview/webview and other hosts rely on the same export, so a change would
// be noticed, but not by us until a user's window stays empty: the host then reports the
// failure instead of a page). The registry layout is documented only for "pv"; "location" and
// "EBWebView" are observed facts. A runtime installed for ARM64 Windows only, or a fixed-version
// runtime beside the program, is not looked for.
//
// Window's thread only (COM initialised as a single-threaded apartment); the completion
// handler runs later on the same thread, or before erzeugeUmgebung returns.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "app/fenster/win/webview2_laufzeit.hpp"
#include "app/fenster/win/webview2_win.hpp"

namespace quendrel {

// Where one registration of the runtime lives: `schluessel` is the EdgeUpdate key below
// `wurzel`, `sicht` the registry view (KEY_WOW64_32KEY or 0).
struct Registrierung {
    HKEY wurzel;
    std::wstring schluessel;
    REGSAM sicht;
};

// The machine's and the user's registration, in that order.
std::vector<Registrierung> laufzeitRegistrierungen();

// What the registrations say; a key or value that cannot be read is empty.
std::vector<Fundstelle> leseFundstellen(std::span<const Registrierung> orte);

// Judges the registrations against the disk.
LaufzeitLage findeLaufzeit(std::span<const Registrierung> orte);

// %LOCALAPPDATA%\Quendrel\WebView2, made if missing; empty when there is no such folder.
std::wstring nutzerDatenOrdner();

// Loads the newest usable runtime of `lage` and starts creating its environment for
// `datenOrdner` (the runtime's default when empty). S_OK when started: `fertig` is called once.
// Otherwise the failure of the last runtime tried, and `fertig` is not called.
HRESULT erzeugeUmgebung(const LaufzeitLage& lage, const std::wstring& datenOrdner,
                        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fertig);

// "0x80070002".
std::string hresultText(HRESULT ergebnis);

}  // namespace quendrel
