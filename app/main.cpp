// The program: builds the long-lived objects, reads its switches and hands control to the
// window shell until the process ends.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/autostart/autostart.hpp"
#include "app/fenster/fenster.hpp"
#include "app/fenster/seite.hpp"
#include "app/kern/app.hpp"
#include "app/kern/app_bruecke.hpp"
#include "app/schalter.hpp"
#include "app/tray/tray_dienst.hpp"
#include "display/display.hpp"
#include "ledger/verbrauch.hpp"
#include "limits/limits.hpp"

int main(int argc, char** argv) {
    using namespace quendrel;
    // Before the first tool run starts: a signal then ends the shell's run, and what follows it
    // below, instead of the process.
    endsignaleAbfangen();
    // Never released: every thread may use these until the process ends.
    auto* verbrauch = new Verbrauch();
    Limits& limits = NeueLimits();
    auto* display = new Display(echterSeriellZugang());
    auto* app = new App(*verbrauch, limits, *display);
    auto* bruecke = new AppBruecke(*app);
    auto* tray = new TrayDienst(einstellungsDatei(), neuerBenachrichtiger());
    app->setzeNachRunde([tray](const std::optional<LimitWerte>& werte, std::int64_t heute) {
        tray->Neu(werte, heute, jetzt());
    });

    FensterEinstellungen einstellungen;
    einstellungen.versteckt = hatSchalter(argc, argv, "--hintergrund");
    einstellungen.nurBeenden = hatSchalter(argc, argv, "--beenden");
    einstellungen.seite = eingebetteteSeite();
    einstellungen.anwendungsId = "de.quendrel.Quendrel";
    einstellungen.bruecke = bruecke;
    // The tray comes with the first instance's window: a second launch never reaches this.
    einstellungen.beimStart = [app, tray](FensterSteuerung& fenster) {
        app->startup(fenster);
        TrayAktionen aktionen;
        aktionen.DashboardOeffnen = [app] { app->zweiterStart(); };
        aktionen.DashboardAusblenden = [app] { app->FensterAusblenden(); };
        aktionen.AutostartAn = [] { return AutostartAktiv(); };
        aktionen.AutostartSetzen = [app](bool an) { app->SetzeAutostart(an); };
        aktionen.Beenden = [app] { app->beenden(); };
        starteTray(*tray, std::move(aktionen), [&fenster](std::function<void()> arbeit) {
            fenster.AufUiFaden(std::move(arbeit));
        });
    };
    einstellungen.zweiterStart = [app] { app->zweiterStart(); };
    einstellungen.beimSitzungsende = [&limits] { limits.beenden(); };

    if (const auto fehler = fensterAusfuehren(einstellungen))
        std::fprintf(stderr, "Fehler: %s\n", fehler->c_str());
    // No icon outlives the program, however its run ended.
    tray->SetzeTray(nullptr);
    // The shell's run has ended: a second launch has handed over, or the program is asked to
    // end (a signal, the display gone, "--beenden"). A refresh may be running the tool: end
    // that run and remove its folder, so nothing of this process outlives it.
    limits.beenden();
    std::fflush(stderr);
    std::fflush(stdout);
    // The loop and the workers are still running: end the process without tearing down
    // objects they use.
    std::_Exit(0);
}
