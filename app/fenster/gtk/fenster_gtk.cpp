// The window shell on Linux: a GtkApplication (one instance per user session, found over
// D-Bus) with one window holding the web view of fenster_gtk_ansicht.cpp. The rules that are
// not GTK's are FensterLauf's; this file does the window's part of them.
#include <glib-unix.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <utility>

#include "app/fenster/fenster.hpp"
#include "app/fenster/fenster_regeln.hpp"
#include "app/fenster/gtk/fenster_gtk_compat.hpp"
#include "app/fenster/gtk/fenster_gtk_intern.hpp"
#include "app/fenster/gtk/symbol.hpp"
#include "base/faden.hpp"

namespace quendrel {

namespace {

constexpr const char* aktionBeenden = "beenden";

struct Auftrag {
    std::shared_ptr<GtkAnker> anker;
    std::function<void()> arbeit;
};

gboolean fuehreAuftragAus(gpointer daten) {
    auto* auftrag = static_cast<Auftrag*>(daten);
    if (auftrag->anker->lauf) auftrag->arbeit();
    return G_SOURCE_REMOVE;
}

void loescheAuftrag(gpointer daten) {
    delete static_cast<Auftrag*>(daten);
}

// Runs `arbeit` on the GTK thread while the window exists. Any thread.
void fuerFenster(std::shared_ptr<GtkAnker> anker, std::function<void()> arbeit) {
    auto* auftrag = new Auftrag{std::move(anker), std::move(arbeit)};
    g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, fuehreAuftragAus, auftrag,
                               loescheAuftrag);
}

// The application whose run a signal or the loss of the display ends; GTK thread only.
GApplication* laufende = nullptr;

void beendeLauf() {
    if (laufende) g_application_quit(laufende);
}

gboolean beiEndsignal(gpointer) {
    beendeLauf();
    return G_SOURCE_CONTINUE;
}

void beiAktionBeenden(GSimpleAction*, GVariant*, gpointer) {
    beendeLauf();
}

gboolean beimSchliessen(GtkWidget*, GdkEvent*, gpointer daten) {
    static_cast<GtkLauf*>(daten)->Geschlossen();
    return TRUE;
}

void beimZerstoeren(GtkWidget*, gpointer daten) {
    auto& l = *static_cast<GtkLauf*>(daten);
    l.anker->lauf = nullptr;
    l.fenster = nullptr;
    l.ansicht = nullptr;
}

// The icon the installation puts into the icon theme (packaging/); run from the build tree,
// the one carried in the program.
void setzeSymbol(GtkWindow* fenster) {
    if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), "quendrel")) {
        gtk_window_set_icon_name(fenster, "quendrel");
        return;
    }
    const std::string_view png = eingebettetesSymbol();
    GdkPixbufLoader* leser = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (!leser) return;
    if (gdk_pixbuf_loader_write(leser, reinterpret_cast<const guchar*>(png.data()), png.size(),
                                nullptr) &&
        gdk_pixbuf_loader_close(leser, nullptr)) {
        if (GdkPixbuf* bild = gdk_pixbuf_loader_get_pixbuf(leser))
            gtk_window_set_icon(fenster, bild);
    } else {
        gdk_pixbuf_loader_close(leser, nullptr);
    }
    g_object_unref(leser);
}

void faerbe(GtkWindow* fenster, std::uint32_t farbe) {
    GtkCssProvider* stil = gtk_css_provider_new();
    const std::string css = "window { background-color: " + cssFarbe(farbe) + "; }";
    gtk_css_provider_load_from_data(stil, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(fenster)),
                                   GTK_STYLE_PROVIDER(stil),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(stil);
}

void baueFenster(GtkLauf& l) {
    const FensterEinstellungen& e = l.einstellungen();
    l.fenster = GTK_WINDOW(gtk_application_window_new(l.anwendung));
    l.anker->lauf = &l;
    g_signal_connect(l.fenster, "destroy", G_CALLBACK(beimZerstoeren), &l);
    g_signal_connect(l.fenster, "delete-event", G_CALLBACK(beimSchliessen), &l);
    gtk_window_set_title(l.fenster, e.titel.c_str());
    gtk_window_set_position(l.fenster, GTK_WIN_POS_CENTER);
    setzeSymbol(l.fenster);
    faerbe(l.fenster, e.hintergrund);
    l.SetzeGroesse(e.breite, e.hoehe);
    l.Gestartet();
}

void beiAktivierung(GtkApplication*, gpointer daten) {
    auto& l = *static_cast<GtkLauf*>(daten);
    if (!l.fenster) {
        baueFenster(l);
        return;
    }
    // Every later activation is another launch of the program handing over.
    l.ZweiterStart();
}

// Registering finds out, over the session bus, whether an instance with the same id runs.
std::optional<std::string> registriere(GtkApplication* anwendung) {
    GError* fehler = nullptr;
    if (g_application_register(G_APPLICATION(anwendung), nullptr, &fehler)) return std::nullopt;
    std::string text = "keine Einzelinstanz möglich: ";
    text += fehler ? fehler->message : "unbekannter Fehler";
    g_clear_error(&fehler);
    return text;
}

std::string umgebung(const char* name) {
    const char* wert = std::getenv(name);
    return wert ? wert : "";
}

}  // namespace

Zusteller GtkLauf::zusteller() {
    return [anker = anker](std::function<void()> arbeit) { fuerFenster(anker, std::move(arbeit)); };
}

bool GtkLauf::neuerFaden(std::function<void()> arbeit) {
    return starteFaden(std::move(arbeit));
}

void GtkLauf::zeigen() {
    gtk_window_present(fenster);
}

void GtkLauf::ausblenden() {
    gtk_widget_hide(GTK_WIDGET(fenster));
}

bool GtkLauf::baueAnsicht() {
    WebKitWebView* neu = neueAnsicht(*this);
    gtk_container_add(GTK_CONTAINER(fenster), GTK_WIDGET(neu));
    gtk_widget_show(GTK_WIDGET(neu));
    return true;
}

// The web process ends with its view, the network process with the last context that uses it.
void GtkLauf::gibAnsichtFrei() {
    if (ansicht) gtk_widget_destroy(GTK_WIDGET(std::exchange(ansicht, nullptr)));
    if (kontext) g_object_unref(std::exchange(kontext, nullptr));
}

void GtkLauf::wiederherstellen() {
    gtk_window_deiconify(fenster);
}

Masse GtkLauf::arbeitsflaeche() {
    GdkDisplay* anzeige = gtk_widget_get_display(GTK_WIDGET(fenster));
    GdkWindow* gdkFenster = gtk_widget_get_window(GTK_WIDGET(fenster));
    GdkMonitor* monitor = gdkFenster ? gdk_display_get_monitor_at_window(anzeige, gdkFenster)
                                     : gdk_display_get_primary_monitor(anzeige);
    if (!monitor) monitor = gdk_display_get_monitor(anzeige, 0);
    if (!monitor) return {};
    GdkRectangle flaeche{};
    gdk_monitor_get_workarea(monitor, &flaeche);
    return {flaeche.width, flaeche.height};
}

void GtkLauf::beenden() {
    g_application_quit(G_APPLICATION(anwendung));
}

void GtkLauf::spaeter(std::chrono::milliseconds warte, std::function<void()> arbeit) {
    auto* auftrag = new Auftrag{anker, std::move(arbeit)};
    g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(warte.count()), fuehreAuftragAus,
                       auftrag, loescheAuftrag);
}

void GtkLauf::setzeMasse(Masse masse) {
    // A window GTK calls non-resizable never shrinks on request; equal minimum and maximum
    // keep the user from resizing it while the page still can.
    GdkGeometry grenzen{};
    grenzen.min_width = grenzen.max_width = masse.breite;
    grenzen.min_height = grenzen.max_height = masse.hoehe;
    gtk_window_set_geometry_hints(
        fenster, nullptr, &grenzen,
        static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
    gtk_window_resize(fenster, masse.breite, masse.hoehe);
}

void endsignaleAbfangen() {
    static const bool abgefangen = [] {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP})
            g_unix_signal_add(signal, beiEndsignal, nullptr);
        return true;
    }();
    (void)abgefangen;
}

namespace {

// Where GApplication serves the running instance's actions: the id as a path.
std::string objektPfad(const std::string& id) {
    std::string pfad = "/" + id;
    for (char& c : pfad) {
        if (c == '.') c = '/';
        if (c == '-') c = '_';
    }
    return pfad;
}

// A launch with "--beenden" asks the running instance, over the session bus, to end: it calls
// the instance's action as a desktop entry's action would. Without an instance, or without a
// bus, there is nothing to end.
void bitteUmEnde(const std::string& id) {
    if (id.empty()) return;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return;
    GVariant* antwort = g_dbus_connection_call_sync(
        bus, id.c_str(), objektPfad(id).c_str(), "org.gtk.Actions", "Activate",
        g_variant_new("(s@av@a{sv})", aktionBeenden,
                      g_variant_new_array(G_VARIANT_TYPE_VARIANT, nullptr, 0),
                      g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)),
        nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr);
    if (antwort) g_variant_unref(antwort);
    g_object_unref(bus);
}

// Whether an instance with this id holds its name on the session bus now. A later launch only
// hands over, and needs neither the display nor GTK's settings and theme, whose loading would
// hold up the window it asks for.
bool instanzLaeuft(const std::string& id) {
    if (id.empty()) return false;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return false;
    GVariant* antwort = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", id.c_str()), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    g_object_unref(bus);
    if (!antwort) return false;
    gboolean besetzt = FALSE;
    g_variant_get(antwort, "(b)", &besetzt);
    g_variant_unref(antwort);
    return besetzt;
}

GtkApplication* neueAnwendung(const std::string& id) {
    GtkApplication* anwendung =
        gtk_application_new(id.empty() ? nullptr : id.c_str(),
                            id.empty() ? G_APPLICATION_NON_UNIQUE : G_APPLICATION_DEFAULT_FLAGS);
    GSimpleAction* beenden = g_simple_action_new(aktionBeenden, nullptr);
    g_signal_connect(beenden, "activate", G_CALLBACK(beiAktionBeenden), nullptr);
    g_action_map_add_action(G_ACTION_MAP(anwendung), G_ACTION(beenden));
    g_object_unref(beenden);
    return anwendung;
}

}  // namespace

std::optional<std::string> fensterAusfuehren(const FensterEinstellungen& einstellungen) {
    endsignaleAbfangen();
    const std::string& id = einstellungen.anwendungsId;
    if (!id.empty() && !g_application_id_is_valid(id.c_str())) {
        return "ungültige Anwendungskennung \"" + id + "\"";
    }
    if (einstellungen.nurBeenden) {
        bitteUmEnde(id);
        return std::nullopt;
    }
    // Should the running instance end between this question and the registration, this launch
    // becomes the first after all, and GTK's start-up opens the display (or says it cannot).
    if (!instanzLaeuft(id) && !gtk_init_check(nullptr, nullptr)) {
        return anzeigeFehler(umgebung("DISPLAY"), umgebung("WAYLAND_DISPLAY"));
    }
    g_set_application_name(einstellungen.titel.c_str());

    GtkApplication* anwendung = neueAnwendung(id);
    if (auto fehler = registriere(anwendung)) {
        g_object_unref(anwendung);
        return fehler;
    }
    const bool zweiter = g_application_get_is_remote(G_APPLICATION(anwendung));
    GtkLauf lauf{einstellungen};
    lauf.anwendung = anwendung;
    g_signal_connect(anwendung, "activate", G_CALLBACK(beiAktivierung), &lauf);
    if (!zweiter) {
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE,
                     nullptr);
        laufende = G_APPLICATION(anwendung);
        beiAnzeigeverlust(gdk_display_get_default(), beendeLauf);
    }
    // In a second launch this hands over to the running instance and returns at once.
    g_application_run(G_APPLICATION(anwendung), 0, nullptr);
    laufende = nullptr;

    lauf.anker->lauf = nullptr;
    if (lauf.kontext) g_object_unref(lauf.kontext);
    g_object_unref(anwendung);
    return std::nullopt;
}

}  // namespace quendrel
