#include "verlauf/verlauf.hpp"

#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/pfad.hpp"
#include "base/warteschlange.hpp"
#include "verlauf/speicher.hpp"

namespace quendrel {

namespace {

using steady = std::chrono::steady_clock;

constexpr auto achtTage = std::chrono::hours{24 * 8};
// Readings kept for a store that cannot be written now; beyond this the oldest go.
constexpr std::size_t ablesungenHoechstens = 10'000;

std::string heutigesDatum() {
    const LokaleZeit l = lokal(jetzt());
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", l.jahr, l.monat, l.tag);
    return text;
}

// A free name beside `datei` for a damaged store: verlauf-kaputt-2025-03-11.sqlite, then -2 …
std::filesystem::path beiseiteName(const std::filesystem::path& datei) {
    const std::string stamm = pfadText(datei.stem()) + "-kaputt-" + heutigesDatum();
    const std::string endung = pfadText(datei.extension());
    std::error_code f;
    for (int i = 1;; ++i) {
        const std::string name = stamm + (i > 1 ? "-" + std::to_string(i) : "") + endung;
        const auto ziel = datei.parent_path() / pfadAus(name);
        if (!std::filesystem::exists(ziel, f)) return ziel;
    }
}

// Moves the damaged file and its journal aside; the shared-memory index is only dropped.
std::filesystem::path legeBeiseite(const std::filesystem::path& datei) {
    const auto ziel = beiseiteName(datei);
    std::error_code f;
    std::filesystem::rename(datei, ziel, f);
    auto neben = [](const std::filesystem::path& p, const char* endung) {
        return p.parent_path() / pfadAus(pfadText(p.filename()) + endung);
    };
    std::filesystem::rename(neben(datei, "-wal"), neben(ziel, "-wal"), f);
    std::filesystem::remove(neben(datei, "-shm"), f);
    return ziel;
}

}  // namespace

struct Verlauf::innen {
    explicit innen(VerlaufEinstellungen e)
        : einstellungen(std::move(e)),
          speicher(einstellungen.Datei.empty() ? verlaufDatei() : einstellungen.Datei) {}

    VerlaufEinstellungen einstellungen;

    // Guards everything below; held for each write and read of the file.
    mutable std::mutex mu;
    verlaufSpeicher speicher;
    std::string hinweis;
    bool neuer = false;                     // a newer program's store: never written
    steady::time_point naechsterVersuch{};  // of a store that could not be opened or written
    Verbrauch* verbrauch = nullptr;
    bool freigegeben = false;       // the ledger's older days were written and let go
    std::uint64_t geschrieben = 0;  // the ledger's change count last written
    bool tageGeschrieben = false;
    steady::time_point letzterAbgleich{};
    std::vector<LimitAblesung> offen;  // readings not yet written

    // The worker's queue: a signal that something is to do, or a wait to be answered.
    struct auftrag {
        std::shared_ptr<std::promise<void>> fertig;
    };
    Warteschlange<auftrag> schlange{256};
    std::jthread arbeiter;

    // Opens the store if needed; false when it is not usable now. Under `mu`.
    bool bereit(steady::time_point t) {
        if (speicher.offen()) return true;
        if (neuer || t < naechsterVersuch) return false;
        return behandle(speicher.oeffne(), t) && speicher.offen();
    }

    // What a step's outcome means for the store; true when it went well. Under `mu`.
    bool behandle(speicherStand stand, steady::time_point t) {
        switch (stand) {
            case speicherStand::gut:
                return true;
            case speicherStand::neuer:
                neuer = true;
                break;
            case speicherStand::spaeter:
                naechsterVersuch = t + einstellungen.Wiederholung;
                break;
            case speicherStand::kaputt:
                setzeBeiseite(t);
                break;
        }
        return false;
    }

    void setzeBeiseite(steady::time_point t) {
        speicher.schliesse();
        const auto ziel = legeBeiseite(einstellungenDatei());
        hinweis = "Der Verlauf war beschädigt und wurde als " + pfadText(ziel.filename()) +
                  " beiseitegelegt; ein neuer Verlauf wurde begonnen.";
        // The days are written afresh into the new store; what only the old one knew is in
        // the file set aside.
        tageGeschrieben = false;
        if (behandle(speicher.oeffne(), t)) naechsterVersuch = {};
    }

    std::filesystem::path einstellungenDatei() const {
        return einstellungen.Datei.empty() ? verlaufDatei() : einstellungen.Datei;
    }

    // Writes the ledger's days if they changed and the time has come (or `sofort`).
    void gleicheAb(steady::time_point t, bool sofort) {
        std::lock_guard sperre(mu);
        if (!verbrauch) return;
        const std::uint64_t stand = verbrauch->Aenderungen();
        if (tageGeschrieben && stand == geschrieben) return;
        if (!sofort && tageGeschrieben && t < letzterAbgleich + einstellungen.Abgleichtakt) return;
        if (!bereit(t)) return;
        TagesStand tage = verbrauch->Tagessummen();
        if (tage.Jetzt == nullZeit) return;  // no scan yet
        // Once the older days were let go, a store started afresh holds only the eight days,
        // and the next start has to take in the rest.
        tage.Alles = tage.Alles && !freigegeben;
        if (!behandle(speicher.schreibeTage(tage), t)) return;
        geschrieben = stand;
        tageGeschrieben = true;
        letzterAbgleich = t;
        verbrauch->AlteTageFreigeben();
        freigegeben = true;
    }

    void schreibeAblesungen(steady::time_point t) {
        std::lock_guard sperre(mu);
        if (offen.empty() || !bereit(t)) return;
        if (behandle(speicher.schreibeAblesungen(offen), t)) offen.clear();
    }

    void arbeite(bool sofort) {
        const auto t = steady::now();
        schreibeAblesungen(t);
        gleicheAb(t, sofort);
    }

    void schleife(std::stop_token) {
        for (;;) {
            auftrag a;
            const Entnahme e = schlange.warten(a, warteZeit());
            arbeite(e == Entnahme::Geschlossen || (e == Entnahme::Wert && a.fertig));
            if (a.fertig) a.fertig->set_value();
            if (e == Entnahme::Geschlossen) return;
        }
    }

    // Until the next day write may be due or a failed write is to be tried again.
    std::chrono::milliseconds warteZeit() {
        std::lock_guard sperre(mu);
        return std::min(einstellungen.Abgleichtakt, einstellungen.Wiederholung);
    }
};

Verlauf::Verlauf(VerlaufEinstellungen einstellungen)
    : z_(std::make_unique<innen>(std::move(einstellungen))) {
    {
        std::lock_guard sperre(z_->mu);
        z_->bereit(steady::now());
    }
    if (z_->einstellungen.Arbeiter)
        z_->arbeiter = std::jthread([this](std::stop_token s) { z_->schleife(s); });
}

Verlauf::~Verlauf() {
    z_->schlange.schliessen();
    if (z_->arbeiter.joinable())
        z_->arbeiter.join();
    else
        z_->arbeite(true);
}

Zeitpunkt Verlauf::Rueckblick(Zeitpunkt jetzt) {
    std::lock_guard sperre(z_->mu);
    const Zeitpunkt fenster = jetzt - achtTage;
    // Without a store there is nothing to fill: the ledger's own eight days.
    if (!z_->bereit(steady::now())) return fenster;
    if (z_->speicher.merkwert("alles").value_or(0) != 1) return nullZeit;
    const auto abgleich = z_->speicher.merkwert("abgleich");
    if (!abgleich) return nullZeit;
    return std::min(fenster, lokaleMitternacht(Zeitpunkt(Dauer(*abgleich))));
}

void Verlauf::Abgleichen(Verbrauch& verbrauch) {
    {
        std::lock_guard sperre(z_->mu);
        z_->verbrauch = &verbrauch;
    }
    if (z_->einstellungen.Arbeiter)
        z_->schlange.anbieten({});
    else
        z_->arbeite(true);
}

void Verlauf::SpeichereAblesungen(std::vector<LimitAblesung> ablesungen) {
    {
        std::lock_guard sperre(z_->mu);
        for (auto& a : ablesungen)
            // A percentage without a number form would fail every later write with it.
            if (std::isfinite(a.Prozent)) z_->offen.push_back(std::move(a));
        if (z_->offen.size() > ablesungenHoechstens)
            z_->offen.erase(z_->offen.begin(),
                            z_->offen.end() - static_cast<std::ptrdiff_t>(ablesungenHoechstens));
    }
    if (z_->einstellungen.Arbeiter)
        z_->schlange.anbieten({});
    else
        z_->arbeite(true);
}

std::vector<LimitAblesung> Verlauf::Ablesungen(Zeitpunkt von, Zeitpunkt bis) {
    std::lock_guard sperre(z_->mu);
    if (!z_->bereit(steady::now())) return {};
    return z_->speicher.ablesungen(von, bis).value_or(std::vector<LimitAblesung>{});
}

std::vector<TagesZeile> Verlauf::Tage(const std::string& vonTag, const std::string& bisTag) {
    std::lock_guard sperre(z_->mu);
    if (!z_->bereit(steady::now())) return {};
    return z_->speicher.tage(vonTag, bisTag).value_or(std::vector<TagesZeile>{});
}

std::string Verlauf::Hinweis() const {
    std::lock_guard sperre(z_->mu);
    return z_->hinweis;
}

void Verlauf::Warten() {
    if (!z_->einstellungen.Arbeiter) {
        z_->arbeite(true);
        return;
    }
    auto fertig = std::make_shared<std::promise<void>>();
    auto zukunft = fertig->get_future();
    if (z_->schlange.anbieten({fertig})) zukunft.wait();
}

}  // namespace quendrel
