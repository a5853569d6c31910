// Desktop notifications on Windows: the limit warnings as the notification area's balloon
// from Quendrel's tray icon (Windows 10 and 11 show it as a notification under the program's
// name), and a click on one opens the dashboard. The process carries the same
// AppUserModelID as the installer's Start-menu shortcut, so the system files them, and the
// window, under that entry.
#include <windows.h>
// After windows.h, which it needs.
#include <shobjidl.h>

#include "app/tray/benachrichtigung.hpp"
#include "app/tray/tray_win.hpp"

namespace quendrel {

namespace {

class BallonBenachrichtiger final : public Benachrichtiger {
public:
    // The balloon of one icon replaces the one before, so `kennung` is not needed.
    void Zeigen(const std::string&, const std::string& titel, const std::string& text) override {
        zeigeBallon(titel, text);
    }
};

}  // namespace

std::unique_ptr<Benachrichtiger> neuerBenachrichtiger() {
    // Before any window exists, as the system asks.
    SetCurrentProcessExplicitAppUserModelID(anwendungsKennung);
    return std::make_unique<BallonBenachrichtiger>();
}

}  // namespace quendrel
