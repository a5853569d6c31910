#include "display/display.hpp"

#include <algorithm>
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
        leserTask_ = std::thread([a = this->anschluss, z = zeilen] { leseZeilen(*a, *z); });
    }
    // Output that did not go out is of no use any more, and a close would wait for it.
    ~laufenderAnschluss() {
        anschluss->VerwirfAusgabe();
        anschluss->Schliessen();
        if (leserTask_.joinable()) leserTask_.join();
    }

    const std::shared_ptr<SeriellerAnschluss> anschluss;
    const std::shared_ptr<Zeilen> zeilen;

private:
    std::thread leserTask_;
};

std::optional<std::vector<Kandidat>> sucheKandidaten(SeriellZugang& zugang) {
    const auto ports = zugang.Aufzaehlen();
    if (!ports) return std::nullopt;
    std::vector<Kandidat> espressif, bruecken;
    for (const auto& p : *ports) {
        if (!p.usb) continue;
        std::string id = p.herstellerId;
        for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (id == "303A") {
            espressif.push_back({p.name, false});
        } else if (id == "1A86" || id == "10C4" || id == "0403") {
            if (!p.name.starts_with("/dev/tty.")) bruecken.push_back({p.name, true});
        }
    }
    espressif.insert(espressif.end(), bruecken.begin(), bruecken.end());
    return espressif;
}

std::vector<std::string> sucheAnschluesse(SeriellZugang& zugang) {
    std::vector<std::string> namen;
    for (auto& k : sucheKandidaten(zugang).value_or(std::vector<Kandidat>{}))
        namen.push_back(std::move(k.name));
    return namen;
}

Display::Display(SeriellZugang& zugang) : Display(zugang, echteUhr(), std::chrono::seconds(1)) {}

Display::Display(SeriellZugang& zugang, Uhr& uhr, Dauer schreibFrist)
    : zugang_(zugang), uhr_(uhr), schreibFrist_(schreibFrist) {}

Display::~Display() {
    std::unique_ptr<laufenderAnschluss> verloren;
    std::lock_guard lock(mu_);
    verloren = trennen();
}

bool Display::Verbinden() {
    {
        std::lock_guard lock(mu_);
        if (verbunden_) return true;
    }
    const auto kandidaten = sucheKandidaten(zugang_);
    if (!kandidaten) return false;  // a failed listing says nothing about which ports left
    std::vector<std::string> bruecken;
    for (const auto& k : *kandidaten)
        if (k.bruecke) bruecken.push_back(k.name);
    schonung_.behalteNur(bruecken);

    for (const auto& k : *kandidaten) {
        if (k.bruecke && schonung_.ruht(k.name, uhr_.Jetzt())) continue;
        auto laufend = oeffne(k.name);
        if (!laufend) continue;
        const auto fw = gruesse(*laufend);
        if (!fw) {
            if (k.bruecke) schonung_.fehlgeschlagen(k.name, uhr_.Jetzt());
            continue;  // the destructor closes the port and ends its reader
        }
        if (k.bruecke) schonung_.gelungen(k.name);
        std::lock_guard lock(mu_);
        zeilen_ = laufend->zeilen;
        port_ = std::move(laufend);
        name_ = k.name;
        firmware_ = *fw;
        verbunden_ = true;
        return true;
    }
    return false;
}

std::unique_ptr<laufenderAnschluss> Display::oeffne(const std::string& name) {
    auto anschluss = zugang_.Oeffnen(name, displayBaud);
    if (!anschluss) return nullptr;
    anschluss->SetzeLeseFrist(leseFrist);  // without it the reader just waits longer
    return std::make_unique<laufenderAnschluss>(std::move(anschluss));
}

std::optional<std::string> Display::gruesse(laufenderAnschluss& laufend) {
    return handschlag(
        *laufend.zeilen,
        [&](Dauer hoechstens) {
            laufend.anschluss->Schreiben(halloZeile, std::min(schreibFrist_, hoechstens));
        },
        uhr_);
}

bool Display::Senden(Zusammenfassung z) {
    // Declared before the lock, so a lost port is closed after the lock is released: the
    // close may wait, and Status must not wait with it.
    std::unique_ptr<laufenderAnschluss> verloren;
    std::lock_guard lock(mu_);
    if (!verbunden_) return false;
    const std::string zeile = datenZeile(z);
    const auto geschrieben = port_->anschluss->Schreiben(zeile, schreibFrist_);
    // A line that did not go out whole in time counts as lost, like one that failed.
    if (geschrieben.fehler || geschrieben.anzahl != zeile.size() || !verwirfZeilen(*zeilen_)) {
        verloren = trennen();
        return false;
    }
    return true;
}

DisplayStatus Display::Status() {
    std::lock_guard lock(mu_);
    return {verbunden_, name_, firmware_};
}

std::unique_ptr<laufenderAnschluss> Display::trennen() {
    name_.clear();
    firmware_.clear();
    verbunden_ = false;
    return std::move(port_);
}

}  // namespace quendrel
