#include "app/kern/app.hpp"

#include <algorithm>

#include "app/autostart/autostart.hpp"
#include "base/heim.hpp"
#include "display/display.hpp"
#include "ledger/verbrauch.hpp"
#include "limits/limits.hpp"
#include "limits/programm.hpp"
#include "verlauf/auszug.hpp"
#include "verlauf/verlauf.hpp"

namespace quendrel {

quendrel::Zustand zustandAus(Zusammenfassung summe, DisplayStatus status, Limits& limits,
                             const Verbrauch& verbrauch, std::int64_t dateien, Vorschau vorschau) {
    quendrel::Zustand z;
    z.zusammenfassung = std::move(summe);
    z.vorschau = std::move(vorschau);
    z.DisplayVerbunden = status.verbunden;
    z.Anschluss = std::move(status.name);
    z.Firmware = std::move(status.firmware);
    AnmeldeStand anmeldung = limits.Anmeldung();
    z.Angemeldet = anmeldung.angemeldet;
    z.Abo = std::move(anmeldung.abo);
    z.AnmeldungLaeuft = anmeldung.anmeldung;
    z.ClaudeGefunden = !limits.Programm().empty();
    if (!z.ClaudeGefunden) z.ClaudeSuchorte = claudeSuchorte();
    z.Autostart = AutostartAktiv();
    z.System = systemName();
    for (const auto& ordner : verbrauch.Ordner())
        z.TranskriptOrdner.push_back(heimPfadText(ordner));
    z.TranskriptDateien = dateien;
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

// The readings over a window: the week's is the longest the forecasts look back on, the
// month's windows go by their average beyond it.
constexpr auto reihenSpanne = std::chrono::hours{24 * 8};

Vorschau App::vorschauBilden(Zeitpunkt jetzt) {
    std::vector<Grenze> grenzen = limits.Grenzen();
    if (grenzen.empty()) return {};
    const auto gleicheWerte = [](const std::vector<Grenze>& a, const std::vector<Grenze>& b) {
        return std::equal(
            a.begin(), a.end(), b.begin(), b.end(), [](const Grenze& x, const Grenze& y) {
                return x.Schluessel == y.Schluessel && x.P == y.P && x.Reset == y.Reset;
            });
    };
    // The store is asked when the readings changed (a refresh a minute), or now and then.
    using namespace std::chrono_literals;
    const bool faellig =
        !reihenZeit_ || (jetzt - *reihenZeit_ >= 1min &&
                         (!gleicheWerte(grenzen, reihenFuer_) || jetzt - *reihenZeit_ >= 10min));
    if (ablesungen_ && faellig) {
        reihen_ = ablesungen_(jetzt - reihenSpanne, jetzt);
        reihenFuer_ = grenzen;
        reihenZeit_ = jetzt;
    }
    const auto tokens = verbrauch.TokensSeit(tokenFragen(grenzen, jetzt));
    return vorschauAus(grenzen, reihen_, tokens, jetzt);
}

void App::runde() {
    // The first scan looks back as far as the store still misses days.
    if (verlauf_ && ersterScan_) {
        const Zeitpunkt t = jetzt();
        verbrauch.Aktualisieren(t, verlauf_->Rueckblick(t));
    } else {
        verbrauch.Aktualisieren();
    }
    ersterScan_ = false;
    // Only a signal: the store writes on its own worker.
    if (verlauf_) verlauf_->Abgleichen(verbrauch);
    const auto dateien = static_cast<std::int64_t>(verbrauch.Dateien());
    const std::optional<LimitWerte> werte = limits.Werte();
    Zusammenfassung neu = verbrauch.Zusammenfassen(werte);
    const std::int64_t heute = neu.Heute;
    Vorschau vorschau = vorschauBilden(jetzt());
    {
        std::lock_guard lock(mu);
        letzte = neu;
        letzteDateien = dateien;
        vorschau_ = vorschau;
    }
    // The turn that finds the display sends nothing: the first summary follows a turn later.
    if (display.Status().verbunden)
        display.Senden(std::move(neu));
    else
        display.Verbinden();
    if (nachRunde_) nachRunde_(werte, heute, vorschau);
}

quendrel::Zustand App::Zustand() {
    Zusammenfassung kopie;
    std::int64_t dateien = -1;
    Vorschau vorschau;
    {
        std::lock_guard lock(mu);
        kopie = letzte;
        dateien = letzteDateien;
        vorschau = vorschau_;
    }
    return zustandAus(std::move(kopie), display.Status(), limits, verbrauch, dateien,
                      std::move(vorschau));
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

std::string App::Verlauf(int tage) {
    if (!verlauf_) return alsJson(verlaufAuszug({}, {}, tage, jetzt()));
    return alsJson(verlaufAuszug(*verlauf_, tage, jetzt()));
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
