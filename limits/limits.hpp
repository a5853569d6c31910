// The limits service: the program's one source of plan-limit figures and of the Claude Code
// login state. A refresh worker asks the tool once a minute; the update loop reads `Werte`,
// the page's calls read the login state and start the login. Every public operation may be
// called from any thread; none reports failure, the state alone tells what happened.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "base/warteschlange.hpp"
#include "base/zeit.hpp"
#include "ledger/zusammenfassung.hpp"
#include "limits/limit_roh.hpp"
#include "limits/programm.hpp"

namespace quendrel {

// Login state: -1 undetermined, 0 not logged in, 1 logged in; the plan name; whether a
// login task runs.
struct AnmeldeStand {
    std::int64_t angemeldet = -1;
    std::string abo;
    bool anmeldung = false;
};

// One limit as the page and the tray see it: what it limits, the cap's scope name ("Sonnet";
// empty for the session, the week over all models and the credits), percent used, whole
// minutes to the reset (none for the credits, which have no reset) and the reset's instant.
struct Grenze {
    std::string Schluessel;  // the readings' key: "h5", "d7", "woche:Sonnet", "monat", "extra"
    LimitArt Art = LimitArt::Sitzung;
    std::string Name;
    double P = 0;
    std::optional<std::int64_t> RestMin;
    Zeitpunkt Reset = nullZeit;
    bool operator==(const Grenze&) const = default;
};

// Each refresh's new readings with the wall-clock time they were taken, for a history.
using GelesenMeldung = std::function<void(Zeitpunkt zeit, const limitKarte& werte)>;

// The waits, time-outs, clocks and tool finder of a `Limits`. The defaults are the
// program's; tests shorten the waits and step the clocks.
struct LimitsEinstellungen {
    std::function<std::string()> Finden = ClaudeProgramm;
    std::chrono::milliseconds Pause = std::chrono::seconds{60};         // between refreshes
    std::chrono::nanoseconds Hoechstalter = std::chrono::seconds{900};  // then readings lapse
    std::chrono::milliseconds StatusFrist = std::chrono::seconds{20};
    std::chrono::milliseconds NutzungFrist = std::chrono::seconds{60};
    std::chrono::milliseconds AnmeldeFrist = std::chrono::seconds{600};
    std::function<std::chrono::steady_clock::time_point()> Uhr = std::chrono::steady_clock::now;
    std::function<Zeitpunkt()> Wanduhr = jetzt;
    // Without the worker nothing refreshes by itself; `abfragen` does one refresh.
    bool Arbeiter = true;
};

class Limits {
public:
    // Looks for the tool on the calling thread, then starts the refresh worker (if asked)
    // without waiting for its first refresh.
    explicit Limits(LimitsEinstellungen einstellungen = {});
    // Ends as `beenden` does.
    ~Limits();
    Limits(const Limits&) = delete;
    Limits& operator=(const Limits&) = delete;

    // The readings with the minutes left to each reset; none when there are no readings,
    // they are older than 15 minutes, or every reset has passed.
    std::optional<LimitWerte> Werte();
    // Every limit of the readings by the same rules as `Werte` (a reset that has passed is left
    // out; the credits, which have none, stay): the session, the week, the per-model weeks by
    // name, the month, the credits. Empty when `Werte` would give none.
    std::vector<Grenze> Grenzen();
    AnmeldeStand Anmeldung();
    // The tool's full path; empty while none is found.
    std::string Programm();
    // Starts the login flow on a task of its own unless no tool is known or one runs.
    void Anmelden();
    // Who hears of each refresh's new readings (a history); called on the refreshing thread,
    // without the lock, after they were stored. Any thread may set it, at any time.
    void SetzeGelesen(GelesenMeldung gelesen);

    // One refresh: status query, then usage query. Runs the tool, so it takes up to the two
    // time-outs; the worker calls it, and so may a caller that runs without the worker. A
    // stop request on `halt` ends the tool run in progress at once. A refresh that fails in
    // any way (memory included) changes nothing and throws nothing.
    void abfragen(std::stop_token halt = {}) noexcept;

    // For a process about to end: stops the worker and the login task, kills the tool runs
    // in progress (their temporary folder goes too) and waits for that. Nothing starts
    // afterwards; the state stays readable.
    void beenden();

private:
    void arbeiten(std::stop_token halt);
    void abfragenOderWerfen(std::stop_token halt);
    void anmelden(const std::string& pfad, std::stop_token halt) noexcept;
    std::string programmFinden();  // empty once ended
    bool statusAbfragen(const std::string& pfad, const std::string& ordner, std::stop_token halt);

    const LimitsEinstellungen einstellungen;

    std::mutex mu;
    std::string programm;
    std::optional<limitKarte> werte;
    std::chrono::steady_clock::time_point zeit{};
    std::int64_t angemeldet = -1;
    std::string abo;
    bool anmeldung = false;
    bool beendet = false;
    GelesenMeldung gelesen_;
    std::jthread anmeldeAufgabe;  // replaced under mu, only once the earlier task has ended

    Warteschlange<Signal> weckruf{1};
    std::jthread arbeiter;  // last, so that it starts after everything it uses
};

// The process's one instance, refresh worker started; lives until the process ends.
Limits& NeueLimits();

}  // namespace quendrel
