// quendrel-displaysimulator: a simulated desk display on a pseudo-terminal. Prints the
// terminal's path, answers Quendrel's hello and shows each data line readably until
// interrupted. Options make it misbehave the ways a real device can.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/displaysimulator/simulator.hpp"

namespace {

constexpr std::string_view hilfe =
    "Aufruf: quendrel-displaysimulator [Optionen]\n"
    "  --firmware TEXT        Firmware-Version in der Antwort (sim-1.1.0)\n"
    "  --stumm                antwortet nie\n"
    "  --spaet MS             antwortet MS Millisekunden nach dem Hallo\n"
    "  --von-selbst           antwortet beim Öffnen des Ports, ohne Hallo\n"
    "  --rauschen N           N Störzeilen beim Öffnen und vor jeder Antwort\n"
    "  --flut N               N Zeilen zurück nach jeder Datenzeile\n"
    "  --taub-nach N          liest nach N Datenzeilen nicht mehr\n"
    "  --verschwinden-nach N  verschwindet nach N Datenzeilen\n"
    "  --ohne-zeilenende      schreibt nach der Antwort endlos ohne Zeilenende\n";

bool zahl(const char* text, int& ziel) {
    char* ende = nullptr;
    const long z = std::strtol(text, &ende, 10);
    if (ende == text || *ende != '\0' || z < 0 || z > 1'000'000) return false;
    ziel = static_cast<int>(z);
    return true;
}

bool leseOptionen(int argc, char** argv, quendrel::SimulatorVerhalten& v) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view o = argv[i];
        const char* wert = i + 1 < argc ? argv[i + 1] : nullptr;
        int n = 0;
        if (o == "--stumm") {
            v.stumm = true;
        } else if (o == "--von-selbst") {
            v.vonSelbst = true;
        } else if (o == "--ohne-zeilenende") {
            v.ohneZeilenende = true;
        } else if (o == "--firmware" && wert) {
            v.firmware = wert;
            ++i;
        } else if (wert && zahl(wert, n) &&
                   (o == "--spaet" || o == "--rauschen" || o == "--flut" || o == "--taub-nach" ||
                    o == "--verschwinden-nach")) {
            if (o == "--spaet") v.verspaetung = std::chrono::milliseconds(n);
            if (o == "--rauschen") v.rauschen = n;
            if (o == "--flut") v.flut = n;
            if (o == "--taub-nach") v.taubNach = n;
            if (o == "--verschwinden-nach") v.verschwindenNach = n;
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    quendrel::SimulatorVerhalten verhalten;
    if (!leseOptionen(argc, argv, verhalten)) {
        std::cerr << hilfe;
        return 2;
    }
    // Blocked before the simulator's thread starts, so that only sigtimedwait sees them.
    sigset_t ende;
    sigemptyset(&ende);
    sigaddset(&ende, SIGINT);
    sigaddset(&ende, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &ende, nullptr);

    quendrel::SimuliertesDisplay display(
        verhalten, [](const std::string& text) { std::cout << text << std::endl; });
    if (display.Pfad().empty()) {
        std::cerr << "Fehler: kein Pseudo-Terminal\n";
        return 1;
    }
    std::cout << "Simuliertes Display an " << display.Pfad() << std::endl;
    const timespec takt{0, 200'000'000};
    while (sigtimedwait(&ende, nullptr, &takt) < 0) {
        if (display.Beobachtung().verschwunden) break;
    }
    return 0;
}
