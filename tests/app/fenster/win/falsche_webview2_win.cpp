// The stand-in runtime library (falsche_webview2_win.hpp).
#include "tests/app/fenster/win/falsche_webview2_win.hpp"

#include <cwchar>

#include "app/fenster/win/webview2_win.hpp"

namespace {

quendrel::test::FalscherAufruf aufruf;

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE
    CreateWebViewEnvironmentWithOptionsInternal(
        bool laufendeNutzen, std::int32_t art, PCWSTR datenOrdner, IUnknown* optionen,
        quendrel::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fertig) {
    ++aufruf.anzahl;
    aufruf.laufendeNutzen = laufendeNutzen;
    aufruf.art = art;
    std::wcsncpy(aufruf.datenOrdner, datenOrdner ? datenOrdner : L"", MAX_PATH - 1);
    aufruf.mitOptionen = optionen != nullptr;
    aufruf.mitHandler = fertig != nullptr;
    if (fertig) fertig->Invoke(quendrel::test::falscheAntwort, nullptr);
    return S_OK;
}

extern "C" __declspec(
    dllexport) const quendrel::test::FalscherAufruf* __cdecl QuendrelFalscherAufruf() {
    return &aufruf;
}
