#include <algorithm>
#include <array>
#include <cstdio>

#include "ledger/verbrauch_intern.hpp"

namespace quendrel {

namespace {

using namespace std::chrono;

constexpr const char* tagKuerzel[7] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};

// Token counts come from files anyone can write; their sums wrap instead of overflowing, and
// a total kept running comes out the same, modulo 2^64, as one added up afresh.
inline void addiere(std::int64_t& ziel, std::int64_t wert) {
    ziel = static_cast<std::int64_t>(static_cast<std::uint64_t>(ziel) +
                                     static_cast<std::uint64_t>(wert));
}

inline void abziehe(std::int64_t& ziel, std::int64_t wert) {
    ziel = static_cast<std::int64_t>(static_cast<std::uint64_t>(ziel) -
                                     static_cast<std::uint64_t>(wert));
}

inline std::int64_t tokens(const gespeichert& e) {
    std::int64_t summe = e.ein;
    addiere(summe, e.aus);
    addiere(summe, e.cs);
    addiere(summe, e.cl);
    return summe;
}

std::int64_t minuteNummer(Zeitpunkt t) {
    return floor<seconds>(t).time_since_epoch().count() / 60;
}

// The eight local midnights of a summary: the start of each of the seven days, oldest
// first, then the end of today. The C time functions run eight times per summary; entries
// are placed by comparison.
std::array<Zeitpunkt, 8> mitternaechte(Zeitpunkt jetzt) {
    std::array<Zeitpunkt, 8> m;
    const Zeitpunkt erster = plusKalendertage(lokaleMitternacht(jetzt), -6);
    for (int i = 0; i < 8; ++i) m[i] = plusKalendertage(erster, i);
    return m;
}

// The day column of `t`, or -1 when it falls before the first day or after today.
int tagVon(const std::array<Zeitpunkt, 8>& m, Zeitpunkt t) {
    if (t < m[0] || t >= m[7]) return -1;
    int i = 6;
    while (t < m[i]) --i;
    return i;
}

// The entry of number `nummer`; none when the running totals lost step with the ledger.
const gespeichert* finde(const Verbrauch::innen& z, std::uint64_t nummer) {
    const auto e = std::lower_bound(
        z.eintraege.begin(), z.eintraege.end(), nummer,
        [](const gespeichert& g, std::uint64_t gesucht) { return g.nummer < gesucht; });
    return e != z.eintraege.end() && e->nummer == nummer ? &*e : nullptr;
}

void wachse(std::vector<std::int64_t>& v, std::uint32_t id) {
    if (id >= v.size()) v.resize(std::size_t{id} + 1, 0);
}

// Adds an entry to the day totals, or with `weg` takes it out again.
void bucheTag(summenStand& s, const gespeichert& e, bool weg) {
    const int tag = tagVon(s.mitternacht, e.zeit);
    if (tag < 0) return;
    for (auto* v : {&s.modellSumme, &s.modellAnzahl}) wachse(*v, e.modell);
    for (auto* v : {&s.projektSumme, &s.projektAnzahl}) wachse(*v, e.projekt);
    const auto buche = weg ? abziehe : addiere;
    const std::int64_t summe = tokens(e), anzahl = weg ? -1 : 1;
    buche(s.tage[static_cast<std::size_t>(tag)], summe);
    buche(s.modellSumme[e.modell], summe);
    s.modellAnzahl[e.modell] += anzahl;
    buche(s.projektSumme[e.projekt], summe);
    s.projektAnzahl[e.projekt] += anzahl;
    if (tag == 6) {
        s.anfragenHeute += anzahl;
        buche(s.teileHeute[0], e.ein);
        buche(s.teileHeute[1], e.aus);
        buche(s.teileHeute[2], e.cs);
        buche(s.teileHeute[3], e.cl);
    }
}

void baueTage(Verbrauch::innen& z, const std::array<Zeitpunkt, 8>& mitternacht) {
    summenStand& s = z.summen;
    s.mitternacht = mitternacht;
    s.tage = {};
    s.teileHeute = {};
    s.anfragenHeute = 0;
    for (auto* v : {&s.modellSumme, &s.modellAnzahl, &s.projektSumme, &s.projektAnzahl}) v->clear();
    for (const gespeichert& e : z.eintraege) bucheTag(s, e, false);
    s.tageGebaut = true;
}

// The minute of number `nr`, if there is one.
summenStand::minute* findeMinute(summenStand& s, std::int64_t nr) {
    const auto it = std::lower_bound(
        s.minuten.begin(), s.minuten.end(), nr,
        [](const summenStand::minute& m, std::int64_t gesucht) { return m.nr < gesucht; });
    return it != s.minuten.end() && it->nr == nr ? &*it : nullptr;
}

void bucheMinute(summenStand& s, const gespeichert& e) {
    const std::int64_t nr = minuteNummer(e.zeit);
    summenStand::minute* m = findeMinute(s, nr);
    if (!m) {
        // New answers are of the last minutes, so this mostly appends.
        const auto it = std::upper_bound(
            s.minuten.begin(), s.minuten.end(), nr,
            [](std::int64_t gesucht, const summenStand::minute& k) { return gesucht < k.nr; });
        m = &*s.minuten.insert(it, {nr, 0, 0});
    } else if (m->anzahl == 0) {
        --s.leereMinuten;
    }
    addiere(m->summe, tokens(e));
    ++m->anzahl;
    s.nummern[nr].push_back(e.nummer);
}

void streicheMinute(summenStand& s, const gespeichert& e) {
    const std::int64_t nr = minuteNummer(e.zeit);
    summenStand::minute* m = findeMinute(s, nr);
    if (!m) return;
    abziehe(m->summe, tokens(e));
    if (--m->anzahl == 0) ++s.leereMinuten;
    const auto n = s.nummern.find(nr);
    if (n == s.nummern.end()) return;
    std::erase(n->second, e.nummer);
    if (n->second.empty()) s.nummern.erase(n);
}

void baueMinuten(Verbrauch::innen& z) {
    summenStand& s = z.summen;
    s.minuten.clear();
    s.nummern.clear();
    s.leereMinuten = 0;
    std::vector<std::pair<std::int64_t, std::size_t>> folge;  // minute, place in the ledger
    folge.reserve(z.eintraege.size());
    for (std::size_t i = 0; i < z.eintraege.size(); ++i)
        folge.emplace_back(minuteNummer(z.eintraege[i].zeit), i);
    std::sort(folge.begin(), folge.end());
    for (const auto& [nr, i] : folge) {
        if (s.minuten.empty() || s.minuten.back().nr != nr) s.minuten.push_back({nr, 0, 0});
        const gespeichert& e = z.eintraege[i];
        addiere(s.minuten.back().summe, tokens(e));
        ++s.minuten.back().anzahl;
        s.nummern[nr].push_back(e.nummer);
    }
    s.minutenGebaut = true;
}

// Drops the minutes whose entries were all pruned: one pass over the minutes, made only
// after a scan pruned a minute's last entry.
void raeumeMinutenAuf(summenStand& s) {
    if (s.leereMinuten == 0) return;
    std::erase_if(s.minuten, [](const summenStand::minute& m) { return m.anzahl == 0; });
    s.leereMinuten = 0;
}

// The minute totals of the entries stamped after `grenze`, in ascending order of minutes,
// into `werte`. The minute that holds `grenze` is cut by it, so its entries are looked at
// one by one; every minute after it counts whole.
void minutenNach(const Verbrauch::innen& z, Zeitpunkt grenze, std::vector<std::int64_t>& werte) {
    const auto& minuten = z.summen.minuten;
    const std::int64_t erste = minuteNummer(grenze);
    auto it = std::lower_bound(
        minuten.begin(), minuten.end(), erste,
        [](const summenStand::minute& m, std::int64_t gesucht) { return m.nr < gesucht; });
    if (it != minuten.end() && it->nr == erste) {
        std::int64_t summe = 0;
        bool da = false;
        if (const auto n = z.summen.nummern.find(erste); n != z.summen.nummern.end())
            for (const std::uint64_t nummer : n->second) {
                const gespeichert* e = finde(z, nummer);
                if (!e || e->zeit <= grenze) continue;
                addiere(summe, tokens(*e));
                da = true;
            }
        if (da) werte.push_back(summe);
        ++it;
    }
    // Minutes left empty by pruning were dropped before.
    for (; it != minuten.end(); ++it) werte.push_back(it->summe);
}

// The minute total at position floor(9n/10) of the n totals of the last seven days in
// ascending order.
std::int64_t hochmarke(Verbrauch::innen& z, Zeitpunkt jetzt) {
    std::vector<std::int64_t>& werte = z.summen.werte;
    werte.clear();
    minutenNach(z, jetzt - hours{24 * 7}, werte);
    if (werte.empty()) return 0;
    const auto stelle = werte.begin() + static_cast<std::ptrdiff_t>(9 * werte.size() / 10);
    std::nth_element(werte.begin(), stelle, werte.end());
    return *stelle;
}

std::int64_t letzteMinute(Verbrauch::innen& z, Zeitpunkt jetzt) {
    std::vector<std::int64_t>& werte = z.summen.werte;
    werte.clear();
    minutenNach(z, jetzt - seconds{60}, werte);
    std::int64_t summe = 0;
    for (const std::int64_t w : werte) addiere(summe, w);
    return summe;
}

// The first `n` code points of a UTF-8 text.
std::string ersteZeichen(const std::string& text, std::size_t n) {
    std::size_t zeichen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (zeichen++ == n) return text.substr(0, i);
    }
    return text;
}

void setzeKopf(Zusammenfassung& s, Zeitpunkt jetzt, const std::array<Zeitpunkt, 8>& m) {
    s.Typ = "daten";
    const LokaleZeit l = lokal(jetzt);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", l.stunde, l.minute);
    s.Uhr = text;
    std::snprintf(text, sizeof text, "%02d.%02d.", l.tag, l.monat);
    s.Datum = text;
    s.Tagnamen = std::vector<std::string>{};
    for (int i = 0; i < 7; ++i) s.Tagnamen->push_back(tagKuerzel[lokal(m[i]).wochentag]);
}

// Model totals keyed by display name, so ids that give the same name add up as one model.
std::unordered_map<std::string, std::int64_t> modellKarte(Verbrauch::innen& z) {
    summenStand& s = z.summen;
    std::unordered_map<std::string, std::int64_t> karte;
    for (std::uint32_t id = 0; id < s.modellAnzahl.size(); ++id) {
        if (s.modellAnzahl[id] == 0) continue;
        while (s.anzeigeNamen.size() <= id)
            s.anzeigeNamen.push_back(
                modellName(z.modelle.name(static_cast<std::uint32_t>(s.anzeigeNamen.size()))));
        addiere(karte[s.anzeigeNamen[id]], s.modellSumme[id]);
    }
    return karte;
}

void setzeRanglisten(Zusammenfassung& s, Verbrauch::innen& z) {
    const std::vector<rang> modelle = sortiert(modellKarte(z));
    s.Modelle = std::vector<rang>(modelle.begin(),
                                  modelle.begin() + std::min<std::size_t>(4, modelle.size()));

    const summenStand& st = z.summen;
    std::unordered_map<std::string, std::int64_t> karte;
    for (std::uint32_t id = 0; id < st.projektAnzahl.size(); ++id)
        if (st.projektAnzahl[id] != 0) karte.emplace(z.projekte.name(id), st.projektSumme[id]);
    const std::vector<rang> projekte = sortiert(karte);
    s.Projekte = std::vector<rang>{};
    for (std::size_t i = 0; i < projekte.size(); ++i) {
        if (i < 5)
            s.Projekte->push_back({ersteZeichen(projekte[i].name, 26), projekte[i].wert});
        else
            addiere(s.ProjekteRest, projekte[i].wert);
    }
    s.AnzahlProjekte = static_cast<std::int64_t>(projekte.size());
}

// Runs one step of keeping the totals in step. Should memory run out halfway, the totals are
// dropped, and the next summary builds them afresh from the entries.
template <typename F>
void haltSchritt(summenStand& s, F&& schritt) {
    try {
        schritt();
    } catch (const std::exception&) {
        s.minutenGebaut = s.tageGebaut = false;
    }
}

}  // namespace

std::size_t summenBytes(const Verbrauch::innen& z) {
    const summenStand& s = z.summen;
    // A node of the map holds its pair, a link and the hash.
    std::size_t bytes = s.minuten.capacity() * sizeof(summenStand::minute) +
                        s.nummern.bucket_count() * sizeof(void*) +
                        s.werte.capacity() * sizeof(std::int64_t);
    for (const auto& [_, nummern] : s.nummern)
        bytes += sizeof(std::pair<const std::int64_t, std::vector<std::uint64_t>>) +
                 2 * sizeof(void*) + nummern.capacity() * sizeof(std::uint64_t);
    return bytes;
}

void summenNeu(Verbrauch::innen& z, const gespeichert& e) {
    summenStand& s = z.summen;
    haltSchritt(s, [&] {
        if (s.minutenGebaut) bucheMinute(s, e);
        if (s.tageGebaut) bucheTag(s, e, false);
    });
}

void summenErhoeht(Verbrauch::innen& z, const gespeichert& vorher, const gespeichert& nachher) {
    summenStand& s = z.summen;
    haltSchritt(s, [&] {
        if (s.minutenGebaut)
            if (summenStand::minute* m = findeMinute(s, minuteNummer(nachher.zeit))) {
                abziehe(m->summe, tokens(vorher));
                addiere(m->summe, tokens(nachher));
            }
        if (s.tageGebaut) {
            bucheTag(s, vorher, true);
            bucheTag(s, nachher, false);
        }
    });
}

void summenEntfernt(Verbrauch::innen& z, const gespeichert& e) {
    summenStand& s = z.summen;
    haltSchritt(s, [&] {
        if (s.minutenGebaut) streicheMinute(s, e);
        if (s.tageGebaut) bucheTag(s, e, true);
    });
}

Zusammenfassung Verbrauch::Zusammenfassen(std::optional<LimitWerte> limits) {
    return Zusammenfassen(std::move(limits), jetzt());
}

Zusammenfassung Verbrauch::Zusammenfassen(std::optional<LimitWerte> limits, Zeitpunkt jetzt) {
    std::lock_guard sperre(z_->mu);
    innen& z = *z_;
    summenStand& st = z.summen;
    const std::array<Zeitpunkt, 8> mitternacht = mitternaechte(jetzt);
    if (!st.minutenGebaut) baueMinuten(z);
    raeumeMinutenAuf(st);
    if (!st.tageGebaut || st.mitternacht != mitternacht) baueTage(z, mitternacht);

    Zusammenfassung s;
    setzeKopf(s, jetzt, mitternacht);
    s.Limits = std::move(limits);
    s.Tage = std::vector<std::int64_t>(st.tage.begin(), st.tage.end());
    s.Teile = st.teileHeute;
    s.AnfragenHeute = st.anfragenHeute;
    s.Heute = st.tage[6];
    for (const std::int64_t tag : st.tage) addiere(s.Woche, tag);
    setzeRanglisten(s, z);
    // Both windows are strict, and entries stamped in the future pass both.
    s.ProMinute = letzteMinute(z, jetzt);
    s.MinuteMax = hochmarke(z, jetzt);
    // The zero time is far more than six seconds back, but subtracting from it would overflow.
    s.Aktiv = z.letzteAenderung > jetzt - seconds{6};
    return s;
}

std::vector<rang> sortiert(const std::unordered_map<std::string, std::int64_t>& summen) {
    std::vector<rang> liste;
    liste.reserve(summen.size());
    for (const auto& [name, wert] : summen) liste.push_back({name, wert});
    // Equal totals by name, so that the same totals always give the same record.
    std::sort(liste.begin(), liste.end(), [](const rang& a, const rang& b) {
        return a.wert != b.wert ? a.wert > b.wert : a.name < b.name;
    });
    return liste;
}

}  // namespace quendrel
