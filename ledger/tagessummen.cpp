// The ledger's entries added up per local day, model id and project, for the history store.
#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "ledger/verbrauch_intern.hpp"

namespace quendrel {

namespace {

constexpr auto achtTage = std::chrono::hours{24 * 8};

// Local days met so far, each as [midnight, next midnight), kept sorted, so that the C time
// functions run once per day and not once per entry.
class tageskalender {
public:
    Zeitpunkt mitternachtVon(Zeitpunkt t) {
        auto it = std::upper_bound(tage_.begin(), tage_.end(), t,
                                   [](Zeitpunkt w, const tag& d) { return w < d.anfang; });
        if (it != tage_.begin() && t < std::prev(it)->ende) return std::prev(it)->anfang;
        const Zeitpunkt m = lokaleMitternacht(t);
        const tag neu{m, plusKalendertage(m, 1)};
        tage_.insert(std::upper_bound(tage_.begin(), tage_.end(), m,
                                      [](Zeitpunkt w, const tag& d) { return w < d.anfang; }),
                     neu);
        return m;
    }

private:
    struct tag {
        Zeitpunkt anfang, ende;
    };
    std::vector<tag> tage_;
};

std::string datumText(Zeitpunkt mitternacht) {
    const LokaleZeit l = lokal(mitternacht);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", l.jahr, l.monat, l.tag);
    return text;
}

// The first local midnight at or after `t`.
Zeitpunkt ersteMitternachtAb(Zeitpunkt t) {
    const Zeitpunkt m = lokaleMitternacht(t);
    return m < t ? plusKalendertage(m, 1) : m;
}

// Counts wrap instead of overflowing, as the summary's do: they come from files anyone writes.
void addiere(std::int64_t& ziel, std::int64_t wert) {
    ziel = static_cast<std::int64_t>(static_cast<std::uint64_t>(ziel) +
                                     static_cast<std::uint64_t>(wert));
}

struct zaehler {
    std::int64_t ein = 0, aus = 0, cs = 0, cl = 0, antworten = 0;
};

using tagesSchluessel = std::tuple<Zeitpunkt, std::uint32_t, std::uint32_t>;

std::map<tagesSchluessel, zaehler> zaehleTage(const Verbrauch::innen& z, Zeitpunkt ab) {
    tageskalender kalender;
    std::map<tagesSchluessel, zaehler> tage;
    for (const gespeichert& e : z.eintraege) {
        if (e.zeit < ab) continue;
        zaehler& c = tage[{kalender.mitternachtVon(e.zeit), e.modell, e.projekt}];
        addiere(c.ein, e.ein);
        addiere(c.aus, e.aus);
        addiere(c.cs, e.cs);
        addiere(c.cl, e.cl);
        ++c.antworten;
    }
    return tage;
}

}  // namespace

TagesStand Verbrauch::Tagessummen() const {
    std::lock_guard sperre(z_->mu);
    const innen& z = *z_;
    TagesStand stand;
    stand.Jetzt = z.letzterScan;
    if (z.vollAb == Zeitpunkt::max()) return stand;
    stand.Alles = z.alles;
    const Zeitpunkt fensterAb = ersteMitternachtAb(z.letzterScan - achtTage);
    stand.FensterAb = datumText(fensterAb);
    // With everything taken in, the first day is whole however early it lies.
    const Zeitpunkt ab = z.alles ? nullZeit : ersteMitternachtAb(z.vollAb);
    stand.VollAb = datumText(z.alles ? fensterAb : ab);

    std::map<Zeitpunkt, std::string> daten;
    for (const auto& [schluessel, c] : zaehleTage(z, ab)) {
        const auto [mitternacht, modell, projekt] = schluessel;
        auto [datum, neu] = daten.try_emplace(mitternacht);
        if (neu) datum->second = datumText(mitternacht);
        stand.Zeilen.push_back({datum->second, z.modelle.name(modell), z.projekte.name(projekt),
                                c.ein, c.aus, c.cs, c.cl, c.antworten});
    }
    if (z.alles && !stand.Zeilen.empty())
        stand.VollAb = std::min(stand.VollAb, stand.Zeilen.front().Tag);
    std::sort(
        stand.Zeilen.begin(), stand.Zeilen.end(), [](const TagesZeile& a, const TagesZeile& b) {
            return std::tie(a.Tag, a.Modell, a.Projekt) < std::tie(b.Tag, b.Modell, b.Projekt);
        });
    return stand;
}

void Verbrauch::AlteTageFreigeben() {
    std::lock_guard sperre(z_->mu);
    z_->weitOffen = false;
}

std::uint64_t Verbrauch::Aenderungen() const {
    std::lock_guard sperre(z_->mu);
    return z_->aenderungen;
}

}  // namespace quendrel
