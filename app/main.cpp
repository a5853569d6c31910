// The program: reads its switches and hands control to the window shell until the process
// ends. The long-lived objects are built only once the shell has found this launch to be the
// first: a later launch hands over and ends without having started anything (no tool run, no
// store, no watches).
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>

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

namespace {

using namespace quendrel;

// The page's calls reach the program once it is built; until then they fail, as any failed
// call, and the page asks again a second later.
class spaeteBruecke final : public Bruecke {
public:
    void setze(Bruecke& ziel) { ziel_ = &ziel; }
    void Aufrufen(std::string name, std::string argumenteJson, Antwort fertig) override {
        if (Bruecke* ziel = ziel_.load())
            ziel->Aufrufen(std::move(name), std::move(argumenteJson), std::move(fertig));
        else
            fertig({false, "Das Programm startet noch"});
    }

private:
    std::atomic<Bruecke*> ziel_{nullptr};
};

// What the first launch builds on the shell's start-up thread. Never released: every thread
// may use it until the process ends.
struct programm {
    std::mutex mu;
    bool vorbei = false;  // the shell's run has ended: nothing is built any more
    Limits* limits = nullptr;
    TrayDienst* tray = nullptr;
    std::atomic<App*> app{nullptr};
};

// Builds the objects in their order and starts the program on the live window.
void baue(programm& p, spaeteBruecke& bruecke, FensterSteuerung& fenster) {
    std::lock_guard sperre(p.mu);
    if (p.vorbei) return;
    auto* verbrauch = new Verbrauch();
    p.limits = &NeueLimits();
    auto* display = new Display(echterSeriellZugang());
    auto* verlauf = new Verlauf();
    // Each refresh's readings go to the store's worker; the forecasts read them back.
    p.limits->SetzeGelesen([verlauf](Zeitpunkt zeit, const limitKarte& werte) {
        verlauf->SpeichereAblesungen(alsAblesungen(zeit, werte));
    });
    auto* app = new App(*verbrauch, *p.limits, *display);
    app->setzeVerlauf(*verlauf);
    app->setzeAblesungsQuelle([verlauf](Zeitpunkt von, Zeitpunkt bis) {
        return alsMessreihen(verlauf->Ablesungen(von, bis));
    });
    // Settings that an older version kept elsewhere come along once.
    const auto einstellungsPfad = einstellungsDatei();
    ziehEinstellungenUm(alteEinstellungsDatei(), einstellungsPfad);
    p.tray = new TrayDienst(einstellungsPfad, neuerBenachrichtiger());
    app->setzeNachRunde(
        [tray = p.tray](const std::optional<LimitWerte>& werte, std::int64_t heute,
                        const Vorschau& vorschau) { tray->Neu(werte, heute, vorschau, jetzt()); });
    bruecke.setze(*new AppBruecke(*app));
    p.app = app;
    app->startup(fenster);
    TrayAktionen aktionen;
    aktionen.DashboardOeffnen = [app] { app->zweiterStart(); };
    aktionen.DashboardAusblenden = [app] { app->FensterAusblenden(); };
    aktionen.AutostartAn = [] { return AutostartAktiv(); };
    aktionen.AutostartSetzen = [app](bool an) { app->SetzeAutostart(an); };
    aktionen.Beenden = [app] { app->beenden(); };
    starteTray(*p.tray, std::move(aktionen),
               [&fenster](std::function<void()> arbeit) { fenster.AufUiFaden(std::move(arbeit)); });
}

}  // namespace

int main(int argc, char** argv) {
    // Asked only for help or the version: answered before any window, autostart or tool run.
    if (const auto antwort = sofortAntwort(argc, argv)) {
        zeigeAntwort(*antwort);
        return 0;
    }
    // Before the first tool run starts: a signal then ends the shell's run, and what follows it
    // below, instead of the process.
    endsignaleAbfangen();
    auto* p = new programm();
    auto* bruecke = new spaeteBruecke();

    FensterEinstellungen einstellungen;
    einstellungen.versteckt = hatSchalter(argc, argv, "--hintergrund");
    einstellungen.nurBeenden = hatSchalter(argc, argv, "--beenden");
    einstellungen.seite = eingebetteteSeite();
    einstellungen.anwendungsId = "de.quendrel.Quendrel";
    einstellungen.bruecke = bruecke;
    // Only the first instance gets here: a second launch never builds anything.
    einstellungen.beimStart = [p, bruecke](FensterSteuerung& fenster) {
        baue(*p, *bruecke, fenster);
    };
    einstellungen.zweiterStart = [p] {
        if (App* app = p->app.load()) app->zweiterStart();
    };
    einstellungen.beimSitzungsende = [p] {
        std::lock_guard sperre(p->mu);
        if (p->limits) p->limits->beenden();
    };

    if (const auto fehler = fensterAusfuehren(einstellungen))
        std::fprintf(stderr, "Fehler: %s\n", fehler->c_str());
    {
        // Waits for a start-up still building, and keeps any later one from starting.
        std::lock_guard sperre(p->mu);
        p->vorbei = true;
        // No icon outlives the program, however its run ended.
        if (p->tray) p->tray->SetzeTray(nullptr);
        // The shell's run has ended: the program is asked to end (a signal, the display gone,
        // "--beenden"). A refresh may be running the tool: end that run and remove its
        // folder, so nothing of this process outlives it.
        if (p->limits) p->limits->beenden();
    }
    std::fflush(stderr);
    std::fflush(stdout);
    // The loop and the workers are still running: end the process without tearing down
    // objects they use.
    std::_Exit(0);
}
