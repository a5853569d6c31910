// The check before the window is made: the WebView2 runtime found on this machine, and when it
// is missing or too old a message box that offers Microsoft's download page.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include "app/fenster/win/webview2_laufzeit.hpp"
#include "base/utf16_win.hpp"

namespace quendrel {

namespace {

constexpr wchar_t titel[] = L"Quendrel";

bool frageMitFenster(const std::string& frage) {
    // There is no window of ours yet to own the box; it comes to the front by itself.
    return MessageBoxW(nullptr, breit(frage).c_str(), titel,
                       MB_YESNO | MB_ICONWARNING | MB_SETFOREGROUND) == IDYES;
}

void meldeMitFenster(const std::string& text) {
    MessageBoxW(nullptr, breit(text).c_str(), titel, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

bool oeffneImBrowser(std::string_view adresse) {
    // The shell may hand the address to an extension that needs COM on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const auto ergebnis = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", breit(adresse).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (SUCCEEDED(com)) CoUninitialize();
    return ergebnis > 32;  // smaller values are the function's error codes
}

}  // namespace

Nachfrage fensterNachfrage() {
    return {frageMitFenster, oeffneImBrowser, meldeMitFenster};
}

std::optional<std::string> pruefeWebLaufzeit() {
    return pruefeLaufzeit(findeLaufzeit(), fensterNachfrage());
}

}  // namespace quendrel
