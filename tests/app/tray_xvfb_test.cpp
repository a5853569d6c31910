// The tray icon and the limit warnings for real, each test on a private X server and D-Bus
// session: tray_probe runs them as the program does, tray_dbus_stellvertreter stands in for
// the desktop's notification service and tray host, and the test reads the exported menu
// over D-Bus as a tray host would.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/pfad.hpp"
#include "kindprozess.hpp"
#include "tests/hilfen/dateien.hpp"
#include "tests/hilfen/temp_ordner.hpp"
#include "tests/warten.hpp"
#include "unter_xvfb.hpp"

namespace quendrel::test {
namespace {

using namespace std::chrono_literals;

constexpr auto frist = std::chrono::milliseconds(30s);

std::vector<std::string> spalten(const std::string& zeile) {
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
        EXPECT_TRUE(dienste_->warteAufZeile("bereit", frist)) << dienste_->fehlerausgabe();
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
        EXPECT_TRUE(warteBis([&] { return aufrufe(art).size() >= anzahl; }, frist))
            << art << " kam nicht " << anzahl << " Mal";
        return aufrufe(art);
    }

    const TempOrdner& ordner() const { return ordner_; }

private:
    TempOrdner ordner_;
    std::unique_ptr<Kindprozess> dienste_;
};

std::string neueId() {
    static int zaehler = 0;
    return "de.quendrel.TrayTest.P" + std::to_string(getpid()) + "_" + std::to_string(++zaehler);
}

std::unique_ptr<Kindprozess> starteProbe(const std::filesystem::path& einstellungen,
                                         bool mitAnwendung = true) {
    std::vector<std::string> argumente{QUENDREL_TRAY_PROBE, pfadText(einstellungen)};
    if (mitAnwendung) {
        argumente.insert(argumente.end(), {"--id", neueId()});
    } else {
        argumente.push_back("--ohne-anwendung");
    }
    auto probe = std::make_unique<Kindprozess>(std::move(argumente));
    EXPECT_TRUE(probe->warteAufZeile("bereit", frist)) << probe->fehlerausgabe();
    return probe;
}

// Feeds the probe one turn's readings and waits until it has handed them on.
void werte(Kindprozess& probe, const std::string& werte) {
    probe.schreibeZeile("werte " + werte);
    EXPECT_TRUE(probe.warteAufZeile("gesehen " + werte, frist));
}

TEST(Benachrichtigung, UeberDieAnwendungEinmalJeSchwelle) {
    Desktop desktop(false);
    auto probe = starteProbe(desktop.ordner() / "einstellungen.json");
    werte(*probe, "85 72 41 3000");
    werte(*probe, "86 71 41 2999");  // the same period: no second warning of 80 %
    werte(*probe, "96 70 41 2998");
    const auto meldungen = desktop.warteAuf("notify", 2);
    ASSERT_EQ(meldungen.size(), 2u);
    ASSERT_EQ(meldungen[0].size(), 7u);
    EXPECT_EQ(meldungen[0][4], "5-Stunden-Limit bei 80 %");
    EXPECT_EQ(meldungen[0][5], "85 % verbraucht · Reset in 1 Std 12 Min");
    ASSERT_EQ(meldungen[1].size(), 7u);
    EXPECT_EQ(meldungen[1][4], "5-Stunden-Limit bei 95 %");
    EXPECT_EQ(meldungen[1][5], "96 % verbraucht · Reset in 1 Std 10 Min");
    // A click on one activates the application, which shows the dashboard.
    EXPECT_EQ(meldungen[0][6], "default");
    EXPECT_TRUE(probe->warteAufZeile("aktiviert", frist));
}

TEST(Benachrichtigung, OhneAnwendungDirektAnDenDienst) {
    Desktop desktop(false);
    auto probe = starteProbe(desktop.ordner() / "einstellungen.json", false);
    werte(*probe, "- 0 97 600");
    const auto meldungen = desktop.warteAuf("notify", 1);
    ASSERT_GE(meldungen[0].size(), 6u);
    EXPECT_EQ(meldungen[0][1], "Quendrel");
    EXPECT_EQ(meldungen[0][4], "Wochenlimit bei 95 %");
    EXPECT_EQ(meldungen[0][5], "97 % verbraucht · Reset in 10 Std 0 Min");
}

// --- the menu as a tray host reads it ----------------------------------------------------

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

std::vector<std::string> texte(const std::vector<Eintrag>& menue) {
    std::vector<std::string> t;
    for (const Eintrag& e : menue) t.push_back(e.text);
    return t;
}

const Eintrag& mitText(const std::vector<Eintrag>& menue, const std::string& text) {
    for (const Eintrag& e : menue)
        if (e.text == text) return e;
    static const Eintrag keiner;
    ADD_FAILURE() << "kein Eintrag " << text;
    return keiner;
}

TEST(Tray, MenueUndSymbolFolgenDenLimits) {
    Desktop desktop(true);
    const auto einstellungen = desktop.ordner() / "einstellungen.json";
    auto probe = starteProbe(einstellungen);
    Host host(desktop.warteAuf("register", 1).at(0));

    const std::vector<std::string> erwartet{"5 Std: – · Woche: –",         "—", "Dashboard öffnen",
                                            "Warnungen bei 80 % und 95 %", "—", "Beenden"};
    ASSERT_TRUE(warteBis([&] { return texte(host.menue()) == erwartet; }, frist))
        << ::testing::PrintToString(texte(host.menue()));
    auto menue = host.menue();
    EXPECT_FALSE(menue[0].aktiv);
    EXPECT_EQ(mitText(menue, "Warnungen bei 80 % und 95 %").umschalter, "checkmark");
    EXPECT_EQ(mitText(menue, "Warnungen bei 80 % und 95 %").zustand, 1);
    EXPECT_EQ(host.eigenschaft("IconName"), "quendrel");

    const struct {
        const char* werte;
        const char* zeile;
        const char* symbol;
    } schritte[] = {
        {"23 100 41 3000", "5 Std: 23 % · Woche: 41 %", "quendrel-tray-gruen"},
        {"- 0 66 2900", "5 Std: – · Woche: 66 %", "quendrel-tray-gelb"},
        {"100 20 66 2900", "5 Std: 100 % · Woche: 66 %", "quendrel-tray-rot"},
    };
    for (const auto& s : schritte) {
        werte(*probe, s.werte);
        EXPECT_TRUE(warteBis([&] { return host.menue().at(0).text == s.zeile; }, frist))
            << host.menue().at(0).text;
        EXPECT_TRUE(warteBis([&] { return host.eigenschaft("IconName") == s.symbol; }, frist))
            << host.eigenschaft("IconName");
    }
}

TEST(Tray, MenueeintraegeWirken) {
    Desktop desktop(true);
    const auto einstellungen = desktop.ordner() / "einstellungen.json";
    auto probe = starteProbe(einstellungen);
    Host host(desktop.warteAuf("register", 1).at(0));
    ASSERT_TRUE(warteBis([&] { return host.menue().size() == 6; }, frist));
    const auto menue = host.menue();

    host.klicke(mitText(menue, "Warnungen bei 80 % und 95 %").id);
    EXPECT_TRUE(warteBis([&] { return lies(einstellungen) == R"({"warnungen":false})"; }, frist));
    EXPECT_TRUE(warteBis(
        [&] { return mitText(host.menue(), "Warnungen bei 80 % und 95 %").zustand == 0; }, frist));

    host.klicke(mitText(menue, "Dashboard öffnen").id);
    EXPECT_TRUE(probe->warteAufZeile("dashboard", frist));
    host.klicke(mitText(menue, "Beenden").id);
    EXPECT_TRUE(probe->warteAufZeile("beenden", frist));
    EXPECT_EQ(probe->warteAufEnde(frist), 0);
}

TEST(Tray, AusgeschalteteWarnungenNachNeustart) {
    Desktop desktop(true);
    const auto einstellungen = desktop.ordner() / "einstellungen.json";
    schreibe(einstellungen, R"({"warnungen":false})");
    auto probe = starteProbe(einstellungen);
    Host host(desktop.warteAuf("register", 1).at(0));
    EXPECT_TRUE(warteBis(
        [&] {
            const auto menue = host.menue();
            return menue.size() == 6 && mitText(menue, "Warnungen bei 80 % und 95 %").zustand == 0;
        },
        frist));
}

// Without a tray host the library falls back to an icon nobody shows; the warnings still come.
TEST(Tray, OhneTrayHostLaeuftAllesWeiter) {
    Desktop desktop(false);
    auto probe = starteProbe(desktop.ordner() / "einstellungen.json");
    werte(*probe, "10 100 81 3000");
    const auto meldungen = desktop.warteAuf("notify", 1);
    ASSERT_GE(meldungen[0].size(), 6u);
    EXPECT_EQ(meldungen[0][4], "Wochenlimit bei 80 %");
    EXPECT_EQ(probe->fehlerausgabe(), "");
}

}  // namespace
}  // namespace quendrel::test

int main(int argc, char** argv) {
    return quendrel::test::laufeUnterXvfb(argc, argv, QUENDREL_MIT_XVFB);
}
