#include "app/fenster/fenster_lauf.hpp"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "app/fenster/seitenbruecke.hpp"
#include "base/arbeitsspeicher.hpp"

namespace quendrel {

// The program's handle on the window: every operation goes to the window's thread, and does
// nothing once the window is gone.
class FensterLauf::Steuerung final : public FensterSteuerung {
public:
    Steuerung(Zusteller zusteller, FensterLauf& lauf)
        : zusteller_(std::move(zusteller)), lauf_(&lauf) {}

    void Ausblenden() override {
        zusteller_([l = lauf_] { l->blendeAus(); });
    }
    void Zeigen() override {
        zusteller_([l = lauf_] { l->zeige(); });
    }
    void Wiederherstellen() override {
        zusteller_([l = lauf_] { l->wiederherstellen(); });
    }
    void AufUiFaden(std::function<void()> arbeit) override { zusteller_(std::move(arbeit)); }
    void Beenden() override {
        zusteller_([l = lauf_] { l->beenden(); });
    }

private:
    Zusteller zusteller_;
    FensterLauf* lauf_;  // only touched by work the Zusteller runs while the window exists
};

namespace {

constexpr std::chrono::milliseconds speicherNachFreigabe{2000};

// The program may hold a control until the process ends, even past the end of a run, so
// controls are never destroyed.
FensterSteuerung& behalte(std::unique_ptr<FensterSteuerung> steuerung) {
    static auto* mu = new std::mutex();
    static auto* alle = new std::vector<std::unique_ptr<FensterSteuerung>>();
    std::lock_guard lock(*mu);
    alle->push_back(std::move(steuerung));
    return *alle->back();
}

}  // namespace

void FensterLauf::gibSpeicherZurueck() {
    gibArbeitsspeicherZurueck();
}

FensterLauf::FensterLauf(const FensterEinstellungen& einstellungen)
    : einstellungen_(einstellungen) {}

void FensterLauf::starte(std::function<void()> arbeit) {
    if (!arbeit) return;
    // The program's callbacks run on threads of their own; what they throw ends there.
    auto sicher = [arbeit = std::move(arbeit)] {
        try {
            arbeit();
        } catch (...) {
        }
    };
    try {
        neuerFaden(std::move(sicher));
    } catch (...) {
        // No thread to be had: the callback is skipped rather than run on the window's thread.
    }
}

void FensterLauf::Gestartet() {
    if (einstellungen_.versteckt) {
        planeFreigabe();  // what starting used goes back, as after any hiding
    } else {
        gezeigt_ = true;
        if (!legeAnsichtAn()) return;  // the run ends without the program's start
    }
    if (!einstellungen_.beimStart) return;
    FensterSteuerung& steuerung = behalte(std::make_unique<Steuerung>(zusteller(), *this));
    starte([start = einstellungen_.beimStart, &steuerung] { start(steuerung); });
}

// A hidden window holds no web view for long: its page's processes would take more memory
// than all the rest of the program, and run its timers all day for nobody. Shown again, the
// window comes at once in its own colour, as while any page loads, and the new view's page
// draws into it with the state of its first call; only the very first showing waits for the
// page, so that a program that cannot show its page shows no empty window either.
void FensterLauf::zeige() {
    ++freigabe_;  // a planned release is void
    gezeigt_ = true;
    if (!ansicht_ && !legeAnsichtAn()) return;
    if (!geladen_) return;  // shows once its first load has ended
    zeigenNachLadung_ = false;
    zeigen();
    ansichtSichtbar(!minimiert_);
}

void FensterLauf::blendeAus() {
    gezeigt_ = false;
    zeigenNachLadung_ = false;
    ausblenden();
    if (!ansicht_) return;
    ansichtSichtbar(false);
    planeFreigabe();
}

// Hidden for the while, the window gives back its view, or, without one, the memory that
// getting here used.
void FensterLauf::planeFreigabe() {
    spaeter(einstellungen_.ansichtFreigabe, [this, freigabe = ++freigabe_] {
        if (freigabe != freigabe_ || gezeigt_) return;
        if (ansicht_) {
            gibFrei();
        } else {
            gibSpeicherZurueck();
        }
    });
}

bool FensterLauf::legeAnsichtAn() {
    ansicht_ = true;
    zeigenNachLadung_ = true;
    neuLadenErlaubt_ = false;
    if (baueAnsicht()) return true;
    ansicht_ = false;
    zeigenNachLadung_ = false;
    return false;
}

// What the old view had under way dies with it: answers to its page and planned recoveries.
void FensterLauf::gibFrei() {
    ansicht_ = false;
    ++ladung_;
    ausfall_.reset();
    versuche_ = 0;
    ++erholung_;
    geplant_ = false;
    neuLadenErlaubt_ = false;
    gibAnsichtFrei();
    // Once the view's own ending is over, what it used goes back to the system too; unless the
    // window is shown again by then, and needs it.
    spaeter(speicherNachFreigabe, [this, freigabe = freigabe_] {
        if (freigabe == freigabe_ && !ansicht_) gibSpeicherZurueck();
    });
}

void FensterLauf::Geschlossen() {
    blendeAus();
}

void FensterLauf::Minimiert(bool minimiert) {
    if (std::exchange(minimiert_, minimiert) == minimiert) return;
    if (ansicht_) ansichtSichtbar(gezeigt_ && !zeigenNachLadung_ && !minimiert_);
}

void FensterLauf::ZweiterStart(bool beenden) {
    if (beenden) {
        Beenden();
        return;
    }
    starte(einstellungen_.zweiterStart);
    // Whoever launches the program again wants to see it: a failed page is not left to its
    // waits, nor given up.
    zusteller()([this] {
        if (!ausfall_) return;
        versuche_ = 0;
        erhole();
    });
}

void FensterLauf::Beenden() {
    zusteller()([this] { beenden(); });
}

void FensterLauf::LadungBeginnt() {
    ++ladung_;
}

void FensterLauf::Geladen() {
    neuLadenErlaubt_ = true;
    ausfall_.reset();
    versuche_ = 0;
    ++erholung_;  // a planned recovery is no longer needed
    geplant_ = false;
    geladen_ = true;
    if (!std::exchange(zeigenNachLadung_, false)) return;
    zeigen();
    ansichtSichtbar(!minimiert_);
}

void FensterLauf::SeiteAusgefallen() {
    ausgefallen(Ausfall::seite);
}

void FensterLauf::AnsichtAusgefallen() {
    ausgefallen(Ausfall::ansicht);
}

// A page that worked is brought back at once. One that fails again before a load has finished,
// or before it ever loaded, is tried again after a growing wait, so a view that fails while
// starting neither leaves the program without a page nor is restarted at full speed.
void FensterLauf::ausgefallen(Ausfall ausfall) {
    if (!ansicht_) return;
    // While a recovery waits, a new view mends a failed page too.
    ausfall_ = geplant_ ? std::max(*ausfall_, ausfall) : ausfall;
    if (std::exchange(neuLadenErlaubt_, false)) {
        erhole();
        return;
    }
    if (geplant_) return;
    const auto warte = neuLadenWartezeit(versuche_);
    if (!warte) return;
    ++versuche_;
    geplant_ = true;
    spaeter(*warte, [this, erholung = erholung_] {
        if (erholung == erholung_) erhole();
    });
}

void FensterLauf::erhole() {
    if (!ansicht_) return;  // the next showing makes a new one
    ++erholung_;
    geplant_ = false;
    if (ausfall_ == Ausfall::ansicht) {
        erneuereAnsicht();
    } else {
        ladeNeu();
    }
}

void FensterLauf::spaeter(std::chrono::milliseconds warte, std::function<void()> arbeit) {
    auto warten = [zustellen = zusteller(), warte, arbeit = std::move(arbeit)]() mutable {
        std::this_thread::sleep_for(warte);
        zustellen(std::move(arbeit));
    };
    try {
        neuerFaden(std::move(warten));
    } catch (...) {
        // No thread to be had: the recovery is skipped, and the next failure or launch tries.
    }
}

std::optional<std::chrono::milliseconds> neuLadenWartezeit(int versuch) {
    constexpr int versuche = 8;
    if (versuch < 0 || versuch >= versuche) return std::nullopt;
    return std::min(std::chrono::milliseconds(250 << versuch), std::chrono::milliseconds(30000));
}

// The answer may come on any thread; it reaches the page only if that page is still the one
// that asked (call ids start again with every document).
Antwort FensterLauf::antwortFuer(std::uint64_t id) {
    return [zustellen = zusteller(), this, ladung = ladung_, id](Ergebnis ergebnis) {
        zustellen([this, ladung, id, ergebnis = std::move(ergebnis)] {
            if (ladung_ == ladung) fuehreSkriptAus(antwortSkript(id, ergebnis));
        });
    };
}

void FensterLauf::rufeAuf(SeitenAufruf aufruf) {
    Antwort fertig = antwortFuer(aufruf.id);
    Bruecke* bruecke = einstellungen_.bruecke;
    if (!bruecke) {
        fertig({false, "Das Programm nimmt keine Aufrufe an"});
        return;
    }
    // We are inside a callback of the web view: nothing may unwind through it.
    try {
        bruecke->Aufrufen(std::move(aufruf.name), std::move(aufruf.argumenteJson), fertig);
    } catch (const std::exception& fehler) {
        fertig({false, fehler.what()});
    } catch (...) {
        fertig({false, "Aufruf gescheitert"});
    }
}

void FensterLauf::Nachricht(std::string_view text) {
    auto nachricht = leseSeitenNachricht(text);
    if (!nachricht) return;
    std::visit(
        [this](auto&& n) {
            using Art = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<Art, SeitenAufruf>) {
                rufeAuf(std::move(n));
            } else if constexpr (std::is_same_v<Art, GroessenWunsch>) {
                SetzeGroesse(n.breite, n.hoehe);
            } else {
                ziehen();
            }
        },
        *nachricht);
}

void FensterLauf::SetzeGroesse(double breite, double hoehe) {
    const double faktor = skalierung();
    if (const auto masse = fensterMasse(breite * faktor, hoehe * faktor, arbeitsflaeche())) {
        setzeMasse(*masse);
    }
}

}  // namespace quendrel
