#include "app/kern/app.hpp"

#include "app/autostart/autostart.hpp"
#include "display/display.hpp"
#include "ledger/verbrauch.hpp"
#include "limits/limits.hpp"

namespace quendrel {

quendrel::Zustand zustandAus(Zusammenfassung summe, DisplayStatus status, Limits& limits) {
    quendrel::Zustand z;
    z.zusammenfassung = std::move(summe);
    z.DisplayVerbunden = status.verbunden;
    z.Anschluss = std::move(status.name);
    z.Firmware = std::move(status.firmware);
    AnmeldeStand anmeldung = limits.Anmeldung();
    z.Angemeldet = anmeldung.angemeldet;
    z.Abo = std::move(anmeldung.abo);
    z.AnmeldungLaeuft = anmeldung.anmeldung;
    z.ClaudeGefunden = !limits.Programm().empty();
    z.Autostart = AutostartAktiv();
    z.System = systemName();
    return z;
}

App::App(Verbrauch& verbrauch, Limits& limits, Display& display)
    : verbrauch(verbrauch), limits(limits), display(display) {}

App::~App() {
    if (schleifenFaden_.joinable()) {
        schleifenFaden_.request_stop();
        schleifenFaden_.join();
    }
}

void App::startup(FensterSteuerung& kontext) {
    ctx = &kontext;
    ersterStart();
    schleifenFaden_ = std::jthread([this](std::stop_token halt) { schleife(halt); });
}

void App::schleife(std::stop_token halt) {
    std::mutex schlafMu;
    std::condition_variable_any wecker;
    while (!halt.stop_requested()) {
        runde();
        std::unique_lock lock(schlafMu);
        wecker.wait_for(lock, halt, pause_, [] { return false; });
    }
}

void App::runde() {
    verbrauch.Aktualisieren();
    const std::optional<LimitWerte> werte = limits.Werte();
    Zusammenfassung neu = verbrauch.Zusammenfassen(werte);
    const std::int64_t heute = neu.Heute;
    {
        std::lock_guard lock(mu);
        letzte = neu;
    }
    // The turn that finds the display sends nothing: the first summary follows a turn later.
    if (display.Status().verbunden)
        display.Senden(std::move(neu));
    else
        display.Verbinden();
    if (nachRunde_) nachRunde_(werte, heute);
}

quendrel::Zustand App::Zustand() {
    Zusammenfassung kopie;
    {
        std::lock_guard lock(mu);
        kopie = letzte;
    }
    return zustandAus(std::move(kopie), display.Status(), limits);
}

bool App::SetzeAutostart(bool an) {
    // The page learns the state read back, not the wish, so a failed write shows as it is.
    quendrel::SetzeAutostart(an);
    return AutostartAktiv();
}

void App::Anmelden() {
    limits.Anmelden();
}

void App::FensterAusblenden() {
    if (FensterSteuerung* fenster = ctx.load()) fenster->Ausblenden();
}

void App::zweiterStart() {
    // A launch that arrives before start-up finds no window to show; it is ignored.
    if (FensterSteuerung* fenster = ctx.load()) {
        fenster->Zeigen();
        fenster->Wiederherstellen();
    }
}

void App::beenden() {
    if (FensterSteuerung* fenster = ctx.load()) fenster->Beenden();
}

}  // namespace quendrel
