// The tray and the limit warnings as the program runs them, scripted for the tests: a GTK main
// loop with the tray on it, fed from another thread as the update loop feeds it.
//
//   tray_probe EINSTELLUNGEN (--id ANWENDUNGS-ID | --ohne-anwendung)
//
// Standard input, one command a line: "werte H5 H5REST D7 D7REST" (a percentage "-": no
// reading), handed to the tray as the loop would. Standard output: "bereit" once the tray is
// made, "dashboard" and "beenden" for those menu entries ("beenden" also ends the probe),
// "aktiviert" for each later activation of the application (a click on a notification).
#include <gtk/gtk.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "app/tray/benachrichtigung.hpp"
#include "app/tray/tray_dienst.hpp"
#include "base/pfad.hpp"
#include "base/zeit.hpp"

namespace {

using namespace quendrel;

std::mutex ausgabeMu;
void melde(const std::string& zeile) {
    std::lock_guard lock(ausgabeMu);
    std::puts(zeile.c_str());
    std::fflush(stdout);
}

std::optional<LimitWert> wert(const std::string& p, std::int64_t rest) {
    if (p == "-") return std::nullopt;
    return LimitWert{std::stod(p), rest};
}

void lieseBefehle(TrayDienst& dienst) {
    std::string zeile;
    while (std::getline(std::cin, zeile)) {
        std::istringstream ein(zeile);
        std::string befehl, h5, d7;
        std::int64_t h5Rest = 0, d7Rest = 0;
        ein >> befehl >> h5 >> h5Rest >> d7 >> d7Rest;
        if (befehl != "werte") continue;
        dienst.Neu(LimitWerte{wert(h5, h5Rest), wert(d7, d7Rest)}, 0, jetzt());
        melde("gesehen " + zeile.substr(6));
    }
}

std::function<void()> ende;

void starte(TrayDienst& dienst) {
    TrayAktionen aktionen;
    aktionen.DashboardOeffnen = [] { melde("dashboard"); };
    aktionen.Beenden = [] {
        melde("beenden");
        ende();
    };
    starteTray(dienst, std::move(aktionen), {});
    melde("bereit");
    std::thread([&dienst] { lieseBefehle(dienst); }).detach();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    // Lives until the process ends, as in the program.
    auto* dienst = new TrayDienst(pfadAus(argv[1]), neuerBenachrichtiger());
    const std::string art = argv[2];
    if (art == "--ohne-anwendung") {
        if (!gtk_init_check(nullptr, nullptr)) return 2;
        ende = [] { gtk_main_quit(); };
        starte(*dienst);
        gtk_main();
        return 0;
    }
    if (art != "--id" || argc < 4) return 2;
    GtkApplication* anwendung = gtk_application_new(argv[3], G_APPLICATION_DEFAULT_FLAGS);
    ende = [anwendung] { g_application_quit(G_APPLICATION(anwendung)); };
    g_signal_connect(anwendung, "activate", G_CALLBACK(+[](GApplication* a, gpointer d) {
                         static bool gestartet = false;
                         if (std::exchange(gestartet, true)) return melde("aktiviert");
                         g_application_hold(a);  // no window keeps it running
                         starte(*static_cast<TrayDienst*>(d));
                     }),
                     dienst);
    return g_application_run(G_APPLICATION(anwendung), 0, nullptr);
}
