// The application object: holds the three services, runs the once-a-second update loop,
// keeps the latest summary and offers the page its operations.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

#include "app/fenster/fenster.hpp"
#include "app/kern/zustand.hpp"
#include "ledger/zusammenfassung.hpp"
#include "limits/vorschau.hpp"

namespace quendrel {

class Verbrauch;
class Verlauf;
class Limits;
class Display;
struct DisplayStatus;

// The page's state from a summary, a display status, the limits service's login state, what
// the ledger looked through (`dateien`: the transcript files its last scan found, -1 before the
// first) and the forecasts, with the autostart state read now.
quendrel::Zustand zustandAus(Zusammenfassung summe, DisplayStatus status, Limits& limits,
                             const Verbrauch& verbrauch, std::int64_t dateien,
                             Vorschau vorschau = {});

class App {
public:
    App(Verbrauch& verbrauch, Limits& limits, Display& display);
    ~App();  // ends the loop; in the program the App lives until the process ends

    // The shell's start-up callback: stores the window context, runs the first-start step
    // and starts the loop on a thread of its own.
    void startup(FensterSteuerung& ctx);

    // The operations offered to the page; any thread, calls may overlap each other and the loop.
    quendrel::Zustand Zustand();
    bool SetzeAutostart(bool an);
    void Anmelden();
    void FensterAusblenden();
    // The Verlauf view's data for the last `tage` days (1 to 3660) as JSON (verlauf/auszug.hpp);
    // without a store, every day empty.
    std::string Verlauf(int tage);

    // A later launch of the program: bring the window back.
    void zweiterStart();

    // Ends the program in order, as a signal does: the shell's run returns and main ends the
    // tool runs. Any thread; nothing before start-up has stored the window.
    void beenden();

    // One turn of the update loop; the loop's thread only.
    void runde();

    // The pause after each turn; tests shorten it.
    void setzePause(std::chrono::milliseconds pause) { pause_ = pause; }

    // Called at the end of each turn with its limit readings, today's tokens and the limits'
    // forecast (the tray and the warnings); set before start-up. Runs on the loop's thread.
    using NachRunde =
        std::function<void(const std::optional<LimitWerte>&, std::int64_t heute, const Vorschau&)>;
    void setzeNachRunde(NachRunde nachRunde) { nachRunde_ = std::move(nachRunde); }

    // The history store the loop keeps up to date; set before start-up.
    void setzeVerlauf(quendrel::Verlauf& verlauf) { verlauf_ = &verlauf; }

    // Where the limits' readings over time come from (the history store): the readings taken
    // from `von` up to `bis`. Asked again only when the readings changed, at most once a
    // minute; without it the forecasts go by the windows' averages. Set before start-up.
    using AblesungsQuelle = std::function<Messreihen(Zeitpunkt von, Zeitpunkt bis)>;
    void setzeAblesungsQuelle(AblesungsQuelle quelle) { ablesungen_ = std::move(quelle); }

private:
    void schleife(std::stop_token halt);
    Vorschau vorschauBilden(Zeitpunkt jetzt);

    std::atomic<FensterSteuerung*> ctx{nullptr};
    Verbrauch& verbrauch;
    Limits& limits;
    Display& display;
    std::mutex mu;
    Zusammenfassung letzte;
    Vorschau vorschau_;               // guarded by mu, as letzte
    std::int64_t letzteDateien = -1;  // transcript files found by the last turn's scan

    std::chrono::milliseconds pause_{1000};
    NachRunde nachRunde_;
    quendrel::Verlauf* verlauf_ = nullptr;
    bool ersterScan_ = true;
    AblesungsQuelle ablesungen_;
    // The loop's own: the readings over time, and the limits they were fetched for.
    Messreihen reihen_;
    std::vector<Grenze> reihenFuer_;
    std::optional<Zeitpunkt> reihenZeit_;
    std::jthread schleifenFaden_;
};

}  // namespace quendrel
