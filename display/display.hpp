// The connection to the desk display: finds it among the USB serial ports, greets it, sends
// it one summary line per loop turn and notices when it is gone. Verbinden and Senden belong
// to the update loop; Status may be called from any thread. Failures only show in Status.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/zeit.hpp"
#include "display/schonung.hpp"
#include "display/seriell.hpp"
#include "display/uhr.hpp"
#include "display/zeilen.hpp"
#include "ledger/zusammenfassung.hpp"

namespace quendrel {

struct DisplayStatus {
    bool verbunden = false;
    std::string name;
    std::string firmware;
};

// A port worth greeting. A bridge port belongs to a maker of USB-serial bridge chips, whose
// chips serve many boards besides the display.
struct Kandidat {
    std::string name;
    bool bruecke = false;
};

// The candidate ports in trial order: USB ports with Espressif's vendor id 303A first, then
// those of the bridge makers 1A86, 10C4 and 0403 unless named "/dev/tty.*"; enumeration order
// within each group. None when the enumeration fails.
std::optional<std::vector<Kandidat>> sucheKandidaten(SeriellZugang& zugang);
// Their names alone; empty when the enumeration fails.
std::vector<std::string> sucheAnschluesse(SeriellZugang& zugang);

class laufenderAnschluss;

class Display {
public:
    explicit Display(SeriellZugang& zugang);
    // `schreibFrist` bounds every write: a data line not out by then counts as a loss.
    Display(SeriellZugang& zugang, Uhr& uhr, Dauer schreibFrist);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Tries each candidate in turn (about 4 s for each silent one), except bridge ports that
    // rest after a failed greeting. True when connected.
    bool Verbinden();
    // Sends one data line and empties the device's lines. False when not connected or when
    // the device is lost by this call; a lost port is closed after the lock is released.
    bool Senden(Zusammenfassung z);
    // Never waits for a port to close.
    DisplayStatus Status();

private:
    std::unique_ptr<laufenderAnschluss> oeffne(const std::string& name);
    std::optional<std::string> gruesse(laufenderAnschluss& laufend);
    // With mu_ held; hands back the port, for the caller to close once mu_ is released.
    [[nodiscard]] std::unique_ptr<laufenderAnschluss> trennen();

    SeriellZugang& zugang_;
    Uhr& uhr_;
    const Dauer schreibFrist_;
    Schonung schonung_;  // only Verbinden uses it

    std::mutex mu_;
    std::unique_ptr<laufenderAnschluss> port_;
    std::string name_;
    std::string firmware_;
    bool verbunden_ = false;
    std::shared_ptr<Zeilen> zeilen_;
};

}  // namespace quendrel
