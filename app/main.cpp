// The program: builds the long-lived objects, reads the one switch and hands control to the
// window shell until the process ends.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/app.hpp"
#include "app/app_bruecke.hpp"
#include "app/fenster.hpp"
#include "app/seite.hpp"
#include "display/display.hpp"
#include "ledger/verbrauch.hpp"
#include "limits/limits.hpp"

namespace {

bool startVersteckt(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--hintergrund") return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quendrel;
    // Never released: every thread may use these until the process ends.
    auto* verbrauch = new Verbrauch();
    Limits& limits = NeueLimits();
    auto* display = new Display(echterSeriellZugang());
    auto* app = new App(*verbrauch, limits, *display);
    auto* bruecke = new AppBruecke(*app);

    FensterEinstellungen einstellungen;
    einstellungen.versteckt = startVersteckt(argc, argv);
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
