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
#include "app/kern/grenzen_verlauf.hpp"
#include "app/schalter.hpp"
#include "app/tray/einstellungen.hpp"
#include "app/tray/tray_dienst.hpp"
#include "base/konsole.hpp"
#include "display/display.hpp"
#include "ledger/verbrauch.hpp"
#include "limits/limits.hpp"
#include "verlauf/verlauf.hpp"

int main(int argc, char** argv) {
    using namespace quendrel;
    // Asked only for help or the version: answered before any window, autostart or tool run.
    if (const auto antwort = sofortAntwort(argc, argv)) {
        zeigeAntwort(*antwort);
        return 0;
    }
    // Before the first tool run starts: a signal then ends the shell's run, and what follows it
    // below, instead of the process.
    endsignaleAbfangen();
    // Never released: every thread may use these until the process ends.
    auto* verbrauch = new Verbrauch();
    Limits& limits = NeueLimits();
    auto* display = new Display(echterSeriellZugang());
    auto* verlauf = new Verlauf();
    // Each refresh's readings go to the store's worker; the forecasts read them back.
    limits.SetzeGelesen([verlauf](Zeitpunkt zeit, const limitKarte& werte) {
        verlauf->SpeichereAblesungen(alsAblesungen(zeit, werte));
    });
    auto* app = new App(*verbrauch, limits, *display);
    app->setzeVerlauf(*verlauf);
    app->setzeAblesungsQuelle([verlauf](Zeitpunkt von, Zeitpunkt bis) {
        return alsMessreihen(verlauf->Ablesungen(von, bis));
    });
    auto* bruecke = new AppBruecke(*app);
    // Settings that an older version kept elsewhere come along once.
    const auto einstellungsPfad = einstellungsDatei();
    ziehEinstellungenUm(alteEinstellungsDatei(), einstellungsPfad);
    auto* tray = new TrayDienst(einstellungsPfad, neuerBenachrichtiger());
    app->setzeNachRunde(
        [tray](const std::optional<LimitWerte>& werte, std::int64_t heute,
               const Vorschau& vorschau) { tray->Neu(werte, heute, vorschau, jetzt()); });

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
