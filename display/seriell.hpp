// Serial-port access behind a small interface, so that the display connection runs the same
// over the real backend, over a pseudo-terminal and over a fixed port list. Failures never
// throw: an enumeration that fails yields none, an open that fails yields no port.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/zeit.hpp"

namespace quendrel {

// One port as the enumeration reports it.
struct AnschlussAngaben {
    std::string name;
    bool usb = false;
    std::string herstellerId;  // USB vendor id as hexadecimal text; empty when unknown
};

struct LeseErgebnis {
    std::size_t anzahl = 0;
    bool fehler = false;
};

struct SchreibErgebnis {
    std::size_t anzahl = 0;
    bool fehler = false;
};

// An open port. One thread may read while another writes or closes; every operation fails
// once the port is closed.
class SeriellerAnschluss {
public:
    virtual ~SeriellerAnschluss() = default;

    // From now on a read that sees nothing for `frist` returns zero bytes and no error.
    // Until then a read waits for its first byte however long that takes.
    virtual bool SetzeLeseFrist(Dauer frist) = 0;

    // Returns as soon as at least one byte is there, or after the read time-out with none.
    // An error means the port is closed or the device is gone.
    virtual LeseErgebnis Lesen(std::span<char> puffer) = 0;

    // Writes all of `daten` unless an error comes or `frist` passes first; the count says
    // how much went out.
    virtual SchreibErgebnis Schreiben(std::string_view daten, Dauer frist) = 0;

    // Drops what was written and has not gone out yet. A USB port's close otherwise waits
    // for it, up to half a minute when the device has stopped taking bytes. A port that
    // keeps no output of its own has nothing to drop.
    virtual void VerwirfAusgabe() {}

    // Releases the port at once; a read in progress returns with an error. Idempotent.
    virtual void Schliessen() = 0;
};

class SeriellZugang {
public:
    virtual ~SeriellZugang() = default;

    // The serial ports in the platform's order, or none when the enumeration fails.
    virtual std::optional<std::vector<AnschlussAngaben>> Aufzaehlen() = 0;

    // Opens a port with the display's line settings (8N1, no flow control, DTR and RTS
    // asserted, every byte unchanged) and exclusive access. None when the port is busy,
    // absent or cannot be configured.
    virtual std::shared_ptr<SeriellerAnschluss> Oeffnen(const std::string& name, int baud) = 0;
};

// The real serial access: the platform's listing (libserialport, or SetupAPI on Windows) and
// the platform backend for the ports. One per process; any thread may use it.
SeriellZugang& echterSeriellZugang();

}  // namespace quendrel
