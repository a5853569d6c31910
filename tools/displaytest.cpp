// quendrel-displaytest: drives a Display against one given port, as the update loop would,
// so that a person can watch the simulated display (or a real one) receive data lines.
// The port is presented as the display's USB port, whatever the enumeration says.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "base/zeit.hpp"
#include "display/display.hpp"
#include "display/feste_anschluesse.hpp"

namespace {

using namespace quendrel;

std::string zweistellig(int z) {
    char t[8];
    std::snprintf(t, sizeof t, "%02d", z);
    return t;
}

// A made-up summary whose figures move, so that each line on the display differs.
Zusammenfassung beispiel(int runde) {
    static constexpr std::string_view namen[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    const auto l = lokal(jetzt());
    Zusammenfassung z;
    z.Typ = "daten";
    z.Uhr = zweistellig(l.stunde) + ":" + zweistellig(l.minute);
    z.Datum = zweistellig(l.tag) + "." + zweistellig(l.monat) + ".";
    z.Heute = 120'000 + 1'500LL * runde;
    z.Teile = {z.Heute / 10, z.Heute / 5, z.Heute / 5, z.Heute - z.Heute / 2};
    z.Tage = std::vector<std::int64_t>{90'000, 0, 210'000, 150'000, 250'000, 160'000, z.Heute};
    z.Tagnamen.emplace();
    for (int i = 6; i >= 0; --i) z.Tagnamen->emplace_back(namen[(l.wochentag + 7 - i) % 7]);
    for (auto t : *z.Tage) z.Woche += t;
    z.Modelle = std::vector<rang>{{"Opus 4.1", z.Woche / 2}, {"Sonnet 4.5", z.Woche / 2}};
    z.Projekte = std::vector<rang>{{"quendrel", z.Woche}};
    z.AnzahlProjekte = 1;
    z.AnfragenHeute = 40 + runde;
    z.Aktiv = runde % 2 == 0;
    z.Limits = LimitWerte{LimitWert{23.0 + runde % 50, 134 - runde % 134}, LimitWert{41.5, 5432}};
    return z;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "Aufruf: quendrel-displaytest PORT [RUNDEN]\n";
        return 2;
    }
    const int runden = argc == 3 ? std::atoi(argv[2]) : -1;
    FesteAnschluesse zugang({{alsDisplayAnschluss(argv[1])}}, echterSeriellZugang());
    Display display(zugang);
    for (int runde = 0; runden < 0 || runde < runden; ++runde) {
        if (!display.Status().verbunden) {
            std::cout << "suche das Display an " << argv[1] << " …" << std::endl;
            if (display.Verbinden()) {
                const auto s = display.Status();
                std::cout << "verbunden mit " << s.name << ", Firmware \"" << s.firmware << "\""
                          << std::endl;
            } else {
                std::cout << "kein Display gefunden" << std::endl;
            }
        } else if (display.Senden(beispiel(runde))) {
            std::cout << "Datenzeile " << runde << " gesendet" << std::endl;
        } else {
            std::cout << "Display verloren" << std::endl;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return 0;
}
