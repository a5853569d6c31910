// The stand-in loader library (falsches_ladeprogramm_win.hpp).
#include "tests/app/fenster/win/falsches_ladeprogramm_win.hpp"

#include <objbase.h>

#include <cwchar>

#include "app/fenster/win/webview2_win.hpp"
#include "tests/app/fenster/win/falsche_webview2_win.hpp"

namespace {

// Shared by all calls while the library is loaded: the count keeps rising, the other notes
// describe the latest call.
quendrel::test::FalscherLaderAufruf aufruf;
quendrel::test::FalscheLaderAntwort antwort;

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE
    GetAvailableCoreWebView2BrowserVersionString(PCWSTR, LPWSTR* version) {
    *version = nullptr;
    if (!antwort.version) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // One more for the terminator: "120.0.2210.91" has 13 characters, so 14 are allocated and
    // copied. The memory comes from CoTaskMemAlloc because the caller frees it with CoTaskMemFree.
    const std::size_t laenge = std::wcslen(antwort.version) + 1;
    *version = static_cast<LPWSTR>(CoTaskMemAlloc(laenge * sizeof(wchar_t)));
    std::wmemcpy(*version, antwort.version, laenge);
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browserOrdner, PCWSTR datenOrdner, IUnknown* optionen,
    quendrel::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fertig) {
    ++aufruf.anzahl;
    aufruf.mitBrowserOrdner = browserOrdner != nullptr;
    // At most MAX_PATH - 1 characters are written, so the last element stays zero and ends even a
    // cut text.
    std::wcsncpy(aufruf.datenOrdner, datenOrdner ? datenOrdner : L"", MAX_PATH - 1);
    aufruf.mitOptionen = optionen != nullptr;
    aufruf.mitHandler = fertig != nullptr;
    // The call is noted before it fails, and the handler is not invoked.
    if (FAILED(antwort.erzeugen)) return antwort.erzeugen;
    // The handler runs inside this call, before the caller sees S_OK.
    if (fertig) fertig->Invoke(quendrel::test::falscheAntwort, nullptr);
    return S_OK;
}

extern "C" __declspec(dllexport) void __cdecl QuendrelFalscheLaderAntwort(
    quendrel::test::FalscheLaderAntwort neu) {
    // Copies the pointer, not the version text, which must therefore stay valid as long as it may
    // be asked for.
    antwort = neu;
}

extern "C" __declspec(
    dllexport) const quendrel::test::FalscherLaderAufruf* __cdecl QuendrelFalscherLaderAufruf() {
    return &aufruf;
}
