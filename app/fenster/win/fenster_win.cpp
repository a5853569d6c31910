// The window shell on Windows: the single-instance claim, the web view runtime's check, one Win32
// top-level window with the web view in its client area, and the window's message loop on the
// calling thread. What the shell decides that is not about Win32 is FensterLauf's.
#include <windows.h>
// After windows.h, which they need.
#include <dwmapi.h>
#include <objbase.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "app/fenster/fenster.hpp"
#include "app/fenster/fenster_lauf.hpp"
#include "app/fenster/fenster_regeln.hpp"
#include "app/fenster/win/einzelinstanz.hpp"
#include "app/fenster/win/fenster_win.hpp"
#include "app/fenster/win/webansicht.hpp"
#include "app/fenster/win/webview2_laufzeit.hpp"
#include "base/faden.hpp"
#include "base/utf16_win.hpp"

namespace quendrel {

namespace {

constexpr wchar_t fensterKlasse[] = L"de.quendrel.Quendrel.Fenster";
constexpr UINT auftragNachricht = WM_APP + 1;
constexpr DWORD fensterStil = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr double grundDpi = 96;

using Arbeit = std::function<void()>;

// Other threads hold the anchor for as long as they may post work for the window; `fenster` is null
// once the window is gone, so nothing is posted to a handle that may be reused.
struct WinAnker {
    std::mutex mu;
    HWND fenster = nullptr;
};

// Runs `arbeit` on the window's thread while the window exists. Any thread.
void fuerFenster(const std::shared_ptr<WinAnker>& anker, Arbeit arbeit) {
    std::lock_guard lock(anker->mu);
    if (!anker->fenster) return;
    auto* auftrag = new Arbeit(std::move(arbeit));
    if (!PostMessageW(anker->fenster, auftragNachricht, 0, reinterpret_cast<LPARAM>(auftrag)))
        delete auftrag;
}

// Posted work that the window no longer runs is released with it.
void verwerfeAuftraege(HWND fenster) {
    MSG nachricht;
    while (PeekMessageW(&nachricht, fenster, auftragNachricht, auftragNachricht, PM_REMOVE))
        delete reinterpret_cast<Arbeit*>(nachricht.lParam);
}

template <class Funktion>
Funktion systemFunktion(const char* name) {
    const FARPROC adresse = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
    return reinterpret_cast<Funktion>(reinterpret_cast<void (*)()>(adresse));
}

// The monitor's DPI where the system tells it per window (Windows 10), else the system's.
double dpiVon(HWND fenster) {
    if (const auto proFenster = systemFunktion<UINT(WINAPI*)(HWND)>("GetDpiForWindow"))
        if (const UINT dpi = proFenster(fenster)) return dpi;
    if (const auto system = systemFunktion<UINT(WINAPI*)()>("GetDpiForSystem"))
        if (const UINT dpi = system()) return dpi;
    HDC bildschirm = GetDC(nullptr);
    const int dpi = bildschirm ? GetDeviceCaps(bildschirm, LOGPIXELSX) : 0;
    if (bildschirm) ReleaseDC(nullptr, bildschirm);
    return dpi > 0 ? dpi : grundDpi;
}

// What the frame adds to the client area, at the window's DPI.
Masse rahmenVon(HWND fenster) {
    RECT r{};
    using MitDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    const auto mitDpi = systemFunktion<MitDpi>("AdjustWindowRectExForDpi");
    const BOOL ok = mitDpi ? mitDpi(&r, fensterStil, FALSE, 0, static_cast<UINT>(dpiVon(fenster)))
                           : AdjustWindowRectEx(&r, fensterStil, FALSE, 0);
    if (!ok) return {};
    return {r.right - r.left, r.bottom - r.top};
}

// The work area of the monitor that holds most of the window.
std::optional<RECT> arbeitsRechteck(HWND fenster) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(fenster, MONITOR_DEFAULTTONEAREST), &monitor))
        return std::nullopt;
    return monitor.rcWork;
}

// The frame in the system's dark style, as the page is dark whatever the system's mode; with
// high contrast on, the theme's own frame. Set again whenever the system's look changes, as
// high contrast may be switched while the program runs.
void setzeRahmen(HWND fenster) {
    HIGHCONTRASTW kontrast{};
    kontrast.cbSize = sizeof kontrast;
    const BOOL dunkel =
        !(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof kontrast, &kontrast, 0) &&
          (kontrast.dwFlags & HCF_HIGHCONTRASTON));
    // The attribute is 20 since Windows 10 20H1 and was 19 before; older systems refuse both.
    if (FAILED(DwmSetWindowAttribute(fenster, 20, &dunkel, sizeof dunkel)))
        DwmSetWindowAttribute(fenster, 19, &dunkel, sizeof dunkel);
}

// 0xRRGGBB in the byte order of a COLORREF.
COLORREF farbref(std::uint32_t rgb) {
    return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

LRESULT CALLBACK fensterProzedur(HWND fenster, UINT nachricht, WPARAM w, LPARAM p);

bool registriereKlasse(HINSTANCE modul) {
    WNDCLASSEXW klasse{};
    klasse.cbSize = sizeof klasse;
    klasse.lpfnWndProc = fensterProzedur;
    klasse.hInstance = modul;
    // The executable's icon, where it carries one; otherwise the system's.
    klasse.hIcon = LoadIconW(modul, MAKEINTRESOURCEW(1));
    klasse.hIconSm = static_cast<HICON>(LoadImageW(modul, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), 0));
    klasse.hCursor = LoadCursorW(nullptr, reinterpret_cast<const wchar_t*>(IDC_ARROW));
    klasse.lpszClassName = fensterKlasse;
    return RegisterClassExW(&klasse) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// One run of the shell: the window, its web view and the Win32 side of the shared rules. Window
// thread only, but for the anchor.
class WinLauf final : public FensterLauf {
public:
    WinLauf(const FensterEinstellungen& einstellungen, AnsichtFabrik fabrik)
        : FensterLauf(einstellungen), fabrik_(std::move(fabrik)) {}

    // Makes the window and runs its message loop until the window is gone.
    std::optional<std::string> laufe();
    LRESULT behandle(HWND fenster, UINT nachricht, WPARAM w, LPARAM p);

private:
    Zusteller zusteller() override;
    bool neuerFaden(Arbeit arbeit) override { return starteFaden(std::move(arbeit)); }
    void zeigen() override;
    void ausblenden() override { ShowWindow(fenster_, SW_HIDE); }
    void wiederherstellen() override {
        if (IsIconic(fenster_)) ShowWindow(fenster_, SW_RESTORE);
    }
    void fuehreSkriptAus(const std::string& skript) override {
        if (ansicht_) ansicht_->SkriptAusfuehren(skript);
    }
    Masse arbeitsflaeche() override;
    double skalierung() override { return dpiVon(fenster_) / grundDpi; }
    void setzeMasse(Masse innen) override;
    void ziehen() override;
    void ladeNeu() override {
        if (ansicht_) ansicht_->Laden();
    }
    void erneuereAnsicht() override;
    bool baueAnsicht() override {
        if (legeAnsichtAn()) return true;
        scheitere("Webansicht nicht anlegbar");
        return false;
    }
    void gibAnsichtFrei() override { ansicht_.reset(); }
    void ansichtSichtbar(bool sichtbar) override {
        if (ansicht_) ansicht_->Sichtbar(sichtbar);
    }
    void beenden() override {
        if (fenster_) DestroyWindow(fenster_);
    }

    std::optional<std::string> baueFenster();
    void setzeStartlage();
    void setzeAussenmasse(Masse masse);
    bool legeAnsichtAn();
    AnsichtRueckrufe rueckrufe();
    void scheitere(std::string fehler);
    void beimZerstoeren();

    AnsichtFabrik fabrik_;
    std::shared_ptr<WinAnker> anker_ = std::make_shared<WinAnker>();
    HWND fenster_ = nullptr;
    HBRUSH hintergrund_ = nullptr;
    std::unique_ptr<WebAnsicht> ansicht_;
    std::optional<std::string> fehler_;  // why the run ended early
};

Zusteller WinLauf::zusteller() {
    return [anker = anker_](Arbeit arbeit) { fuerFenster(anker, std::move(arbeit)); };
}

void WinLauf::zeigen() {
    ShowWindow(fenster_, SW_SHOW);
    if (IsIconic(fenster_)) ShowWindow(fenster_, SW_RESTORE);
    SetForegroundWindow(fenster_);
}

// The page asks for its content's size, so its room is what the work area leaves inside the frame.
Masse WinLauf::arbeitsflaeche() {
    const auto flaeche = arbeitsRechteck(fenster_);
    if (!flaeche) return {};
    const Masse rahmen = rahmenVon(fenster_);
    return {flaeche->right - flaeche->left - rahmen.breite,
            flaeche->bottom - flaeche->top - rahmen.hoehe};
}

void WinLauf::setzeMasse(Masse innen) {
    const Masse rahmen = rahmenVon(fenster_);
    setzeAussenmasse({innen.breite + rahmen.breite, innen.hoehe + rahmen.hoehe});
}

// A window that would reach past the work area moves back onto it.
void WinLauf::setzeAussenmasse(Masse masse) {
    RECT jetzt{};
    GetWindowRect(fenster_, &jetzt);
    int x = jetzt.left;
    int y = jetzt.top;
    if (const auto flaeche = arbeitsRechteck(fenster_)) {
        x = std::max<int>(flaeche->left, std::min<int>(x, flaeche->right - masse.breite));
        y = std::max<int>(flaeche->top, std::min<int>(y, flaeche->bottom - masse.hoehe));
    }
    SetWindowPos(fenster_, nullptr, x, y, masse.breite, masse.hoehe, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The start size is the window's outer size, scaled to the monitor and centred on its work area.
void WinLauf::setzeStartlage() {
    const auto flaeche = arbeitsRechteck(fenster_);
    if (!flaeche) return;
    const Masse platz{flaeche->right - flaeche->left, flaeche->bottom - flaeche->top};
    const double faktor = skalierung();
    const auto masse =
        fensterMasse(einstellungen().breite * faktor, einstellungen().hoehe * faktor, platz);
    if (!masse) return;
    SetWindowPos(fenster_, nullptr, flaeche->left + (platz.breite - masse->breite) / 2,
                 flaeche->top + (platz.hoehe - masse->hoehe) / 2, masse->breite, masse->hoehe,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// A drag asked for after the button is up again would stick the window to the pointer.
void WinLauf::ziehen() {
    const int primaer = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    if (GetAsyncKeyState(primaer) >= 0) return;
    POINT zeiger{};
    GetCursorPos(&zeiger);
    // The web view holds the mouse; the caption's move loop takes it over from here.
    ReleaseCapture();
    PostMessageW(fenster_, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(zeiger.x, zeiger.y));
}

// The view whose browser process ended is replaced once its callback is over.
void WinLauf::erneuereAnsicht() {
    zusteller()([this] {
        ansicht_.reset();
        if (!legeAnsichtAn()) scheitere("Webansicht nicht wieder anlegbar");
    });
}

// Without a web view the window has nothing to show: the run ends with the reason.
void WinLauf::scheitere(std::string fehler) {
    if (!fehler_) fehler_ = std::move(fehler);
    if (fenster_) DestroyWindow(fenster_);
}

AnsichtRueckrufe WinLauf::rueckrufe() {
    AnsichtRueckrufe r;
    r.nachricht = [this](std::string text) { Nachricht(text); };
    r.ladungBeginnt = [this] { LadungBeginnt(); };
    r.geladen = [this](bool) { Geladen(); };
    r.ausgefallen = [this](AnsichtAusfall ausfall) {
        // A page that hangs may come back by itself; the runtime reports it again meanwhile.
        if (ausfall == AnsichtAusfall::seite) SeiteAusgefallen();
        if (ausfall == AnsichtAusfall::ansicht) AnsichtAusgefallen();
    };
    r.fehlgeschlagen = [this](std::string fehler) { scheitere(std::move(fehler)); };
    return r;
}

// The web view fills the client area; its page's first finished load shows the window.
bool WinLauf::legeAnsichtAn() {
    const FensterEinstellungen& e = einstellungen();
    if (fabrik_) ansicht_ = fabrik_({fenster_, e.hintergrund, e.seite}, rueckrufe());
    if (!ansicht_) return false;
    RECT flaeche{};
    GetClientRect(fenster_, &flaeche);
    ansicht_->Groesse(flaeche.right, flaeche.bottom);
    ansicht_->Laden();
    return true;
}

std::optional<std::string> WinLauf::baueFenster() {
    const HINSTANCE modul = GetModuleHandleW(nullptr);
    if (!registriereKlasse(modul)) return "Fensterklasse nicht registrierbar";
    hintergrund_ = CreateSolidBrush(farbref(einstellungen().hintergrund));
    fenster_ = CreateWindowExW(0, fensterKlasse, breit(einstellungen().titel).c_str(), fensterStil,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                               nullptr, modul, this);
    if (!fenster_) return "Fenster nicht anlegbar";
    {
        std::lock_guard lock(anker_->mu);
        anker_->fenster = fenster_;
    }
    setzeStartlage();
    setzeRahmen(fenster_);
    Gestartet();
    return fehler_;
}

void WinLauf::beimZerstoeren() {
    ansicht_.reset();  // before the window and COM go
    {
        std::lock_guard lock(anker_->mu);
        anker_->fenster = nullptr;
    }
    verwerfeAuftraege(fenster_);
    fenster_ = nullptr;
    PostQuitMessage(0);
}

std::optional<std::string> WinLauf::laufe() {
    // The web view does its work as window messages of a single-threaded apartment here.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(com)) return "COM lässt sich auf diesem Faden nicht einrichten";
    auto fehler = baueFenster();
    MSG nachricht;
    while (!fehler && GetMessageW(&nachricht, nullptr, 0, 0) > 0) {
        TranslateMessage(&nachricht);
        DispatchMessageW(&nachricht);
    }
    if (fenster_) DestroyWindow(fenster_);
    if (hintergrund_) DeleteObject(hintergrund_);
    CoUninitialize();
    return fehler ? fehler : fehler_;
}

LRESULT WinLauf::behandle(HWND fenster, UINT nachricht, WPARAM w, LPARAM p) {
    switch (nachricht) {
        case auftragNachricht: {
            const std::unique_ptr<Arbeit> arbeit(reinterpret_cast<Arbeit*>(p));
            (*arbeit)();
            return 0;
        }
        case WM_ERASEBKGND: {
            RECT flaeche;
            GetClientRect(fenster, &flaeche);
            FillRect(reinterpret_cast<HDC>(w), &flaeche, hintergrund_);
            return 1;
        }
        case WM_CLOSE:
            Geschlossen();
            return 0;
        case WM_DPICHANGED: {
            const auto* vorschlag = reinterpret_cast<const RECT*>(p);
            SetWindowPos(fenster, nullptr, vorschlag->left, vorschlag->top,
                         vorschlag->right - vorschlag->left, vorschlag->bottom - vorschlag->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_SIZE:
            // A minimised window's view is told so, as a hidden one's is: it stops drawing.
            if (w == SIZE_MINIMIZED || w == SIZE_RESTORED) Minimiert(w == SIZE_MINIMIZED);
            if (ansicht_ && w != SIZE_MINIMIZED) ansicht_->Groesse(LOWORD(p), HIWORD(p));
            return 0;
        case WM_MOVE:
            if (ansicht_) ansicht_->FensterBewegt();
            return 0;
        case WM_SETFOCUS:
            if (ansicht_) ansicht_->Fokus();
            return 0;
        case WM_SETTINGCHANGE:
        case WM_THEMECHANGED:
        case WM_SYSCOLORCHANGE:
            setzeRahmen(fenster);
            return DefWindowProcW(fenster, nachricht, w, p);
        case WM_ENDSESSION:
            // The process is ended once this returns, so the program's end runs here.
            if (w && einstellungen().beimSitzungsende) einstellungen().beimSitzungsende();
            return 0;
        case WM_DESTROY:
            beimZerstoeren();
            return 0;
        default:
            return DefWindowProcW(fenster, nachricht, w, p);
    }
}

LRESULT CALLBACK fensterProzedur(HWND fenster, UINT nachricht, WPARAM w, LPARAM p) {
    if (nachricht == WM_NCCREATE) {
        const auto* erstellung = reinterpret_cast<const CREATESTRUCTW*>(p);
        SetWindowLongPtrW(fenster, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(erstellung->lpCreateParams));
    }
    auto* lauf = reinterpret_cast<WinLauf*>(GetWindowLongPtrW(fenster, GWLP_USERDATA));
    return lauf ? lauf->behandle(fenster, nachricht, w, p)
                : DefWindowProcW(fenster, nachricht, w, p);
}

}  // namespace

WinAusstattung webView2Ausstattung() {
    return {pruefeWebLaufzeit,
            [](const AnsichtEinstellungen& e, AnsichtRueckrufe r) {
                return neueWebAnsicht(e, std::move(r));
            },
            [](const std::string& fehler) {
                fensterNachfrage().melden("Quendrel kann sein Fenster nicht zeigen und endet.\n\n" +
                                          fehler);
            }};
}

std::optional<std::string> fensterAusfuehren(const FensterEinstellungen& einstellungen,
                                             const WinAusstattung& ausstattung) {
    WinLauf lauf(einstellungen, ausstattung.neueAnsicht);
    // Made after the run, so it stops handing over, and waits for its handlers, before the run
    // goes. A later launch hands over here and makes no window.
    Anspruch anspruch;
    if (!einstellungen.anwendungsId.empty()) {
        anspruch = beanspruche(einstellungen.anwendungsId, dieserStart(),
                               [&lauf](Start start) { lauf.ZweiterStart(bittetUmEnde(start)); });
        if (!anspruch.fehler.empty()) return anspruch.fehler;
        if (anspruch.uebergeben) return std::nullopt;
    }
    // Asked to end a running instance, and none ran: there is nothing to show.
    if (einstellungen.nurBeenden) return std::nullopt;
    if (ausstattung.pruefeLaufzeit) {
        if (auto fehler = ausstattung.pruefeLaufzeit()) return fehler;
    }
    auto fehler = lauf.laufe();
    if (fehler && ausstattung.meldeAbbruch) ausstattung.meldeAbbruch(*fehler);
    return fehler;
}

std::optional<std::string> fensterAusfuehren(const FensterEinstellungen& einstellungen) {
    return fensterAusfuehren(einstellungen, webView2Ausstattung());
}

// A windowed program gets no console signals; the session's end reaches it as window messages.
void endsignaleAbfangen() {}

}  // namespace quendrel
