// The connection to the desk display: finds it among the USB serial ports, greets it, sends
// it one summary line per loop turn and notices when it is gone. Verbinden and Senden belong
// to the update loop; Status may be called from any thread. Failures only show in Status.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/zeit.hpp"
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

// The candidate ports in trial order: USB ports with Espressif's vendor id 303A first, then
// those of the bridge makers 1A86, 10C4 and 0403 unless named "/dev/tty.*"; enumeration order
// within each group. Empty when the enumeration fails.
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

    // Tries each candidate in turn (about 4 s for each silent one). True when connected.
    bool Verbinden();
    // Sends one data line and empties the device's lines. False when not connected or when
    // the device is lost by this call.
    bool Senden(Zusammenfassung z);
    DisplayStatus Status();

private:
    void trennen();  // with mu held

    SeriellZugang& zugang;
    Uhr& uhr;
    const Dauer schreibFrist;

    std::mutex mu;
    std::unique_ptr<laufenderAnschluss> port;
    std::string name;
    std::string firmware;
    bool verbunden = false;
    std::shared_ptr<Zeilen> zeilen;
};

}  // namespace quendrel
