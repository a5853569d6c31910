// The tray icon on Linux: a StatusNotifierItem through libayatana-appindicator, with its menu
// exported over D-Bus. Where the session has no StatusNotifierWatcher, the library falls back
// to an XEmbed tray icon, which stays unseen where there is no tray either. Every GTK call
// runs on the UI thread: `Zeigen` and the destructor hand their work to the default main
// context, which the window shell runs.
#include <libayatana-appindicator/app-indicator.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "app/tray/hauptfaden_glib.hpp"
#include "app/tray/tray.hpp"

namespace quendrel {

namespace {

// The indicator and its menu. UI thread only, from `baue` to `abbauen`.
struct AyatanaTeile {
    TrayAktionen aktionen;
    bool warnungenAn = true;
    std::string symbolOrdner;
    AppIndicator* indikator = nullptr;
    GtkWidget* menue = nullptr;
    GtkWidget* zeile = nullptr;
    bool abgebaut = false;
};

void rufe(const std::function<void()>& aktion) {
    if (aktion) aktion();
}

GtkWidget* eintrag(GtkWidget* menue, GtkWidget* neu) {
    gtk_menu_shell_append(GTK_MENU_SHELL(menue), neu);
    return neu;
}

template <typename Handler>
void verbinde(GtkWidget* eintrag, const char* signal, Handler handler, AyatanaTeile* t) {
    g_signal_connect(eintrag, signal, G_CALLBACK(+handler), t);
}

GtkWidget* baueMenue(AyatanaTeile& t) {
    GtkWidget* menue = gtk_menu_new();
    t.zeile = eintrag(menue, gtk_menu_item_new_with_label(TrayBild{}.zeile.c_str()));
    gtk_widget_set_sensitive(t.zeile, FALSE);
    eintrag(menue, gtk_separator_menu_item_new());
    GtkWidget* oeffnen = eintrag(menue, gtk_menu_item_new_with_label("Dashboard öffnen"));
    verbinde(
        oeffnen, "activate",
        [](GtkMenuItem*, gpointer d) {
            rufe(static_cast<AyatanaTeile*>(d)->aktionen.DashboardOeffnen);
        },
        &t);
    GtkWidget* warnungen =
        eintrag(menue, gtk_check_menu_item_new_with_label("Warnungen bei 80 % und 95 %"));
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(warnungen), t.warnungenAn);
    verbinde(
        warnungen, "toggled",
        [](GtkCheckMenuItem* punkt, gpointer d) {
            auto& aktion = static_cast<AyatanaTeile*>(d)->aktionen.WarnungenSetzen;
            if (aktion) aktion(gtk_check_menu_item_get_active(punkt));
        },
        &t);
    eintrag(menue, gtk_separator_menu_item_new());
    GtkWidget* beenden = eintrag(menue, gtk_menu_item_new_with_label("Beenden"));
    verbinde(
        beenden, "activate",
        [](GtkMenuItem*, gpointer d) { rufe(static_cast<AyatanaTeile*>(d)->aktionen.Beenden); },
        &t);
    gtk_widget_show_all(menue);
    // Held until `abbauen`, which may run after GTK has let go of its windows at the end.
    t.menue = GTK_WIDGET(g_object_ref(menue));
    return oeffnen;
}

// The icons beside the program (a build tree), if there are any; else the icon theme finds
// the installed ones.
std::string ordnerBeimProgramm() {
    namespace fs = std::filesystem;
    std::error_code fehler;
    const fs::path ordner = fs::read_symlink("/proc/self/exe", fehler).parent_path() / "symbole";
    if (fehler || !fs::is_directory(ordner, fehler)) return {};
    return ordner.native();
}

void baue(AyatanaTeile& t) {
    if (t.abgebaut) return;
    t.indikator =
        app_indicator_new("quendrel", "quendrel", APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    if (!t.symbolOrdner.empty())
        app_indicator_set_icon_theme_path(t.indikator, t.symbolOrdner.c_str());
    app_indicator_set_title(t.indikator, "Quendrel");
    GtkWidget* oeffnen = baueMenue(t);
    app_indicator_set_menu(t.indikator, GTK_MENU(t.menue));
    // A middle click on the icon opens the dashboard, where the host offers one.
    app_indicator_set_secondary_activate_target(t.indikator, oeffnen);
    app_indicator_set_status(t.indikator, APP_INDICATOR_STATUS_ACTIVE);
}

void zeige(AyatanaTeile& t, const TrayBild& bild) {
    if (!t.indikator) return;
    gtk_menu_item_set_label(GTK_MENU_ITEM(t.zeile), bild.zeile.c_str());
    app_indicator_set_icon_full(t.indikator, std::string(symbolName(bild.stufe)).c_str(),
                                bild.zeile.c_str());
}

void abbauen(AyatanaTeile& t) {
    t.abgebaut = true;
    if (t.indikator) g_object_unref(t.indikator);
    if (t.menue) {
        gtk_widget_destroy(t.menue);
        g_object_unref(t.menue);
    }
    t.indikator = nullptr;
    t.menue = nullptr;
}

class AyatanaTray final : public Tray {
public:
    AyatanaTray(TrayAktionen aktionen, bool warnungenAn, std::string symbolOrdner)
        : teile_(std::make_shared<AyatanaTeile>()) {
        teile_->aktionen = std::move(aktionen);
        teile_->warnungenAn = warnungenAn;
        teile_->symbolOrdner =
            symbolOrdner.empty() ? ordnerBeimProgramm() : std::move(symbolOrdner);
        aufHauptfaden([t = teile_] { baue(*t); });
    }
    ~AyatanaTray() override {
        aufHauptfaden([t = teile_] { abbauen(*t); });
    }

    void Zeigen(const TrayBild& bild) override {
        aufHauptfaden([t = teile_, bild] { zeige(*t, bild); });
    }

private:
    std::shared_ptr<AyatanaTeile> teile_;
};

}  // namespace

std::unique_ptr<Tray> neuesTray(TrayAktionen aktionen, bool warnungenAn, UiFaden,
                                std::string symbolOrdner) {
    return std::make_unique<AyatanaTray>(std::move(aktionen), warnungenAn, std::move(symbolOrdner));
}

}  // namespace quendrel
