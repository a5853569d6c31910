// The notification area's icon with what it builds on as a seam: the program calls the shell
// (Shell_NotifyIconW); the tests call it too and look at each call on its way. tray_win.cpp.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <functional>
#include <memory>
#include <string>

#include "app/tray/tray.hpp"

namespace quendrel {

// One call of the notification area; true when the shell took it.
using ShellRuf = std::function<bool(DWORD befehl, NOTIFYICONDATAW& daten)>;

// neuesTray with the given shell; the same contract. The icon's window is a hidden top-level
// window of the class below, made on the UI thread; its icon has the id `trayKennung`.
std::unique_ptr<Tray> neuesWinTray(TrayAktionen aktionen, bool warnungenAn, UiFaden aufUiFaden,
                                   ShellRuf shell);

// The program's AppUserModelID: the installer's Start-menu shortcut carries the same.
inline constexpr wchar_t anwendungsKennung[] = L"de.quendrel.Quendrel";

inline constexpr wchar_t trayKlasse[] = L"de.quendrel.Quendrel.Tray";
inline constexpr UINT trayKennung = 1;
inline constexpr UINT trayRueckruf = WM_APP + 7;  // the icon's messages to its window

// The icon, as the system takes it, drawn from `trayRaster` at `groesse` pixels. The caller
// destroys it.
HICON trayIcon(const TrayBild& bild, int groesse);

// The small icon's side for `dpi`, as the notification area shows it.
int kleineIconGroesse(UINT dpi);

// Shows a balloon from the live tray's icon (the notification area's own notification);
// false when no tray is shown. Any thread.
bool zeigeBallon(const std::string& titel, const std::string& text);

}  // namespace quendrel
