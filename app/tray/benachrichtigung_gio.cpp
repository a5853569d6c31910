// Desktop notifications on Linux, through GIO alone. The window shell's GtkApplication sends
// them as GNotification, so the desktop knows whose they are and a click on one brings the
// application forward; without a registered application they go straight to the session's
// org.freedesktop.Notifications. Either way the call is not awaited and its failure dropped.
#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/tray/benachrichtigung.hpp"
#include "app/tray/hauptfaden_glib.hpp"

namespace quendrel {

namespace {

constexpr const char* oeffnen = "dashboard-oeffnen";

// A click on a notification activates the application, as a later launch does: the window
// shell then shows the dashboard.
void sorgeFuerOeffnen(GApplication* anwendung) {
    if (g_action_map_lookup_action(G_ACTION_MAP(anwendung), oeffnen)) return;
    GSimpleAction* aktion = g_simple_action_new(oeffnen, nullptr);
    g_signal_connect(aktion, "activate", G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer a) {
                         g_application_activate(G_APPLICATION(a));
                     }),
                     anwendung);
    g_action_map_add_action(G_ACTION_MAP(anwendung), G_ACTION(aktion));
    g_object_unref(aktion);
}

bool ueberAnwendung(const std::string& kennung, const std::string& titel, const std::string& text) {
    GApplication* anwendung = g_application_get_default();
    if (!anwendung || !g_application_get_is_registered(anwendung) ||
        g_application_get_is_remote(anwendung))
        return false;
    sorgeFuerOeffnen(anwendung);
    GNotification* n = g_notification_new(titel.c_str());
    g_notification_set_body(n, text.c_str());
    g_notification_set_default_action(n, (std::string("app.") + oeffnen).c_str());
    GIcon* symbol = g_themed_icon_new("quendrel");
    g_notification_set_icon(n, symbol);
    g_application_send_notification(anwendung, kennung.c_str(), n);
    g_object_unref(symbol);
    g_object_unref(n);
    return true;
}

void direkt(const std::string& titel, const std::string& text) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return;
    GVariant* argumente =
        g_variant_new("(susss@as@a{sv}i)", "Quendrel", 0u, "quendrel", titel.c_str(), text.c_str(),
                      g_variant_new_strv(nullptr, 0),
                      g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0), -1);
    g_dbus_connection_call(bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           "org.freedesktop.Notifications", "Notify", argumente,
                           G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr,
                           nullptr);
    g_object_unref(bus);
}

class GioBenachrichtiger final : public Benachrichtiger {
public:
    void Zeigen(const std::string& kennung, const std::string& titel,
                const std::string& text) override {
        aufHauptfaden([kennung, titel, text] {
            if (!ueberAnwendung(kennung, titel, text)) direkt(titel, text);
        });
    }
};

}  // namespace

std::unique_ptr<Benachrichtiger> neuerBenachrichtiger() {
    return std::make_unique<GioBenachrichtiger>();
}

}  // namespace quendrel
