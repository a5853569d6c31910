// The limit warnings on Windows, with what they build on as seams: a toast where a Start-menu
// shortcut carries the program's AppUserModelID (the installer's), else the tray icon's
// balloon (the zip copy, or where the Windows Runtime cannot show a toast, as under Wine).
// benachrichtigung_win.cpp.
#pragma once

#include <windows.h>

#include <hstring.h>
#include <inspectable.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tray/benachrichtigung.hpp"
#include "app/tray/toast_win.hpp"

namespace quendrel {

// The installer's shortcut, in the user's or all users' Start-menu Programs folder.
inline constexpr wchar_t verknuepfungsName[] = L"Quendrel.lnk";

// The AppUserModelID that the shortcut at `pfad` carries; empty where it has none or cannot
// be read. Any thread.
std::wstring verknuepfungsKennung(const std::filesystem::path& pfad);

// Where the installer's shortcut may be, the user's folder first.
std::vector<std::filesystem::path> startmenueVerknuepfungen();

// Whether one of them carries `anwendungsKennung`.
bool startmenueKenntUns();

// The Windows Runtime's activation functions, from combase.dll; a test hands in its own.
struct WinRtZugang {
    std::function<HRESULT(HSTRING klasse, REFIID iid, void** fabrik)> Fabrik;
    std::function<HRESULT(HSTRING klasse, IInspectable** instanz)> Instanz;
};
// Empty functions where combase.dll has none.
WinRtZugang echterWinRtZugang();

// Shows `titel` and `text` as a toast of the application `anwendung`; `beiKlick` runs on the
// thread the system raises the click on. The toast is returned (it keeps its click handler
// while held); null where any step failed. A thread in a COM apartment.
std::shared_ptr<IToastNotification> zeigeToast(const WinRtZugang& zugang, const wchar_t* anwendung,
                                               const std::string& titel, const std::string& text,
                                               std::function<void()> beiKlick);

// The ways a warning can go.
struct WarnWege {
    std::function<bool()> StartmenueKenntUns;
    // False where the toast could not be shown.
    std::function<bool(const std::string& kennung, const std::string& titel,
                       const std::string& text)>
        Toast;
    std::function<bool(const std::string& titel, const std::string& text)> Ballon;
};

enum class WarnWeg { Toast, Ballon, Keiner };

// Shows one warning: as a toast where the Start menu knows the program and the toast is shown,
// else as the balloon. Returns the way it took.
WarnWeg zeigeWarnung(const WarnWege& wege, const std::string& kennung, const std::string& titel,
                     const std::string& text);

// The toast way of the program: toasts under `anwendungsKennung` through `zugang`, a click on
// one opening the dashboard as the balloon's does. The live toasts (the newest per `kennung`)
// are kept, so that a click on one in the notification centre still reaches us. One thread.
std::function<bool(const std::string&, const std::string&, const std::string&)> toastWeg(
    WinRtZugang zugang);

// A Benachrichtiger that hands each warning to `aufUi` and shows it there through `wege`.
// `aufUi` returns false where there is no UI thread (no tray), and the warning is dropped.
std::unique_ptr<Benachrichtiger> neuerWinBenachrichtiger(
    WarnWege wege, std::function<bool(std::function<void()>)> aufUi);

}  // namespace quendrel
