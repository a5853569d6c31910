// The program: builds the long-lived objects, reads the one switch and hands control to the
// window shell until the process ends.
#include <cstdio>
#include <cstdlib>

#include "app/app.hpp"
#include "app/app_bruecke.hpp"
#include "app/fenster.hpp"
#include "app/schalter.hpp"
#include "app/seite.hpp"
#include "display/display.hpp"
#include "ledger/verbrauch.hpp"
#include "limits/limits.hpp"

int main(int argc, char** argv) {
    using namespace quendrel;
    // Never released: every thread may use these until the process ends.
    auto* verbrauch = new Verbrauch();
    Limits& limits = NeueLimits();
    auto* display = new Display(echterSeriellZugang());
    auto* app = new App(*verbrauch, limits, *display);
    auto* bruecke = new AppBruecke(*app);

    FensterEinstellungen einstellungen;
    einstellungen.versteckt = hatSchalter(argc, argv, "--hintergrund");
    einstellungen.seite = eingebetteteSeite();
    einstellungen.anwendungsId = "de.quendrel.Quendrel";
    einstellungen.bruecke = bruecke;
    einstellungen.beimStart = [app](FensterSteuerung& fenster) { app->startup(fenster); };
    einstellungen.zweiterStart = [app] { app->zweiterStart(); };

    if (const auto fehler = fensterAusfuehren(einstellungen))
        std::fprintf(stderr, "Fehler: %s\n", fehler->c_str());
    // A second launch has handed over by now, but its refresh may be running the tool: end
    // that run and remove its folder, so nothing of this process outlives it.
    limits.beenden();
    std::fflush(stderr);
    std::fflush(stdout);
    // The loop and the workers are still running: end the process without tearing down
    // objects they use.
    std::_Exit(0);
}
