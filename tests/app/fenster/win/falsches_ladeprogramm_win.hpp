// A stand-in for Microsoft's WebView2Loader.dll, built under that name so the search finds it
// beside a program like the real one. Its documented exports answer as the test sets them
// (through a third export) and note how they were called; the test reads the notes through a
// fourth.
#pragma once

#include <windows.h>

namespace quendrel::test {

struct FalscherLaderAufruf {
    int anzahl = 0;
    bool mitBrowserOrdner = false;
    wchar_t datenOrdner[MAX_PATH] = {};
    bool mitOptionen = false;
    bool mitHandler = false;
};

// What the stand-in answers: the version text of GetAvailableCoreWebView2BrowserVersionString
// (none: it fails), and what CreateCoreWebView2EnvironmentWithOptions returns (on S_OK it also
// hands `falscheAntwort` to the handler, as the runtime stand-in does).
struct FalscheLaderAntwort {
    const wchar_t* version = L"120.0.2210.91";
    HRESULT erzeugen = S_OK;
};

inline constexpr char falscheLaderAntwortName[] = "QuendrelFalscheLaderAntwort";
inline constexpr char falscherLaderAufrufName[] = "QuendrelFalscherLaderAufruf";
using FalscheLaderAntwortSetzer = void(__cdecl*)(FalscheLaderAntwort);
using FalscherLaderAufrufZeiger = const FalscherLaderAufruf*(__cdecl*)();

}  // namespace quendrel::test
