// Stands in for the desktop's services on a private session bus: a notification service
// (org.freedesktop.Notifications) and, unless told --ohne-tray, a tray host's watcher
// (org.kde.StatusNotifierWatcher). Each call it receives goes as one tab-separated line into
// the file named first on its command line; "bereit" on standard output says that it owns
// its names.
//
//   tray_dbus_stellvertreter PROTOKOLL [--ohne-tray]
//
// Lines: "notify <app> <replaces> <icon> <summary> <body> <actions, comma-separated>",
// "register <sender> <argument>". A notification that offers a default action has it invoked
// at once, as if the user had clicked it.
#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* schnittstellen = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg direction="in" type="s"/><arg direction="in" type="u"/><arg direction="in" type="s"/>
      <arg direction="in" type="s"/><arg direction="in" type="s"/><arg direction="in" type="as"/>
      <arg direction="in" type="a{sv}"/><arg direction="in" type="i"/>
      <arg direction="out" type="u"/>
    </method>
    <method name="GetCapabilities"><arg direction="out" type="as"/></method>
    <method name="GetServerInformation">
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
    </method>
    <method name="CloseNotification"><arg direction="in" type="u"/></method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg direction="in" type="s"/></method>
    <method name="RegisterStatusNotifierHost"><arg direction="in" type="s"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>)";

FILE* protokoll = nullptr;
guint32 naechsteId = 0;
std::string eintraege;  // the last registered item, as "sender/argument"
int offeneNamen = 0;

void schreibe(const std::string& zeile) {
    std::fputs((zeile + "\n").c_str(), protokoll);
    std::fflush(protokoll);
}

void notify(GDBusConnection* bus, GVariant* p, GDBusMethodInvocation* aufruf) {
    const char *app, *symbol, *titel, *text;
    guint32 ersetzt;
    GVariant* aktionen = nullptr;
    g_variant_get(p, "(&su&s&s&s@as@a{sv}i)", &app, &ersetzt, &symbol, &titel, &text, &aktionen,
                  nullptr, nullptr);
    // Actions come in pairs of name and label.
    std::string namen;
    bool mitVorgabe = false;
    for (gsize i = 0; i < g_variant_n_children(aktionen); i += 2) {
        const char* name = nullptr;
        g_variant_get_child(aktionen, i, "&s", &name);
        namen += (namen.empty() ? "" : ",") + std::string(name);
        mitVorgabe = mitVorgabe || std::string(name) == "default";
    }
    g_variant_unref(aktionen);
    schreibe(std::string("notify\t") + app + "\t" + std::to_string(ersetzt) + "\t" + symbol + "\t" +
             titel + "\t" + text + "\t" + namen);
    const guint32 id = ++naechsteId;
    g_dbus_method_invocation_return_value(aufruf, g_variant_new("(u)", id));
    if (mitVorgabe)
        g_dbus_connection_emit_signal(bus, nullptr, "/org/freedesktop/Notifications",
                                      "org.freedesktop.Notifications", "ActionInvoked",
                                      g_variant_new("(us)", id, "default"), nullptr);
}

void aufruf(GDBusConnection* bus, const char* sender, const char*, const char* schnittstelle,
            const char* methode, GVariant* p, GDBusMethodInvocation* aufruf, gpointer) {
    const std::string m = methode;
    if (m == "Notify") return notify(bus, p, aufruf);
    if (m == "GetCapabilities") {
        const char* faehig[] = {"body", nullptr};
        return g_dbus_method_invocation_return_value(aufruf, g_variant_new("(^as)", faehig));
    }
    if (m == "GetServerInformation")
        return g_dbus_method_invocation_return_value(
            aufruf, g_variant_new("(ssss)", "Stellvertreter", "Quendrel", "1", "1.2"));
    if (m == "RegisterStatusNotifierItem") {
        const char* argument;
        g_variant_get(p, "(&s)", &argument);
        schreibe(std::string("register\t") + sender + "\t" + argument);
        eintraege = std::string(sender) + argument;
        g_dbus_connection_emit_signal(bus, nullptr, "/StatusNotifierWatcher", schnittstelle,
                                      "StatusNotifierItemRegistered",
                                      g_variant_new("(s)", eintraege.c_str()), nullptr);
    }
    g_dbus_method_invocation_return_value(aufruf, nullptr);
}

GVariant* eigenschaft(GDBusConnection*, const char*, const char*, const char*, const char* name,
                      GError**, gpointer) {
    const std::string n = name;
    if (n == "IsStatusNotifierHostRegistered") return g_variant_new_boolean(TRUE);
    if (n == "ProtocolVersion") return g_variant_new_int32(0);
    const char* liste[] = {eintraege.c_str(), nullptr};
    return g_variant_new_strv(liste, eintraege.empty() ? 0 : 1);
}

void namenDa(GDBusConnection*, const char*, gpointer) {
    if (--offeneNamen == 0) {
        std::puts("bereit");
        std::fflush(stdout);
    }
}

void namenWeg(GDBusConnection*, const char* name, gpointer) {
    std::fprintf(stderr, "Name %s nicht zu haben\n", name);
    std::exit(3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    protokoll = std::fopen(argv[1], "a");
    if (!protokoll) return 2;
    const bool mitTray = !(argc > 2 && std::strcmp(argv[2], "--ohne-tray") == 0);

    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return 2;
    GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(schnittstellen, nullptr);
    static const GDBusInterfaceVTable tabelle{aufruf, eigenschaft, nullptr, {}};
    g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", info->interfaces[0],
                                      &tabelle, nullptr, nullptr, nullptr);
    offeneNamen = 1;
    if (mitTray) {
        g_dbus_connection_register_object(bus, "/StatusNotifierWatcher", info->interfaces[1],
                                          &tabelle, nullptr, nullptr, nullptr);
        ++offeneNamen;
        g_bus_own_name_on_connection(bus, "org.kde.StatusNotifierWatcher",
                                     G_BUS_NAME_OWNER_FLAGS_NONE, namenDa, namenWeg, nullptr,
                                     nullptr);
    }
    g_bus_own_name_on_connection(bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
                                 namenDa, namenWeg, nullptr, nullptr);
    g_main_loop_run(g_main_loop_new(nullptr, FALSE));
}
