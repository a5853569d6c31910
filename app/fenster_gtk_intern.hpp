// What the files of the GTK window backend share among themselves. Not for the rest of the
// program: fenster.hpp is the shell's interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/fenster.hpp"

namespace quendrel {

struct GtkLauf;

// Other threads hold the anchor for as long as they may post work for the window; `lauf` is
// empty once the run is over. Read and written on the GTK thread only.
struct GtkAnker {
    GtkLauf* lauf = nullptr;
};

// The last press of the primary button on the page, for a drag the page asks for afterwards.
struct GtkDruck {
    bool unten = false;
    guint knopf = 0;
    gint x = 0;
    gint y = 0;
    guint32 zeit = 0;
};

// One run of the shell: everything the window's signal handlers work on.
struct GtkLauf {
    explicit GtkLauf(const FensterEinstellungen& e) : einstellungen(e) {}

    const FensterEinstellungen& einstellungen;
    GtkApplication* anwendung = nullptr;
    std::shared_ptr<GtkAnker> anker = std::make_shared<GtkAnker>();
    GtkWindow* fenster = nullptr;
    WebKitWebContext* kontext = nullptr;
    WebKitWebView* ansicht = nullptr;
    bool geladen = false;          // the page has finished loading at least once
    bool neuLadenErlaubt = false;  // a load has finished since the last restart after a crash
    std::uint64_t ladung = 0;      // counts committed page loads
    GtkDruck druck;
};

// Runs `arbeit` on the GTK thread, with the run if it is still on. Callable from any thread.
void fuerFenster(std::shared_ptr<GtkAnker> anker, std::function<void(GtkLauf&)> arbeit);

// Makes the web view with the page's scheme, the bridge and the navigation rules, and starts
// loading the page. fenster_gtk_ansicht.cpp.
WebKitWebView* baueAnsicht(GtkLauf& lauf);

// Fixes the window at the size the page asks for, within the monitor. fenster_gtk.cpp.
void setzeGroesse(GtkLauf& lauf, double breite, double hoehe);

// Called when the page has finished loading; shows the window the first time. fenster_gtk.cpp.
void seiteGeladen(GtkLauf& lauf);

}  // namespace quendrel
