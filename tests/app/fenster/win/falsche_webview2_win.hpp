// A stand-in for the runtime's EmbeddedBrowserWebView.dll, built as a library of that name so
// the loader can find and load it like the real one. Its creating export notes how it was
// called and hands `antwort` to the completion handler; the test reads the notes through a
// second export. With QUENDREL_FALSCHE_WEBVIEW2_WARTET naming a file, it makes that file and
// never answers instead (nor returns, with QUENDREL_FALSCHE_WEBVIEW2_HAENGT set), and makes
// that file with ".ende" appended when the process ends itself.
#pragma once

#include <windows.h>

#include <cstdint>

namespace quendrel::test {

struct FalscherAufruf {
    int anzahl = 0;
    bool laufendeNutzen = false;
    std::int32_t art = -1;
    wchar_t datenOrdner[MAX_PATH] = {};
    bool mitOptionen = false;
    bool mitHandler = false;
};

// The export's name in the stand-in, for GetProcAddress.
inline constexpr char falscherAufrufName[] = "QuendrelFalscherAufruf";
using FalscherAufrufZeiger = const FalscherAufruf*(__cdecl*)();

// What the stand-in passes as the environment handler's error code.
inline constexpr HRESULT falscheAntwort = static_cast<HRESULT>(0x80040154);  // class not registered

}  // namespace quendrel::test
