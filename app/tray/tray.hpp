// The tray icon: what it shows (a colour level and the figure of the higher of the two limits,
// the figures as the menu's first line and as a tooltip) and the icon itself. The model is
// pure and callable from any thread. The backend (tray_ayatana.cpp on Linux, a
// StatusNotifierItem; tray_win.cpp, the notification area's icon) keeps its work on the
// window shell's UI thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/zusammenfassung.hpp"
#include "limits/vorschau.hpp"

namespace quendrel {

// The colour stop of the page's scale (0, 45, 62, 80 and 100 percent) nearest the higher
// limit: the colour the page's blend for that figure leans to. `Unbekannt` while neither limit
// is known: the program's own icon.
enum class TrayStufe { Unbekannt, Gruen, Hellgruen, Gelb, Orange, Rot };

// What the tray shows for one set of readings.
struct TrayBild {
    TrayStufe stufe = TrayStufe::Unbekannt;
    std::optional<long long> prozent;           // the higher limit's figure, as the page shows it
    std::string zeile = "5 Std: – · Woche: –";  // the menu's first, disabled line
    // The icon's tooltip: both limits with their resets and today's tokens, in lines.
    std::string tipp = "Quendrel\n5 Std: –\nWoche: –\nHeute: 0 Tokens";
    bool operator==(const TrayBild&) const = default;
};

// The most a tooltip holds, in UTF-16 code units (the notification area's limit).
inline constexpr std::size_t tippGrenze = 127;

// A percentage as the page shows it: whole, a half rounded upward. None when not finite.
std::optional<long long> ganzProzent(double p);

// `heute`: today's tokens.
TrayBild trayBild(const std::optional<LimitWerte>& werte, std::int64_t heute);
// With every cap: the line ends with the cap that binds ("· bindend: Woche · Opus 97 %"), and
// the figure and level are those of the highest figure of any cap.
TrayBild trayBild(const std::optional<LimitWerte>& werte, std::int64_t heute,
                  const Vorschau& vorschau);

// `text` cut to at most `grenze` UTF-16 code units, at a character's boundary, ending in "…"
// where it was cut.
std::string kuerzeAufUtf16(std::string text, std::size_t grenze);

// The icon's name in the icon theme: "quendrel" for `Unbekannt`, else "quendrel-tray-<level>".
std::string_view symbolName(TrayStufe stufe);

// What the menu's entries and the icon's clicks do. Called on the UI thread; each may be
// empty. Linux's menu offers no autostart and no hiding (its host has no left click).
struct TrayAktionen {
    std::function<void()> DashboardOeffnen;
    std::function<void()> DashboardAusblenden;     // a click on the icon while it is in front
    std::function<void(bool an)> WarnungenSetzen;  // the check item, after the user's click
    std::function<bool()> AutostartAn;             // the page's switch, read when the menu opens
    std::function<void(bool an)> AutostartSetzen;
    std::function<void()> Beenden;
};

class Tray {
public:
    virtual ~Tray() = default;
    // Shows a new picture. Any thread; the backend hands the work to its UI thread.
    virtual void Zeigen(const TrayBild& bild) = 0;
};

// Runs work on the window shell's UI thread; any thread. Given by the shell's
// FensterSteuerung::AufUiFaden.
using UiFaden = std::function<void(std::function<void()> arbeit)>;

// Makes the tray icon, on the UI thread once that runs (so call it from the shell's start-up
// callback or later, from any thread). `aufUiFaden` reaches that thread (Windows; Linux's
// backend reaches GLib's main context itself). `symbolOrdner` holds the icons by name; empty:
// the folder symbole beside the program where there is one (a build tree), else the installed
// icon theme (Linux; Windows draws its icon). Where the desktop has no tray, nothing shows and
// nothing fails. Releasing the tray removes the icon at once, also after the UI thread's loop
// has ended.
std::unique_ptr<Tray> neuesTray(TrayAktionen aktionen, bool warnungenAn, UiFaden aufUiFaden,
                                std::string symbolOrdner = {});

}  // namespace quendrel
