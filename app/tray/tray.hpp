// The tray icon: what it shows (a colour level for the higher of the two limits, the figures
// as the menu's first line) and the icon itself. The model is pure and callable from any
// thread. The backend (tray_ayatana.cpp on Linux, a StatusNotifierItem; tray_win.cpp, which
// shows nothing: Windows has no tray yet) keeps its work on the window shell's UI thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/zusammenfassung.hpp"
#include "limits/vorschau.hpp"

namespace quendrel {

// The colour stop of the page's scale that the higher limit has reached: from 0, 45, 62, 80
// and 100 percent on. `Unbekannt` while neither limit is known: the program's own icon.
enum class TrayStufe { Unbekannt, Gruen, Hellgruen, Gelb, Orange, Rot };

// What the tray shows for one set of readings.
struct TrayBild {
    TrayStufe stufe = TrayStufe::Unbekannt;
    std::string zeile = "5 Std: – · Woche: –";  // the menu's first, disabled line
    bool operator==(const TrayBild&) const = default;
};

// A percentage as the page shows it: whole, a half rounded upward. None when not finite.
std::optional<long long> ganzProzent(double p);

TrayBild trayBild(const std::optional<LimitWerte>& werte);
// With every cap: the line ends with the cap that binds ("· bindend: Woche · Opus 97 %"), and
// the level is that of the highest figure of any cap.
TrayBild trayBild(const std::optional<LimitWerte>& werte, const Vorschau& vorschau);

// The icon's name in the icon theme: "quendrel" for `Unbekannt`, else "quendrel-tray-<level>".
std::string_view symbolName(TrayStufe stufe);

// What the menu's entries do. Called on the UI thread; each may be empty.
struct TrayAktionen {
    std::function<void()> DashboardOeffnen;
    std::function<void(bool an)> WarnungenSetzen;  // the check item, after the user's click
    std::function<void()> Beenden;
};

class Tray {
public:
    virtual ~Tray() = default;
    // Shows a new picture. Any thread; the backend hands the work to its UI thread.
    virtual void Zeigen(const TrayBild& bild) = 0;
};

// Makes the tray icon, on the UI thread once that runs (so call it from the shell's start-up
// callback or later, from any thread). `symbolOrdner` holds the icons by name; empty: the
// folder symbole beside the program where there is one (a build tree), else the installed
// icon theme. Where the desktop has no tray, nothing shows and nothing fails.
std::unique_ptr<Tray> neuesTray(TrayAktionen aktionen, bool warnungenAn,
                                std::string symbolOrdner = {});

}  // namespace quendrel
