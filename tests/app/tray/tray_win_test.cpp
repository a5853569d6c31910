// The notification area's icon under a real shell (Wine's, on a private X server): added,
// changed, drawn at the DPI asked for, added again after a TaskbarCreated broadcast, removed
// on every way out, and its balloon. Every call to the shell goes through to it; the test
// also keeps what each call carried, the icon's pixels among it.
#include "app/tray/tray_win.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "app/tray/tray_symbol.hpp"
#include "base/utf16_win.hpp"
#include "tests/warten.hpp"

namespace quendrel {
namespace {

using test::warteBis;

// A UI thread with a message loop of its own, as the window shell has.
class UiFaden {
public:
    UiFaden() {
        faden_ = std::thread([this] { laufe(); });
        std::unique_lock lock(mu_);
        bereit_.wait(lock, [this] { return id_ != 0; });
    }
    ~UiFaden() {
        SchleifeBeenden();
        {
            std::lock_guard lock(mu_);
            ende_ = true;
        }
        bereit_.notify_all();
        faden_.join();
    }

    quendrel::UiFaden zusteller() {
        return [this](std::function<void()> arbeit) {
            auto* auftrag = new std::function<void()>(std::move(arbeit));
            if (!PostThreadMessageW(id_, WM_APP, 0, reinterpret_cast<LPARAM>(auftrag)))
                delete auftrag;
        };
    }
    // Ends the loop, as the shell's run ends, while the thread and its windows stay (the
    // program's main thread goes on after its run).
    void SchleifeBeenden() {
        PostThreadMessageW(id_, WM_QUIT, 0, 0);
        std::unique_lock lock(mu_);
        bereit_.wait(lock, [this] { return schleifeAus_; });
    }

private:
    void laufe() {
        MSG m;
        PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);  // makes the thread's queue
        {
            std::lock_guard lock(mu_);
            id_ = GetCurrentThreadId();
        }
        bereit_.notify_all();
        while (GetMessageW(&m, nullptr, 0, 0) > 0) {
            if (!m.hwnd && m.message == WM_APP) {
                std::unique_ptr<std::function<void()>> auftrag(
                    reinterpret_cast<std::function<void()>*>(m.lParam));
                (*auftrag)();
                continue;
            }
            DispatchMessageW(&m);
        }
        std::unique_lock lock(mu_);
        schleifeAus_ = true;
        bereit_.notify_all();
        bereit_.wait(lock, [this] { return ende_; });
    }

    std::mutex mu_;
    std::condition_variable bereit_;
    DWORD id_ = 0;
    bool schleifeAus_ = false;
    bool ende_ = false;
    std::thread faden_;
};

struct Ruf {
    DWORD befehl = 0;
    UINT flags = 0;
    bool ok = false;
    std::wstring tipp, infoTitel, info;
    TrayRaster symbol;  // the icon's pixels, where the call carried one
};

TrayRaster pixelVon(HICON icon) {
    ICONINFO info{};
    TrayRaster r;
    if (!GetIconInfo(icon, &info)) return r;
    BITMAP bild{};
    GetObjectW(info.hbmColor, sizeof bild, &bild);
    BITMAPINFO kopf{};
    kopf.bmiHeader.biSize = sizeof kopf.bmiHeader;
    kopf.bmiHeader.biWidth = bild.bmWidth;
    kopf.bmiHeader.biHeight = -bild.bmHeight;
    kopf.bmiHeader.biPlanes = 1;
    kopf.bmiHeader.biBitCount = 32;
    kopf.bmiHeader.biCompression = BI_RGB;
    r.groesse = bild.bmWidth;
    r.punkte.resize(static_cast<std::size_t>(bild.bmWidth * bild.bmHeight));
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, info.hbmColor, 0, bild.bmHeight, r.punkte.data(), &kopf, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return r;
}

class Shell {
public:
    ShellRuf ruf() {
        return [this](DWORD befehl, NOTIFYICONDATAW& d) {
            Ruf r;
            r.befehl = befehl;
            r.flags = d.uFlags;
            r.ok = Shell_NotifyIconW(befehl, &d) != FALSE;
            if (d.uFlags & NIF_TIP) r.tipp = d.szTip;
            if (d.uFlags & NIF_INFO) r.infoTitel = d.szInfoTitle, r.info = d.szInfo;
            if (d.uFlags & NIF_ICON) r.symbol = pixelVon(d.hIcon);
            std::lock_guard lock(mu_);
            rufe_.push_back(std::move(r));
            return rufe_.back().ok;
        };
    }
    std::vector<Ruf> rufe() {
        std::lock_guard lock(mu_);
        return rufe_;
    }
    std::size_t anzahl() { return rufe().size(); }
    bool letzter(DWORD befehl, UINT flag = 0) {
        const auto r = rufe();
        return !r.empty() && r.back().befehl == befehl && r.back().ok &&
               (r.back().flags & flag) == flag;
    }

private:
    std::mutex mu_;
    std::vector<Ruf> rufe_;
};

// This process's icon window; another program of the same Wine server may have one too.
HWND trayFenster() {
    for (HWND w = FindWindowW(trayKlasse, nullptr); w;
         w = FindWindowExW(nullptr, w, trayKlasse, nullptr)) {
        DWORD prozess = 0;
        GetWindowThreadProcessId(w, &prozess);
        if (prozess == GetCurrentProcessId()) return w;
    }
    return nullptr;
}

// Whether the shell holds the icon: it takes a change only of an icon that it has.
bool imShell(HWND fenster) {
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof d;
    d.hWnd = fenster;
    d.uID = trayKennung;
    return Shell_NotifyIconW(NIM_MODIFY, &d) != FALSE;
}

TrayBild bild(long long prozent, TrayStufe stufe) {
    TrayBild b;
    b.prozent = prozent;
    b.stufe = stufe;
    b.tipp = "Quendrel\n5 Std: " + std::to_string(prozent) + " % · Reset in 1 Std 12 Min";
    return b;
}

class TrayWin : public ::testing::Test {
protected:
    std::unique_ptr<Tray> neu(TrayAktionen aktionen = {}) {
        auto tray = neuesWinTray(std::move(aktionen), true, ui_.zusteller(), shell_.ruf());
        EXPECT_TRUE(warteBis([&] { return shell_.letzter(NIM_SETVERSION); }));
        fenster_ = trayFenster();
        EXPECT_NE(fenster_, nullptr);
        return tray;
    }

    UiFaden ui_;
    Shell shell_;
    HWND fenster_ = nullptr;
};

TEST_F(TrayWin, HinzugefuegtGeaendertInDpiGezeichnetUndEntfernt) {
    auto tray = neu();
    ASSERT_NE(fenster_, nullptr);
    const auto erste = shell_.rufe();
    ASSERT_EQ(erste.front().befehl, static_cast<DWORD>(NIM_ADD));
    ASSERT_TRUE(erste.front().ok);
    EXPECT_EQ(erste.front().symbol, trayRaster(std::nullopt, TrayStufe::Unbekannt, 16));
    EXPECT_EQ(erste.front().tipp, breit(TrayBild{}.tipp));
    EXPECT_TRUE(imShell(fenster_));

    tray->Zeigen(bild(85, TrayStufe::Orange));
    ASSERT_TRUE(warteBis([&] { return shell_.letzter(NIM_MODIFY, NIF_ICON | NIF_TIP); }));
    Ruf r = shell_.rufe().back();
    EXPECT_EQ(r.tipp, breit(bild(85, TrayStufe::Orange).tipp));
    EXPECT_EQ(kleineIconGroesse(96), 16);
    EXPECT_EQ(r.symbol, trayRaster(85, TrayStufe::Orange, 16));

    // Moved to a monitor at 150 %: drawn anew at that DPI's small-icon size.
    const std::size_t vorher = shell_.anzahl();
    SendMessageW(fenster_, WM_DPICHANGED, MAKEWPARAM(144, 144), 0);
    ASSERT_GT(shell_.anzahl(), vorher);
    r = shell_.rufe().back();
    EXPECT_EQ(kleineIconGroesse(144), 24);
    EXPECT_EQ(r.symbol, trayRaster(85, TrayStufe::Orange, 24));

    tray.reset();
    EXPECT_TRUE(shell_.letzter(NIM_DELETE));
    EXPECT_FALSE(imShell(fenster_));
    EXPECT_TRUE(warteBis([] { return trayFenster() == nullptr; }));
}

TEST_F(TrayWin, NachTaskbarCreatedWiederDa) {
    auto tray = neu();
    ASSERT_NE(fenster_, nullptr);
    tray->Zeigen(bild(62, TrayStufe::Gelb));
    ASSERT_TRUE(warteBis([&] { return shell_.letzter(NIM_MODIFY, NIF_ICON); }));
    // The shell forgets the icon, as a restarted Explorer does, and says it is back.
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof d;
    d.hWnd = fenster_;
    d.uID = trayKennung;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &d));
    ASSERT_FALSE(imShell(fenster_));
    const std::size_t vorher = shell_.anzahl();
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    ASSERT_TRUE(warteBis([&] { return shell_.anzahl() > vorher && imShell(fenster_); }));
    const auto rufe = shell_.rufe();
    EXPECT_EQ(rufe[vorher].befehl, static_cast<DWORD>(NIM_ADD));
    EXPECT_TRUE(rufe[vorher].ok);
    EXPECT_EQ(rufe[vorher].symbol, trayRaster(62, TrayStufe::Gelb, 16));
}

TEST_F(TrayWin, EntferntNachDemEndeDerSchleife) {
    auto tray = neu();
    ASSERT_NE(fenster_, nullptr);
    // The shell's loop has ended (quit, "--beenden") and main releases the tray.
    ui_.SchleifeBeenden();
    tray.reset();
    EXPECT_TRUE(shell_.letzter(NIM_DELETE));
    EXPECT_FALSE(imShell(fenster_));
}

TEST_F(TrayWin, SitzungsendeEntferntDasSymbol) {
    auto tray = neu();
    ASSERT_NE(fenster_, nullptr);
    SendMessageW(fenster_, WM_ENDSESSION, TRUE, 0);
    EXPECT_TRUE(shell_.letzter(NIM_DELETE));
    EXPECT_FALSE(imShell(fenster_));
    // Nothing is shown after that, and the icon is not removed twice.
    const std::size_t danach = shell_.anzahl();
    tray->Zeigen(bild(90, TrayStufe::Orange));
    tray.reset();
    EXPECT_EQ(shell_.anzahl(), danach);
}

TEST_F(TrayWin, BallonUndKlicks) {
    std::atomic<int> geoeffnet{0};
    TrayAktionen aktionen;
    aktionen.DashboardOeffnen = [&] { ++geoeffnet; };
    auto tray = neu(aktionen);
    ASSERT_NE(fenster_, nullptr);
    ASSERT_TRUE(zeigeBallon("5-Stunden-Limit bei 80 %", "82 % verbraucht · Reset in 1 Std 12 Min"));
    ASSERT_TRUE(warteBis([&] { return shell_.letzter(NIM_MODIFY, NIF_INFO); }));
    const Ruf r = shell_.rufe().back();
    EXPECT_EQ(r.infoTitel, L"5-Stunden-Limit bei 80 %");
    EXPECT_EQ(r.info, L"82 % verbraucht · Reset in 1 Std 12 Min");
    // A click on the balloon, and a click on the icon while no window of ours is in front.
    SendMessageW(fenster_, trayRueckruf, 0, MAKELPARAM(NIN_BALLOONUSERCLICK, trayKennung));
    SendMessageW(fenster_, trayRueckruf, 0, MAKELPARAM(NIN_SELECT, trayKennung));
    EXPECT_EQ(geoeffnet, 2);
    tray.reset();
    EXPECT_FALSE(zeigeBallon("x", "y"));
}

}  // namespace
}  // namespace quendrel
