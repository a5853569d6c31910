// The application object: holds the three services, runs the once-a-second update loop,
// keeps the latest summary and offers the page its four operations.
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

namespace quendrel {

class Verbrauch;
class Limits;
class Display;
struct DisplayStatus;

// The page's state from a summary, a display status and the limits service's login state,
// with the autostart state read now.
quendrel::Zustand zustandAus(Zusammenfassung summe, DisplayStatus status, Limits& limits);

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

    // Called at the end of each turn with its limit readings and today's tokens (the tray and
    // the warnings); set before start-up. Runs on the loop's thread.
    using NachRunde = std::function<void(const std::optional<LimitWerte>&, std::int64_t heute)>;
    void setzeNachRunde(NachRunde nachRunde) { nachRunde_ = std::move(nachRunde); }

private:
    void schleife(std::stop_token halt);

    std::atomic<FensterSteuerung*> ctx{nullptr};
    Verbrauch& verbrauch;
    Limits& limits;
    Display& display;
    std::mutex mu;
    Zusammenfassung letzte;

    std::chrono::milliseconds pause_{1000};
    NachRunde nachRunde_;
    std::jthread schleifenFaden_;
};

}  // namespace quendrel
