// The stand-in runtime library (falsche_webview2_win.hpp).
#include "tests/app/fenster/win/falsche_webview2_win.hpp"

#include <cwchar>
#include <string>

#include "app/fenster/win/webview2_win.hpp"

namespace {

quendrel::test::FalscherAufruf aufruf;
wchar_t notiz[MAX_PATH];  // the file that tells a test this library was called

void legeAn(const std::wstring& datei) {
    CloseHandle(CreateFileW(datei.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

// A process that ends itself unloads its libraries; one ended by force does not. The file
// beside the note tells the two apart.
BOOL WINAPI DllMain(HINSTANCE, DWORD grund, LPVOID) {
    if (grund == DLL_PROCESS_DETACH && notiz[0]) legeAn(std::wstring(notiz) + L".ende");
    return TRUE;
}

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
    // Run inside the real program (tests/windows/installer.sh): an environment that is still
    // being made, so the program runs with its window and no page; the file named tells the
    // test that it got this far. With ..._HAENGT set, the call never returns: a program whose
    // window no longer answers.
    if (GetEnvironmentVariableW(L"QUENDREL_FALSCHE_WEBVIEW2_WARTET", notiz, MAX_PATH) > 0) {
        if (fertig) fertig->AddRef();
        legeAn(notiz);
        if (GetEnvironmentVariableW(L"QUENDREL_FALSCHE_WEBVIEW2_HAENGT", nullptr, 0) > 0)
            Sleep(INFINITE);
        return S_OK;
    }
    if (fertig) fertig->Invoke(quendrel::test::falscheAntwort, nullptr);
    return S_OK;
}

extern "C" __declspec(
    dllexport) const quendrel::test::FalscherAufruf* __cdecl QuendrelFalscherAufruf() {
    return &aufruf;
}
