#include "display/display.hpp"

#include <cctype>
#include <thread>

#include "display/handschlag.hpp"
#include "display/protokoll.hpp"

namespace quendrel {

// An opened port with its reader task. Closing the port is what ends the task, so the
// port is always closed before the task is joined.
class laufenderAnschluss {
public:
    explicit laufenderAnschluss(std::shared_ptr<SeriellerAnschluss> anschluss)
        : anschluss(std::move(anschluss)), zeilen(std::make_shared<Zeilen>(zeilenKapazitaet)) {
        leserTask = std::thread([a = this->anschluss, z = zeilen] { leseZeilen(*a, *z); });
    }
    ~laufenderAnschluss() { schliessen(); }

    void schliessen() {
        anschluss->Schliessen();
        if (leserTask.joinable()) leserTask.join();
    }

    const std::shared_ptr<SeriellerAnschluss> anschluss;
    const std::shared_ptr<Zeilen> zeilen;

private:
    std::thread leserTask;
};

std::vector<std::string> sucheAnschluesse(SeriellZugang& zugang) {
    const auto ports = zugang.Aufzaehlen();
    if (!ports) return {};
    std::vector<std::string> espressif, bruecken;
    for (const auto& p : *ports) {
        if (!p.usb) continue;
        std::string id = p.herstellerId;
        for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (id == "303A") {
            espressif.push_back(p.name);
        } else if (id == "1A86" || id == "10C4" || id == "0403") {
            if (!p.name.starts_with("/dev/tty.")) bruecken.push_back(p.name);
        }
    }
    espressif.insert(espressif.end(), bruecken.begin(), bruecken.end());
    return espressif;
}

Display::Display(SeriellZugang& zugang) : Display(zugang, echteUhr(), std::chrono::seconds(1)) {}

Display::Display(SeriellZugang& zugang, Uhr& uhr, Dauer schreibFrist)
    : zugang(zugang), uhr(uhr), schreibFrist(schreibFrist) {}

Display::~Display() {
    std::lock_guard lock(mu);
    trennen();
}

bool Display::Verbinden() {
    {
        std::lock_guard lock(mu);
        if (verbunden) return true;
    }
    for (const auto& kandidat : sucheAnschluesse(zugang)) {
        auto anschluss = zugang.Oeffnen(kandidat, displayBaud);
        if (!anschluss) continue;
        anschluss->SetzeLeseFrist(leseFrist);  // without it the reader just waits longer
        auto laufend = std::make_unique<laufenderAnschluss>(anschluss);
        const auto fw = handschlag(
            *laufend->zeilen, [&] { anschluss->Schreiben(halloZeile, schreibFrist); }, uhr);
        if (!fw) continue;  // the destructor closes the port and ends its reader
        std::lock_guard lock(mu);
        zeilen = laufend->zeilen;
        port = std::move(laufend);
        name = kandidat;
        firmware = *fw;
        verbunden = true;
        return true;
    }
    return false;
}

bool Display::Senden(Zusammenfassung z) {
    std::lock_guard lock(mu);
    if (!verbunden) return false;
    const std::string zeile = datenZeile(z);
    const auto geschrieben = port->anschluss->Schreiben(zeile, schreibFrist);
    // A line that did not go out whole in time counts as lost, like one that failed.
    if (geschrieben.fehler || geschrieben.anzahl != zeile.size() || !verwirfZeilen(*zeilen)) {
        trennen();
        return false;
    }
    return true;
}

DisplayStatus Display::Status() {
    std::lock_guard lock(mu);
    return {verbunden, name, firmware};
}

void Display::trennen() {
    port.reset();
    name.clear();
    firmware.clear();
    verbunden = false;
}

}  // namespace quendrel
