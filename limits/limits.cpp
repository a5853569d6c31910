#include "limits/limits.hpp"

#include <algorithm>
#include <tuple>

#include "limits/claude.hpp"
#include "limits/prozess.hpp"

namespace quendrel {

namespace {

using namespace std::chrono;

// The working folder of one refresh; removed with its contents when the refresh ends.
// Empty when it could not be made: the runs then use our own working folder.
class tempOrdner {
public:
    tempOrdner() : pfad(neuerTempOrdner("quendrel-")) {}
    ~tempOrdner() {
        if (!pfad.empty()) entferneOrdner(pfad);
    }
    tempOrdner(const tempOrdner&) = delete;
    tempOrdner& operator=(const tempOrdner&) = delete;

    const std::string pfad;
};

}  // namespace

Limits::Limits(LimitsEinstellungen e) : einstellungen(std::move(e)) {
    programm = einstellungen.Finden();
    if (einstellungen.Arbeiter) arbeiter = std::jthread([this](std::stop_token h) { arbeiten(h); });
}

Limits::~Limits() {
    beenden();
}

void Limits::beenden() {
    std::jthread anmeldung;  // requested to stop and joined when this ends, outside the lock
    {
        std::lock_guard lock(mu);
        beendet = true;
        anmeldung = std::move(anmeldeAufgabe);
    }
    arbeiter.request_stop();
    weckruf.schliessen();
    if (arbeiter.joinable()) arbeiter.join();
}

void Limits::arbeiten(std::stop_token halt) {
    while (!halt.stop_requested()) {
        abfragen(halt);
        Signal signal;
        if (weckruf.warten(signal, einstellungen.Pause) == Entnahme::Geschlossen) return;
    }
}

std::string Limits::programmFinden() {
    std::lock_guard lock(mu);
    if (beendet) return {};
    // Discovery under the lock: rare (only while no tool is known) and keeps two
    // discoveries from racing.
    if (programm.empty()) programm = einstellungen.Finden();
    return programm;
}

// True when the tool says nobody is logged in: then there is nothing to ask about usage.
bool Limits::statusAbfragen(const std::string& pfad, const std::string& ordner,
                            std::stop_token halt) {
    const anmeldeAntwort antwort =
        anmeldeStatus(pfad, ordner, einstellungen.StatusFrist, std::move(halt));
    std::lock_guard lock(mu);
    if (antwort.stand == 0 || antwort.stand == 1) {
        angemeldet = antwort.stand;
        abo = antwort.abo;
    }
    if (antwort.stand == 0) werte.reset();
    return antwort.stand == 0;
}

void Limits::abfragen(std::stop_token halt) noexcept {
    try {
        abfragenOderWerfen(std::move(halt));
    } catch (...) {
        // Out of memory, or a failure of the system, while asking: the refresh counts as one
        // that found nothing, its tool runs are killed and its folder is gone (both undone on
        // the way out), and the worker tries again at its next turn.
    }
}

void Limits::abfragenOderWerfen(std::stop_token halt) {
    const std::string pfad = programmFinden();
    if (pfad.empty() || halt.stop_requested()) return;
    const tempOrdner ordner;
    if (statusAbfragen(pfad, ordner.pfad, halt)) return;

    auto neu =
        nutzungAbfragen(pfad, ordner.pfad, einstellungen.NutzungFrist, einstellungen.Wanduhr, halt);
    // No readings keep the previous ones until `Werte` finds them too old.
    if (!neu || neu->empty()) return;
    const Zeitpunkt gelesen = einstellungen.Wanduhr();
    GelesenMeldung melden;
    {
        std::lock_guard lock(mu);
        werte = neu;
        zeit = einstellungen.Uhr();
        melden = gelesen_;
    }
    if (melden) melden(gelesen, *neu);
}

std::optional<LimitWerte> Limits::Werte() {
    LimitWerte ergebnis;
    for (const Grenze& g : Grenzen()) {
        // The summary and the display line carry the two limits they always have.
        if (g.Schluessel == "h5") ergebnis.H5 = LimitWert{g.P, *g.RestMin};
        if (g.Schluessel == "d7") ergebnis.D7 = LimitWert{g.P, *g.RestMin};
    }
    if (!ergebnis.H5 && !ergebnis.D7) return std::nullopt;
    return ergebnis;
}

std::vector<Grenze> Limits::Grenzen() {
    std::vector<Grenze> alle;
    {
        std::lock_guard lock(mu);
        if (!werte || einstellungen.Uhr() - zeit > einstellungen.Hoechstalter) return alle;
        const Zeitpunkt jetzt = einstellungen.Wanduhr();
        for (const auto& [schluessel, roh] : *werte) {
            Grenze g{schluessel, roh.art, roh.name, roh.p, std::nullopt, roh.reset};
            if (roh.art != LimitArt::Extra) {
                if (roh.reset < jetzt) continue;
                g.RestMin = duration_cast<minutes>(roh.reset - jetzt).count();
            }
            alle.push_back(std::move(g));
        }
    }
    std::stable_sort(alle.begin(), alle.end(), [](const Grenze& a, const Grenze& b) {
        return std::tie(a.Art, a.Name) < std::tie(b.Art, b.Name);
    });
    // Without either of the two main limits the readings are none, as `Werte` gives none.
    const bool haupt = std::any_of(alle.begin(), alle.end(), [](const Grenze& g) {
        return g.Art == LimitArt::Sitzung || g.Art == LimitArt::Woche;
    });
    if (!haupt) alle.clear();
    return alle;
}

AnmeldeStand Limits::Anmeldung() {
    std::lock_guard lock(mu);
    return AnmeldeStand{angemeldet, abo, anmeldung};
}

std::string Limits::Programm() {
    std::lock_guard lock(mu);
    return programm;
}

void Limits::SetzeGelesen(GelesenMeldung gelesen) {
    std::lock_guard lock(mu);
    gelesen_ = std::move(gelesen);
}

void Limits::Anmelden() {
    std::jthread frueher;  // an earlier, ended login task; joined once the lock is released
    std::lock_guard lock(mu);
    if (programm.empty() || anmeldung || beendet) return;
    frueher = std::move(anmeldeAufgabe);
    try {
        anmeldeAufgabe =
            std::jthread([this, pfad = programm](std::stop_token halt) { anmelden(pfad, halt); });
        anmeldung = true;
    } catch (...) {
        // No thread to be had: no login starts, and the page may ask again.
    }
}

void Limits::anmelden(const std::string& pfad, std::stop_token halt) noexcept {
    // However the run ends, even by a failure of its own, the state is asked again at once.
    try {
        anmeldungLaufen(pfad, einstellungen.AnmeldeFrist, std::move(halt));
    } catch (...) {
    }
    {
        std::lock_guard lock(mu);
        anmeldung = false;
    }
    weckruf.anbieten(Signal{});
}

Limits& NeueLimits() {
    // Never released: the refresh worker runs until the process ends.
    static Limits* const limits = new Limits();
    return *limits;
}

}  // namespace quendrel
