// The tray icon on Windows: one icon in the notification area, drawn at run time for the DPI
// of the taskbar's monitor, owned by a hidden top-level window of its own on the window
// shell's UI thread (so the shell's message loop serves it, with or without a web view). A
// top-level window, not a message-only one: only those hear the TaskbarCreated broadcast
// after Explorer restarts. Shell calls go under one lock, so the icon is removed exactly once,
// from whichever thread ends the program.
#include "app/tray/tray_win.hpp"

#include <dwmapi.h>
#include <windowsx.h>

#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "app/tray/tray_symbol.hpp"
#include "base/utf16_win.hpp"

namespace quendrel {

namespace {

enum Befehl : UINT { befehlZeile = 1, befehlOeffnen, befehlWarnungen, befehlAutostart, befehlEnde };

struct WinTrayTeile {
    TrayAktionen aktionen;
    UiFaden aufUi;
    ShellRuf shell;
    bool warnungenAn = true;

    // UI thread only.
    UINT taskbarNeu = 0;
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
    TrayBild bild;
    HICON symbol = nullptr;

    std::recursive_mutex mu;  // guards what follows and every shell call
    HWND fenster = nullptr;
    bool beendet = false;
    bool angezeigt = false;
};

using Teile = std::shared_ptr<WinTrayTeile>;

// The tray whose icon shows the balloons.
std::mutex lebendMu;
std::weak_ptr<WinTrayTeile> lebend;

template <class Funktion>
Funktion systemFunktion(const char* name) {
    const FARPROC adresse = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
    return reinterpret_cast<Funktion>(reinterpret_cast<void (*)()>(adresse));
}

UINT dpiVon(HWND fenster) {
    if (const auto proFenster = systemFunktion<UINT(WINAPI*)(HWND)>("GetDpiForWindow"))
        if (const UINT dpi = proFenster(fenster)) return dpi;
    return USER_DEFAULT_SCREEN_DPI;
}

template <std::size_t N>
void kopiere(wchar_t (&ziel)[N], const std::string& text) {
    const std::wstring breiter = breit(kuerzeAufUtf16(text, N - 1));
    std::memcpy(ziel, breiter.c_str(), (breiter.size() + 1) * sizeof(wchar_t));
}

NOTIFYICONDATAW grunddaten(const WinTrayTeile& t) {
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof d;
    d.hWnd = t.fenster;
    d.uID = trayKennung;
    return d;
}

// The icon and tooltip as they are now; the icon drawn anew at the DPI now.
NOTIFYICONDATAW bilddaten(WinTrayTeile& t) {
    if (HICON neu = trayIcon(t.bild, kleineIconGroesse(t.dpi))) {
        if (t.symbol) DestroyIcon(t.symbol);
        t.symbol = neu;
    }
    NOTIFYICONDATAW d = grunddaten(t);
    d.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    d.uCallbackMessage = trayRueckruf;
    d.hIcon = t.symbol;
    kopiere(d.szTip, t.bild.tipp);
    return d;
}

// Adds the icon, or takes it over where the shell still has it (a TaskbarCreated that came
// without a restart of Explorer), and asks for version 4's messages.
void fuegeHinzu(WinTrayTeile& t) {
    std::lock_guard lock(t.mu);
    if (t.beendet || !t.fenster) return;
    NOTIFYICONDATAW d = bilddaten(t);
    t.angezeigt = t.shell(NIM_ADD, d) || t.shell(NIM_MODIFY, d);
    if (!t.angezeigt) return;  // no taskbar yet: its TaskbarCreated brings the icon
    NOTIFYICONDATAW version = grunddaten(t);
    version.uVersion = NOTIFYICON_VERSION_4;
    t.shell(NIM_SETVERSION, version);
}

void aktualisiere(WinTrayTeile& t) {
    std::lock_guard lock(t.mu);
    if (t.beendet || !t.fenster) return;
    NOTIFYICONDATAW d = bilddaten(t);
    // An icon the shell has lost (Explorer ended and is not back yet) is added anew.
    if (!t.angezeigt || !t.shell(NIM_MODIFY, d)) fuegeHinzu(t);
}

void entferne(WinTrayTeile& t) {
    std::lock_guard lock(t.mu);
    if (t.angezeigt) {
        NOTIFYICONDATAW d = grunddaten(t);
        t.shell(NIM_DELETE, d);
    }
    t.angezeigt = false;
    t.beendet = true;
}

void zeigeBallonIn(WinTrayTeile& t, const std::string& titel, const std::string& text) {
    std::lock_guard lock(t.mu);
    if (t.beendet || !t.angezeigt) return;
    NOTIFYICONDATAW d = grunddaten(t);
    d.uFlags = NIF_INFO;
    kopiere(d.szInfoTitle, titel);
    kopiere(d.szInfo, text);
    d.dwInfoFlags = NIIF_WARNING | NIIF_RESPECT_QUIET_TIME;
    t.shell(NIM_MODIFY, d);
}

void rufe(const std::function<void()>& aktion) {
    if (aktion) aktion();
}

// Whether the dashboard is the front window: the first visible window below the always-on-top
// ones (the taskbar, which has the focus while its icon is clicked) is this program's.
bool dashboardVorn(HWND eigenes) {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == eigenes || !IsWindowVisible(w) || IsIconic(w)) continue;
        if (GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) continue;
        BOOL verhuellt = FALSE;  // windows of other virtual desktops and suspended apps
        if (SUCCEEDED(DwmGetWindowAttribute(w, DWMWA_CLOAKED, &verhuellt, sizeof verhuellt)) &&
            verhuellt)
            continue;
        DWORD prozess = 0;
        GetWindowThreadProcessId(w, &prozess);
        return prozess == GetCurrentProcessId();
    }
    return false;
}

void klick(WinTrayTeile& t) {
    if (t.aktionen.DashboardAusblenden && dashboardVorn(t.fenster))
        t.aktionen.DashboardAusblenden();
    else
        rufe(t.aktionen.DashboardOeffnen);
}

HMENU baueMenue(WinTrayTeile& t) {
    HMENU menue = CreatePopupMenu();
    if (!menue) return nullptr;
    const auto eintrag = [menue](UINT art, UINT befehl, const std::string& text) {
        AppendMenuW(menue, art, befehl, breit(text).c_str());
    };
    eintrag(MF_STRING | MF_GRAYED, befehlZeile, t.bild.zeile);
    AppendMenuW(menue, MF_SEPARATOR, 0, nullptr);
    eintrag(MF_STRING, befehlOeffnen, "Dashboard öffnen");
    SetMenuDefaultItem(menue, befehlOeffnen, FALSE);
    eintrag(MF_STRING | (t.warnungenAn ? MF_CHECKED : 0), befehlWarnungen,
            "Warnungen bei 80 % und 95 %");
    if (t.aktionen.AutostartSetzen) {
        const bool an = t.aktionen.AutostartAn && t.aktionen.AutostartAn();
        eintrag(MF_STRING | (an ? MF_CHECKED : 0), befehlAutostart, "Beim Anmelden starten");
    }
    AppendMenuW(menue, MF_SEPARATOR, 0, nullptr);
    eintrag(MF_STRING, befehlEnde, "Beenden");
    return menue;
}

void fuehreAus(WinTrayTeile& t, UINT befehl) {
    switch (befehl) {
        case befehlOeffnen:
            rufe(t.aktionen.DashboardOeffnen);
            break;
        case befehlWarnungen:
            t.warnungenAn = !t.warnungenAn;
            if (t.aktionen.WarnungenSetzen) t.aktionen.WarnungenSetzen(t.warnungenAn);
            break;
        case befehlAutostart:
            if (t.aktionen.AutostartSetzen)
                t.aktionen.AutostartSetzen(!(t.aktionen.AutostartAn && t.aktionen.AutostartAn()));
            break;
        case befehlEnde:
            rufe(t.aktionen.Beenden);
            break;
        default:
            break;
    }
}

// The menu at the icon. It closes when the user clicks elsewhere only if its window is in
// front while it is open, and the message after it lets the shell see it closed.
void menue(WinTrayTeile& t, int x, int y) {
    HMENU m = baueMenue(t);
    if (!m) return;
    SetForegroundWindow(t.fenster);
    const UINT ausrichtung =
        GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    const auto befehl = static_cast<UINT>(TrackPopupMenuEx(
        m, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_BOTTOMALIGN | ausrichtung, x, y,
        t.fenster, nullptr));
    PostMessageW(t.fenster, WM_NULL, 0, 0);
    DestroyMenu(m);
    fuehreAus(t, befehl);
}

void rueckruf(WinTrayTeile& t, WPARAM w, LPARAM p) {
    switch (LOWORD(p)) {
        case NIN_SELECT:
        case NIN_KEYSELECT:
            klick(t);
            break;
        case WM_CONTEXTMENU:
            menue(t, GET_X_LPARAM(w), GET_Y_LPARAM(w));
            break;
        case NIN_BALLOONUSERCLICK:
            rufe(t.aktionen.DashboardOeffnen);
            break;
        default:
            break;
    }
}

LRESULT behandle(WinTrayTeile& t, HWND fenster, UINT nachricht, WPARAM w, LPARAM p) {
    if (nachricht == trayRueckruf) {
        rueckruf(t, w, p);
        return 0;
    }
    if (nachricht == t.taskbarNeu && t.taskbarNeu) {
        // Explorer has started again: the old icon went with it.
        {
            std::lock_guard lock(t.mu);
            t.angezeigt = false;
        }
        fuegeHinzu(t);
        return 0;
    }
    switch (nachricht) {
        case WM_DPICHANGED:
            t.dpi = LOWORD(w);
            aktualisiere(t);
            return 0;
        case WM_DISPLAYCHANGE:
        case WM_SETTINGCHANGE:
            // The taskbar's monitor may have another scale now.
            if (const UINT dpi = dpiVon(fenster); dpi != t.dpi) {
                t.dpi = dpi;
                aktualisiere(t);
            }
            break;
        case WM_ENDSESSION:
            // The process is ended once this returns.
            if (w) entferne(t);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(fenster, nachricht, w, p);
}

LRESULT CALLBACK trayProzedur(HWND fenster, UINT nachricht, WPARAM w, LPARAM p) {
    if (nachricht == WM_NCCREATE) {
        const auto* erstellung = reinterpret_cast<const CREATESTRUCTW*>(p);
        SetWindowLongPtrW(fenster, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(erstellung->lpCreateParams));
    }
    auto* halter = reinterpret_cast<Teile*>(GetWindowLongPtrW(fenster, GWLP_USERDATA));
    if (nachricht == WM_NCDESTROY && halter) {
        SetWindowLongPtrW(fenster, GWLP_USERDATA, 0);
        delete halter;
        return DefWindowProcW(fenster, nachricht, w, p);
    }
    return halter ? behandle(**halter, fenster, nachricht, w, p)
                  : DefWindowProcW(fenster, nachricht, w, p);
}

bool registriereKlasse(HINSTANCE modul) {
    WNDCLASSEXW klasse{};
    klasse.cbSize = sizeof klasse;
    klasse.lpfnWndProc = trayProzedur;
    klasse.hInstance = modul;
    klasse.lpszClassName = trayKlasse;
    return RegisterClassExW(&klasse) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// UI thread: the icon's window at the primary monitor's origin, where the taskbar usually is,
// so that its DPI is the taskbar's.
void baue(const Teile& t) {
    std::lock_guard lock(t->mu);
    if (t->beendet || t->fenster) return;
    const HINSTANCE modul = GetModuleHandleW(nullptr);
    if (!registriereKlasse(modul)) return;
    auto* halter = new Teile(t);
    const HWND fenster = CreateWindowExW(WS_EX_TOOLWINDOW, trayKlasse, L"Quendrel", WS_POPUP, 0, 0,
                                         0, 0, nullptr, nullptr, modul, halter);
    if (!fenster) {
        delete halter;
        return;
    }
    t->fenster = fenster;
    t->taskbarNeu = RegisterWindowMessageW(L"TaskbarCreated");
    // A program run with raised rights would not hear Explorer's broadcast otherwise.
    using Filter = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
    if (const auto filter = systemFunktion<Filter>("ChangeWindowMessageFilterEx"))
        filter(fenster, t->taskbarNeu, 1 /* MSGFLT_ALLOW */, nullptr);
    t->dpi = dpiVon(fenster);
    fuegeHinzu(*t);
}

void zerstoere(const Teile& t) {
    std::lock_guard lock(t->mu);
    if (t->fenster) DestroyWindow(t->fenster);
    t->fenster = nullptr;
    if (t->symbol) DestroyIcon(t->symbol);
    t->symbol = nullptr;
}

class WinTray final : public Tray {
public:
    explicit WinTray(Teile teile) : teile_(std::move(teile)) {
        {
            std::lock_guard lock(lebendMu);
            lebend = teile_;
        }
        teile_->aufUi([t = teile_] { baue(t); });
    }
    ~WinTray() override {
        entferne(*teile_);
        {
            std::lock_guard lock(lebendMu);
            if (lebend.lock() == teile_) lebend.reset();
        }
        // The window goes on its own thread: at once where that is this one (the shell's run
        // has ended and its loop with it), else through the loop.
        HWND fenster = nullptr;
        {
            std::lock_guard lock(teile_->mu);
            fenster = teile_->fenster;
        }
        if (fenster && GetWindowThreadProcessId(fenster, nullptr) == GetCurrentThreadId())
            zerstoere(teile_);
        else
            teile_->aufUi([t = teile_] { zerstoere(t); });
    }

    void Zeigen(const TrayBild& bild) override {
        teile_->aufUi([t = teile_, bild] {
            t->bild = bild;
            aktualisiere(*t);
        });
    }

private:
    Teile teile_;
};

// Without a UI thread there is nowhere to show an icon.
class OhneTray final : public Tray {
public:
    void Zeigen(const TrayBild&) override {}
};

}  // namespace

int kleineIconGroesse(UINT dpi) {
    using ProDpi = int(WINAPI*)(int, UINT);
    if (const auto proDpi = systemFunktion<ProDpi>("GetSystemMetricsForDpi"))
        if (const int groesse = proDpi(SM_CXSMICON, dpi); groesse > 0) return groesse;
    return MulDiv(GetSystemMetrics(SM_CXSMICON), static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

HICON trayIcon(const TrayBild& bild, int groesse) {
    const TrayRaster raster = trayRaster(bild.prozent, bild.stufe, groesse);
    const int n = raster.groesse;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = n;
    info.bmiHeader.biHeight = -n;  // top row first, as the raster is
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP farbe = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!farbe) return nullptr;
    // 0xAARRGGBB in memory is the B, G, R, A of a 32-bit DIB.
    std::memcpy(bits, raster.punkte.data(), raster.punkte.size() * sizeof(std::uint32_t));
    // The alpha channel decides; the mask of an icon with one is all zero.
    const std::vector<BYTE> leer(static_cast<std::size_t>((n + 15) / 16 * 2 * n), 0);
    HBITMAP maske = CreateBitmap(n, n, 1, 1, leer.data());
    ICONINFO icon{};
    icon.fIcon = TRUE;
    icon.hbmMask = maske;
    icon.hbmColor = farbe;
    HICON ergebnis = maske ? CreateIconIndirect(&icon) : nullptr;
    if (maske) DeleteObject(maske);
    DeleteObject(farbe);
    return ergebnis;
}

bool zeigeBallon(const std::string& titel, const std::string& text) {
    Teile t;
    {
        std::lock_guard lock(lebendMu);
        t = lebend.lock();
    }
    if (!t) return false;
    t->aufUi([t, titel, text] { zeigeBallonIn(*t, titel, text); });
    return true;
}

std::unique_ptr<Tray> neuesWinTray(TrayAktionen aktionen, bool warnungenAn, UiFaden aufUiFaden,
                                   ShellRuf shell) {
    if (!aufUiFaden || !shell) return std::make_unique<OhneTray>();
    auto teile = std::make_shared<WinTrayTeile>();
    teile->aktionen = std::move(aktionen);
    teile->warnungenAn = warnungenAn;
    teile->aufUi = std::move(aufUiFaden);
    teile->shell = std::move(shell);
    return std::make_unique<WinTray>(std::move(teile));
}

std::unique_ptr<Tray> neuesTray(TrayAktionen aktionen, bool warnungenAn, UiFaden aufUiFaden,
                                std::string) {
    return neuesWinTray(std::move(aktionen), warnungenAn, std::move(aufUiFaden),
                        [](DWORD befehl, NOTIFYICONDATAW& daten) {
                            return Shell_NotifyIconW(befehl, &daten) != FALSE;
                        });
}

}  // namespace quendrel
