/*
 * Plays the web view for the shell's tests without a browser: a plain child window handles
 * messages where a page would run. Laden only posts a message; when the thread's message loop
 * dispatches it, prozedur finds the object through the window's user data and ladeSeite makes the
 * page's callbacks in a fixed order. A configured failure is posted in turn, so it arrives after
 * that load has returned. Two process-wide atomics, shared by all views, number the views and let
 * the failure happen a single time, even when a replacement view has the same configuration.
 */
#include "stellvertreter_ansicht_win.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <windowsx.h>

#include <atomic>
#include <utility>

namespace quendrel::test {

namespace {

// Both arrive through the child window's queue, as the real view's events do: never inside
// the shell's own call.
constexpr UINT ladeNachricht = WM_APP + 20;
constexpr UINT ausfallNachricht = WM_APP + 21;

// The page's header, which the dashboard marks as its drag region.
constexpr int kopfHoehe = 48;

std::atomic<int> ansichten{0};
std::atomic<bool> schonAusgefallen{false};

class StellvertreterAnsicht final : public WebAnsicht {
public:
    StellvertreterAnsicht(const AnsichtEinstellungen& einstellungen, AnsichtRueckrufe rueckrufe,
                          StellvertreterSeite seite)
        : rueckrufe_(std::move(rueckrufe)), seite_(std::move(seite)) {
        registriereKlasse();
        // The window class must be registered before this call. `this` travels as the create
        // parameter and prozedur picks it up in WM_NCCREATE, while kind_ is still null. The window
        // has no area until the first Groesse.
        kind_ = CreateWindowExW(0, stellvertreterKlasse, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                static_cast<HWND>(einstellungen.elternFenster), nullptr,
                                GetModuleHandleW(nullptr), this);
        melde("ansicht " + std::to_string(++ansichten));
    }

    ~StellvertreterAnsicht() override {
        melde("ansicht frei");
        if (!kind_) return;
        SetWindowLongPtrW(kind_, GWLP_USERDATA, 0);  // nothing reaches us any more
        DestroyWindow(kind_);
    }

    void Laden() override {
        melde("laden");
        PostMessageW(kind_, ladeNachricht, 0, 0);
    }
    void SkriptAusfuehren(const std::string& skript) override { melde("skript " + skript); }
    void Groesse(int breite, int hoehe) override { MoveWindow(kind_, 0, 0, breite, hoehe, TRUE); }
    void FensterBewegt() override {}
    void Fokus() override {}
    void Sichtbar(bool sichtbar) override { melde(sichtbar ? "sichtbar ja" : "sichtbar nein"); }

private:
    static LRESULT CALLBACK prozedur(HWND kind, UINT nachricht, WPARAM w, LPARAM p) {
        // WM_NCCREATE brings the create parameter, so the pointer is stored here for the messages
        // that follow. A message that comes before it finds null and goes to DefWindowProcW, as
        // does WM_NCCREATE itself, whose answer there lets the creation go on.
        if (nachricht == WM_NCCREATE) {
            SetWindowLongPtrW(kind, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(
                                  reinterpret_cast<const CREATESTRUCTW*>(p)->lpCreateParams));
        }
        auto* ansicht =
            reinterpret_cast<StellvertreterAnsicht*>(GetWindowLongPtrW(kind, GWLP_USERDATA));
        if (ansicht && nachricht == ladeNachricht) {
            ansicht->ladeSeite();
            return 0;
        }
        if (ansicht && nachricht == WM_LBUTTONDOWN) {
            ansicht->drueckt(GET_Y_LPARAM(p));
            return 0;
        }
        if (ansicht && nachricht == ausfallNachricht) {
            // The shell may replace this view in here; nothing of it is touched afterwards.
            if (ansicht->rueckrufe_.ausgefallen)
                ansicht->rueckrufe_.ausgefallen(*ansicht->seite_.ausfall);
            return 0;
        }
        return DefWindowProcW(kind, nachricht, w, p);
    }

    static void registriereKlasse() {
        WNDCLASSEXW klasse{};
        klasse.cbSize = sizeof klasse;
        klasse.lpfnWndProc = prozedur;
        klasse.hInstance = GetModuleHandleW(nullptr);
        klasse.lpszClassName = stellvertreterKlasse;
        RegisterClassExW(&klasse);  // fails harmlessly once it exists
    }

    void ladeSeite() {
        if (rueckrufe_.ladungBeginnt) rueckrufe_.ladungBeginnt();
        if (rueckrufe_.nachricht) {
            rueckrufe_.nachricht(R"({"art":"aufruf","id":1,"name":"Zustand","argumente":"[]"})");
        }
        if (rueckrufe_.geladen) rueckrufe_.geladen(true);
        if (seite_.hoehe && rueckrufe_.nachricht) {
            // std::to_string writes a double with six decimals, so a height of 300 goes out as
            // 300.000000, which is still a valid JSON number.
            rueckrufe_.nachricht(R"({"art":"groesse","breite":440,"hoehe":)" +
                                 std::to_string(*seite_.hoehe) + "}");
        }
        // A page without a failure stops at the first test and leaves the flag alone. Otherwise
        // exchange returns the old value: false for the first view that gets here, true for each
        // later one.
        if (seite_.ausfall && !schonAusgefallen.exchange(true)) {
            PostMessageW(kind_, ausfallNachricht, 0, 0);
        }
    }

    // As the bridge script does: the drag request first, then the page's own handler.
    void drueckt(int y) {
        // y = 47 is the last row of the drag region, y = 48 already belongs to the page.
        if (y < kopfHoehe && rueckrufe_.nachricht) rueckrufe_.nachricht(R"({"art":"ziehen"})");
        melde(y < kopfHoehe ? "maus kopf" : "maus seite");
    }

    void melde(const std::string& zeile) {
        if (seite_.melde) seite_.melde(zeile);
    }

    AnsichtRueckrufe rueckrufe_;
    StellvertreterSeite seite_;
    HWND kind_ = nullptr;
};

}  // namespace

std::unique_ptr<WebAnsicht> neueStellvertreterAnsicht(const AnsichtEinstellungen& einstellungen,
                                                      AnsichtRueckrufe rueckrufe,
                                                      const StellvertreterSeite& seite) {
    return std::make_unique<StellvertreterAnsicht>(einstellungen, std::move(rueckrufe), seite);
}

}  // namespace quendrel::test
