// What the files of the GTK window backend share among themselves. Not for the rest of the
// program: fenster.hpp is the shell's interface.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/fenster/fenster.hpp"
#include "app/fenster/fenster_lauf.hpp"

namespace quendrel {

struct GtkLauf;

// Other threads hold the anchor for as long as they may post work for the window; `lauf` is
// empty once the window is gone. Read and written on the GTK thread only.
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

// One run of the shell: everything the window's signal handlers work on, and the GTK side of
// the shared rules. GTK thread only.
struct GtkLauf final : FensterLauf {
    explicit GtkLauf(const FensterEinstellungen& e) : FensterLauf(e) {}

    GtkApplication* anwendung = nullptr;
    std::shared_ptr<GtkAnker> anker = std::make_shared<GtkAnker>();
    GtkWindow* fenster = nullptr;
    WebKitWebContext* kontext = nullptr;
    WebKitWebView* ansicht = nullptr;
    GtkDruck druck;

private:
    // fenster_gtk.cpp
    Zusteller zusteller() override;
    bool neuerFaden(std::function<void()> arbeit) override;
    void zeigen() override;
    void ausblenden() override;
    bool baueAnsicht() override;
    void gibAnsichtFrei() override;
    void wiederherstellen() override;
    Masse arbeitsflaeche() override;
    void setzeMasse(Masse masse) override;
    void beenden() override;
    void spaeter(std::chrono::milliseconds warte, std::function<void()> arbeit) override;
    // fenster_gtk_ansicht.cpp
    void fuehreSkriptAus(const std::string& skript) override;
    void ziehen() override;
    void ladeNeu() override;
};

// Makes the web view, in a web context of its own, with the page's scheme, the bridge and the
// navigation rules, and starts loading the page. fenster_gtk_ansicht.cpp.
WebKitWebView* neueAnsicht(GtkLauf& lauf);

}  // namespace quendrel
