// The web view inside the Windows shell's window, as the window host sees it: made in a parent
// window, it shows the dashboard page served from memory with the bridge script added before
// the page's own, refuses every other navigation and every new window, and reports what the
// page posts and how its loads go. WebView2 stands behind it in the program
// (webansicht_webview2_win.cpp), a stand-in in the host's tests.
//
// Threads: every call, every callback and the destructor on the window's thread. That thread
// has initialised COM as a single-threaded apartment (CoInitializeEx with
// COINIT_APARTMENTTHREADED) before the view is made, keeps it until the view is destroyed, and
// runs the window's message loop meanwhile: the view's own work arrives as window messages.
// The host may destroy the view inside one of the view's callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quendrel {

// The page's address in the web view. The host name is reserved never to resolve; every request
// under it is answered from memory, so nothing of the page goes to the network.
inline constexpr std::string_view webSeitenWurzel = "https://quendrel.invalid/";
inline constexpr std::string_view webSeitenAdresse = "https://quendrel.invalid/index.html";

// The body for an address in the web view: `seite` for the page's root and its index.html (with
// any query or fragment), none for every other address. The same rule as the GTK shell's.
std::optional<std::string_view> webSeitenInhalt(std::string_view adresse, std::string_view seite);

inline bool istWebSeitenAdresse(std::string_view adresse) {
    return webSeitenInhalt(adresse, {}).has_value();
}

// How the bridge script reaches the shell in WebView2 (see brueckenSkript).
inline constexpr std::string_view webKanal =
    "((k) => (text) => k.postMessage(text))(window.chrome.webview)";

enum class AnsichtAusfall {
    seite,    // the page's process ended; loading the page again brings it back
    ansicht,  // the browser process ended; the view is closed and must be made anew
    haengt,   // the page does not respond (reported again every few seconds while it lasts)
};

// What the view reports, on the window's thread. Any of them may be empty.
struct AnsichtRueckrufe {
    std::function<void(std::string text)> nachricht;         // one text the page's bridge posted
    std::function<void()> ladungBeginnt;                     // a new document of the page starts
    std::function<void(bool erfolgreich)> geladen;           // a load of the page has ended
    std::function<void(AnsichtAusfall)> ausgefallen;         // a process of the view failed
    std::function<void(std::string fehler)> fehlgeschlagen;  // the view cannot be made
};

struct AnsichtEinstellungen {
    void* elternFenster = nullptr;         // the window whose client area the view fills (HWND)
    std::uint32_t hintergrund = 0x111113;  // 0xRRGGBB behind the page and while it loads
    std::string_view seite;                // the page's index.html; outlives the view
};

class WebAnsicht {
public:
    virtual ~WebAnsicht() = default;  // closes the view; no callback comes afterwards

    // Loads the page, anew if one is shown. Before the view is ready it loads once it is.
    virtual void Laden() = 0;
    // Runs a script in the page shown now; dropped while there is none.
    virtual void SkriptAusfuehren(const std::string& skript) = 0;
    // The parent's client area in physical pixels; the view fills it.
    virtual void Groesse(int breite, int hoehe) = 0;
    // The parent window moved (its popups and accessibility follow it).
    virtual void FensterBewegt() = 0;
    // Gives the page the keyboard focus.
    virtual void Fokus() = 0;
    // Whether the view is seen: a hidden or minimised window's view draws nothing and its page
    // is told it is hidden. Before the view is ready it applies once it is.
    virtual void Sichtbar(bool sichtbar) = 0;
};

using AnsichtFabrik =
    std::function<std::unique_ptr<WebAnsicht>(const AnsichtEinstellungen&, AnsichtRueckrufe)>;

// Starts making the WebView2 view and returns at once; a view that cannot be made reports
// `fehlgeschlagen`. Backend: webansicht_webview2_win.cpp.
std::unique_ptr<WebAnsicht> neueWebAnsicht(const AnsichtEinstellungen& einstellungen,
                                           AnsichtRueckrufe rueckrufe);

}  // namespace quendrel
