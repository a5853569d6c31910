// A stand-in for the desk display on a pseudo-terminal, for trying Quendrel without the
// device and for the display link's integration tests. It answers hellos, takes data lines,
// and on request misbehaves the ways a real device can. Runs on a thread of its own; the
// public operations may be called from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/zeit.hpp"

namespace quendrel {

struct SimulatorVerhalten {
    std::string firmware = "sim-1.1.0";
    bool stumm = false;                        // never answers
    std::chrono::milliseconds verspaetung{0};  // answers this long after the hello
    bool vonSelbst = false;                    // answers when the port opens, not a hello
    int rauschen = 0;             // noise lines sent when the port opens and before each reply
    int flut = 0;                 // lines sent back after each data line
    int taubNach = -1;            // stops reading after this many data lines (-1: never)
    int verschwindenNach = -1;    // closes the pseudo-terminal after this many data lines
    bool ohneZeilenende = false;  // after its reply, writes on and on without a line end
};

// What the simulated device has seen so far.
struct SimulatorBeobachtung {
    int oeffnungen = 0;
    int schliessungen = 0;
    int hallos = 0;
    int antworten = 0;
    std::vector<std::string> daten;  // each data line as received, without its LF
    bool taub = false;
    bool verschwunden = false;
};

class SimuliertesDisplay {
public:
    // `melde` receives a readable note of each event (opened, hello, reply, data line,
    // closed), on the simulator's thread.
    explicit SimuliertesDisplay(SimulatorVerhalten verhalten,
                                std::function<void(const std::string&)> melde = {});
    ~SimuliertesDisplay();
    SimuliertesDisplay(const SimuliertesDisplay&) = delete;
    SimuliertesDisplay& operator=(const SimuliertesDisplay&) = delete;

    // The terminal's path, e.g. /dev/pts/3; empty when none could be made.
    const std::string& Pfad() const { return pfad; }

    SimulatorBeobachtung Beobachtung();

    // Waits until `bedingung` holds for the observation, at most `frist`. False on time-out.
    bool WarteBis(const std::function<bool(const SimulatorBeobachtung&)>& bedingung, Dauer frist);

    // Unplugs the device: the pseudo-terminal goes away.
    void Verschwinden();

private:
    void laufen(std::stop_token stop);
    void verarbeite(std::string_view bytes);
    void zeile(const std::string& z);
    void geoeffnet();
    void geschlossen();
    void antworten();
    void rauschen();
    void schreibeOhneZeilenende();
    bool sende(const std::string& text);
    void aendere(const std::function<void(SimulatorBeobachtung&)>& aenderung);
    void meldeText(const std::string& text);

    const SimulatorVerhalten verhalten;
    const std::function<void(const std::string&)> melde;
    int master = -1;
    std::string pfad;

    // Touched only by the simulator's thread.
    std::stop_token stopp;
    bool offen = false;
    std::string angefangen;
    std::optional<std::chrono::steady_clock::time_point> antwortFaellig;
    bool geantwortet = false;  // since the port was opened

    std::mutex mu;
    std::condition_variable geaendert;
    SimulatorBeobachtung beobachtung;
    bool verschwindenGewuenscht = false;

    std::jthread faden;
};

}  // namespace quendrel
