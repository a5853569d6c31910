// The application object: holds the three services, runs the once-a-second update loop,
// keeps the latest summary and offers the page its four operations.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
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
class Limits;
class Display;
struct DisplayStatus;

// The page's state from a summary, a display status and the limits service's login state,
// with the autostart state read now.
quendrel::Zustand zustandAus(Zusammenfassung summe, DisplayStatus status, Limits& limits,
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

    // A later launch of the program: bring the window back.
    void zweiterStart();

    // Ends the program in order, as a signal does: the shell's run returns and main ends the
    // tool runs. Any thread; nothing before start-up has stored the window.
    void beenden();

    // One turn of the update loop; the loop's thread only.
    void runde();

    // The pause after each turn; tests shorten it.
    void setzePause(std::chrono::milliseconds pause) { pause_ = pause; }

    // Called at the end of each turn with its limit readings and their forecast (the tray and
    // the warnings); set before start-up. Runs on the loop's thread.
    using NachRunde = std::function<void(const std::optional<LimitWerte>&, const Vorschau&)>;
    void setzeNachRunde(NachRunde nachRunde) { nachRunde_ = std::move(nachRunde); }

    // Where the limits' readings over time come from (the history store): the readings taken
    // from `von` up to `bis`. Asked again only when the readings changed, at most once a
    // minute; without it the forecasts go by the windows' averages. Set before start-up.
    using VerlaufQuelle = std::function<Messreihen(Zeitpunkt von, Zeitpunkt bis)>;
    void setzeVerlauf(VerlaufQuelle quelle) { verlauf_ = std::move(quelle); }

private:
    void schleife(std::stop_token halt);
    Vorschau vorschauBilden(Zeitpunkt jetzt);

    std::atomic<FensterSteuerung*> ctx{nullptr};
    Verbrauch& verbrauch;
    Limits& limits;
    Display& display;
    std::mutex mu;
    Zusammenfassung letzte;
    Vorschau vorschau_;  // guarded by mu, as letzte

    std::chrono::milliseconds pause_{1000};
    NachRunde nachRunde_;
    VerlaufQuelle verlauf_;
    // The loop's own: the readings over time, and the limits they were fetched for.
    Messreihen reihen_;
    std::vector<Grenze> reihenFuer_;
    std::optional<Zeitpunkt> reihenZeit_;
    std::jthread schleifenFaden_;
};

}  // namespace quendrel
