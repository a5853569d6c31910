// The desktop's side of the tray and the notifications, for tests on a private D-Bus session:
// the stand-in services (tray_dbus_stellvertreter, path in QUENDREL_DBUS_STELLVERTRETER) and
// a tray host that reads and clicks an item's exported menu.
#pragma once

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/pfad.hpp"
#include "kindprozess.hpp"
#include "tests/hilfen/dateien.hpp"
#include "tests/hilfen/temp_ordner.hpp"
#include "tests/warten.hpp"

namespace quendrel::test {

inline constexpr std::chrono::milliseconds desktopFrist{30000};

inline std::vector<std::string> spalten(const std::string& zeile) {
    std::vector<std::string> teile;
    std::istringstream ein(zeile);
    for (std::string teil; std::getline(ein, teil, '\t');) teile.push_back(teil);
    return teile;
}

// The stand-in services and what they were asked, line by line.
class Desktop {
public:
    explicit Desktop(bool mitTray) {
        std::vector<std::string> argumente{QUENDREL_DBUS_STELLVERTRETER,
                                           pfadText(ordner_ / "protokoll")};
        if (!mitTray) argumente.push_back("--ohne-tray");
        dienste_ = std::make_unique<Kindprozess>(std::move(argumente));
        EXPECT_TRUE(dienste_->warteAufZeile("bereit", desktopFrist)) << dienste_->fehlerausgabe();
    }

    // The calls of one kind ("notify", "register") so far, split into their fields.
    std::vector<std::vector<std::string>> aufrufe(const std::string& art) {
        std::vector<std::vector<std::string>> gefunden;
        std::istringstream ein(lies(ordner_ / "protokoll"));
        for (std::string zeile; std::getline(ein, zeile);) {
            auto teile = spalten(zeile);
            if (!teile.empty() && teile[0] == art) gefunden.push_back(std::move(teile));
        }
        return gefunden;
    }

    std::vector<std::vector<std::string>> warteAuf(const std::string& art, std::size_t anzahl) {
        EXPECT_TRUE(warteBis([&] { return aufrufe(art).size() >= anzahl; }, desktopFrist))
            << art << " kam nicht " << anzahl << " Mal";
        return aufrufe(art);
    }

    const TempOrdner& ordner() const { return ordner_; }

private:
    TempOrdner ordner_;
    std::unique_ptr<Kindprozess> dienste_;
};

struct Eintrag {
    int id = 0;
    std::string text;  // the label, or "—" for a separator
    bool aktiv = true;
    std::string umschalter;  // toggle type: "checkmark" or empty
    int zustand = -1;        // toggle state
};

class Host {
public:
    explicit Host(const std::vector<std::string>& registrierung) {
        bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        // The item names itself by object path (on the sender's connection) or by bus name.
        const std::string& argument = registrierung.at(2);
        dienst_ = argument.starts_with('/') ? registrierung.at(1) : argument;
        pfad_ = argument.starts_with('/') ? argument : "/StatusNotifierItem";
    }
    ~Host() { g_object_unref(bus_); }

    std::string eigenschaft(const char* name) {
        GVariant* antwort = g_dbus_connection_call_sync(
            bus_, dienst_.c_str(), pfad_.c_str(), "org.freedesktop.DBus.Properties", "Get",
            g_variant_new("(ss)", "org.kde.StatusNotifierItem", name), G_VARIANT_TYPE("(v)"),
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (!antwort) return "?";
        GVariant* wert = nullptr;
        g_variant_get(antwort, "(v)", &wert);
        std::string text = g_variant_is_of_type(wert, G_VARIANT_TYPE_STRING) ||
                                   g_variant_is_of_type(wert, G_VARIANT_TYPE_OBJECT_PATH)
                               ? g_variant_get_string(wert, nullptr)
                               : "?";
        g_variant_unref(wert);
        g_variant_unref(antwort);
        return text;
    }

    std::vector<Eintrag> menue() {
        const std::string menuePfad = eigenschaft("Menu");
        GVariant* antwort = g_dbus_connection_call_sync(
            bus_, dienst_.c_str(), menuePfad.c_str(), "com.canonical.dbusmenu", "GetLayout",
            g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        std::vector<Eintrag> eintraege;
        if (!antwort) return eintraege;
        GVariant* wurzel = g_variant_get_child_value(antwort, 1);
        GVariant* kinder = g_variant_get_child_value(wurzel, 2);
        for (gsize i = 0; i < g_variant_n_children(kinder); ++i) {
            GVariant* kind = g_variant_get_child_value(kinder, i);
            GVariant* knoten = g_variant_get_variant(kind);
            eintraege.push_back(eintrag(knoten));
            g_variant_unref(knoten);
            g_variant_unref(kind);
        }
        g_variant_unref(kinder);
        g_variant_unref(wurzel);
        g_variant_unref(antwort);
        return eintraege;
    }

    void klicke(int id) {
        const std::string menuePfad = eigenschaft("Menu");
        GVariant* antwort = g_dbus_connection_call_sync(
            bus_, dienst_.c_str(), menuePfad.c_str(), "com.canonical.dbusmenu", "Event",
            g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (antwort) g_variant_unref(antwort);
    }

private:
    static Eintrag eintrag(GVariant* knoten) {
        Eintrag e;
        GVariant* eigenschaften = nullptr;
        g_variant_get(knoten, "(i@a{sv}@av)", &e.id, &eigenschaften, nullptr);
        GVariantDict d;
        g_variant_dict_init(&d, eigenschaften);
        const char* text = nullptr;
        if (g_variant_dict_lookup(&d, "label", "&s", &text)) e.text = text;
        if (g_variant_dict_lookup(&d, "type", "&s", &text) && std::string(text) == "separator")
            e.text = "—";
        gboolean aktiv = TRUE;
        g_variant_dict_lookup(&d, "enabled", "b", &aktiv);
        e.aktiv = aktiv;
        if (g_variant_dict_lookup(&d, "toggle-type", "&s", &text)) e.umschalter = text;
        g_variant_dict_lookup(&d, "toggle-state", "i", &e.zustand);
        g_variant_dict_clear(&d);
        g_variant_unref(eigenschaften);
        return e;
    }

    GDBusConnection* bus_ = nullptr;
    std::string dienst_;
    std::string pfad_;
};

inline std::vector<std::string> texte(const std::vector<Eintrag>& menue) {
    std::vector<std::string> t;
    for (const Eintrag& e : menue) t.push_back(e.text);
    return t;
}

inline const Eintrag& mitText(const std::vector<Eintrag>& menue, const std::string& text) {
    for (const Eintrag& e : menue)
        if (e.text == text) return e;
    static const Eintrag keiner;
    ADD_FAILURE() << "kein Eintrag " << text;
    return keiner;
}

}  // namespace quendrel::test
