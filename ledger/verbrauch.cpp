#include "ledger/verbrauch.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/datei.hpp"
#include "base/heim.hpp"
#include "ledger/ordner.hpp"
#include "ledger/projektname.hpp"
#include "ledger/verbrauch_intern.hpp"
#include "ledger/vorfilter.hpp"
#include "ledger/waechter.hpp"

namespace quendrel {

namespace {

constexpr auto achtTage = std::chrono::hours{24 * 8};
// A key met more than nine days ago goes: by then any copy of its answer, or a later line of
// it stamped a little after the first, is older than the eight days and cannot count.
constexpr auto schluesselDauer = std::chrono::hours{24 * 9};
// Keys are aged out at most once an hour, as it costs a rebuild of the set.
constexpr auto alterungsTakt = std::chrono::hours{1};
// The parser keeps memory in proportion to the longest line it has read; after a line
// longer than this it starts afresh.
constexpr std::size_t grosseZeile = 1 << 20;

// What reading one file needs besides the ledger.
struct dateiLauf {
    const std::string& pfad;
    dateiWissen& wissen;
    Zeitpunkt jetzt, cutoff;
    std::int64_t neu = 0;
};

// The answer's first line that made an entry is raised by its later lines, count by count:
// Claude Code writes one answer as several lines, the output count growing toward the last.
void erhoehe(Verbrauch::innen& z, std::uint64_t nummer, const nutzung& n) {
    const auto e = std::lower_bound(
        z.eintraege.begin(), z.eintraege.end(), nummer,
        [](const gespeichert& g, std::uint64_t gesucht) { return g.nummer < gesucht; });
    if (e == z.eintraege.end() || e->nummer != nummer) return;  // pruned meanwhile
    const gespeichert vorher = *e;
    e->ein = std::max(e->ein, n.Input);
    e->aus = std::max(e->aus, n.Output);
    e->cs = std::max(e->cs, n.CacheCreation);
    e->cl = std::max(e->cl, n.CacheRead);
    summenErhoeht(z, vorher, *e);
    ++z.aenderungen;
}

void zaehleAntwort(Verbrauch::innen& z, dateiLauf& lauf, const jsonZeile& j) {
    const nachricht& m = *j.Message;
    z.schluessel.assign(m.ID).append("|").append(j.RequestID);
    const auto zeit = leseRfc3339(j.Timestamp);
    // A key lives nine days past the later of its meeting and its answer's stamp. The key of
    // lines without ids stands for no answer and never goes, so only the first such line counts.
    const Zeitpunkt stempel = z.schluessel == "|" ? Zeitpunkt::max()
                              : zeit              ? std::max(lauf.jetzt, *zeit)
                                                  : lauf.jetzt;
    const auto [platz, neu] =
        z.gesehen.einfuegen(z.schluessel, {stempel.time_since_epoch().count()});
    if (!neu) {
        auto werte = z.gesehen.werte(platz);
        werte.stempel = std::max(werte.stempel, stempel.time_since_epoch().count());
        z.gesehen.setze(platz, werte);
        if (!m.ID.empty() && werte.nummer != 0) erhoehe(z, werte.nummer, *m.Usage);
        return;
    }
    // The key counts as met before the tests below: a refused copy still marks its answer.
    if (!zeit || *zeit < lauf.cutoff) return;
    if (!m.Model.empty() && m.Model.front() == '<') return;

    const nutzung& n = *m.Usage;
    const std::uint32_t projekt =
        lauf.wissen.projekt != dateiWissen::keinProjekt ? lauf.wissen.projekt : z.projekte.id(".");
    z.eintraege.push_back({*zeit, n.Input, n.Output, n.CacheCreation, n.CacheRead,
                           z.modelle.id(m.Model), projekt, z.naechsteNummer});
    summenNeu(z, z.eintraege.back());
    ++z.aenderungen;
    z.gesehen.setze(platz, {stempel.time_since_epoch().count(), z.naechsteNummer++});
    ++lauf.neu;
}

// Whether the line passes the byte pre-filter and may change anything once parsed. Once the
// file's project is known, only a usage member can make a line count; lines that cannot hold
// one would change nothing, so they are not parsed at all.
bool lohntLesen(bool projektBekannt, std::string_view zeile) {
    if (!projektBekannt) return schluesselSpuren(zeile) & (spurCwd | spurUsage);
    const unsigned usage = usageSpuren(zeile);
    if (usage & spurUsage) return true;
    // A usage key in another spelling passes the pre-filter only by a "cwd" beside it.
    return (usage & spurUsageBeliebig) && (schluesselSpuren(zeile) & spurCwd);
}

void verarbeiteZeile(Verbrauch::innen& z, dateiLauf& lauf, std::string_view zeile) {
    const bool projektBekannt = lauf.wissen.projekt != dateiWissen::keinProjekt;
    if (!lohntLesen(projektBekannt, zeile)) return;
    const auto j = z.leser.lies(zeile);
    if (!j) return;
    if (!projektBekannt && !j->Cwd.empty())
        lauf.wissen.projekt = z.projekte.id(projektName(j->Cwd));
    if (j->Type != "assistant" || !j->Message || !j->Message->Usage) return;
    zaehleAntwort(z, lauf, *j);
}

// Handles every complete line in `daten` that is no longer than the cap; returns the bytes
// consumed, up to and including the last line feed. `gesucht` bytes at the front are known to
// hold no line feed, and on return it counts the unfinished rest, so a long line is searched
// through only once.
std::size_t verarbeiteZeilen(Verbrauch::innen& z, dateiLauf& lauf, std::string_view daten,
                             std::size_t& gesucht) {
    std::size_t anfang = 0, suche = gesucht;
    while (const void* lf = std::memchr(daten.data() + suche, '\n', daten.size() - suche)) {
        const std::size_t ende =
            static_cast<std::size_t>(static_cast<const char*>(lf) - daten.data());
        if (ende - anfang <= z.zeilenGrenze)
            verarbeiteZeile(z, lauf, daten.substr(anfang, ende - anfang));
        anfang = suche = ende + 1;
    }
    gesucht = daten.size() - anfang;
    return anfang;
}

// Looks for the first line feed from `wissen.gesucht` up to `groesse`, keeping nothing of the
// bytes; moves `wissen.gesucht` past what holds none. The offset of the line feed, if found.
std::optional<std::int64_t> sucheZeilenende(Verbrauch::innen& z, lesbareDatei& datei,
                                            dateiWissen& wissen, std::int64_t groesse) {
    if (!datei.springe(wissen.gesucht)) return std::nullopt;
    auto& puffer = z.puffer;
    puffer.beginne(z.blockGroesse);
    while (wissen.gesucht < groesse) {
        puffer.beginne(0);
        const auto wunsch = static_cast<std::size_t>(std::min<std::int64_t>(
            groesse - wissen.gesucht, static_cast<std::int64_t>(puffer.platz())));
        const std::size_t gelesen = datei.lies(puffer.frei(), wunsch);
        if (const void* lf = std::memchr(puffer.frei(), '\n', gelesen))
            return wissen.gesucht + (static_cast<const char*>(lf) - puffer.frei());
        wissen.gesucht += static_cast<std::int64_t>(gelesen);
        if (gelesen < wunsch) break;
    }
    return std::nullopt;
}

// Reads the line that ends at the line feed at `lf` as a whole and handles it, unless it is
// longer than the cap; the file is read on just past that line feed.
void leseLangeZeile(Verbrauch::innen& z, dateiLauf& lauf, lesbareDatei& datei, std::int64_t lf) {
    dateiWissen& wissen = lauf.wissen;
    // Should reading it fail for want of memory, it is tried again only when the file grows.
    wissen.gesucht = lf;
    const auto laenge = static_cast<std::size_t>(lf - wissen.pos) + 1;  // with the line feed
    if (laenge - 1 <= z.zeilenGrenze && datei.springe(wissen.pos)) {
        z.puffer.beginne(laenge);
        const std::size_t gelesen = datei.lies(z.puffer.frei(), laenge);
        z.puffer.gelesen(gelesen);
        if (gelesen < laenge) return;  // the file changed meanwhile; looked at again as it grows
        std::size_t gesucht = 0;
        verarbeiteZeilen(z, lauf, z.puffer.inhalt(), gesucht);
    }
    wissen.pos = wissen.gesucht = lf + 1;
}

// Reads from `wissen.pos` in bounded pieces and handles every complete line. False when an
// unfinished line outgrew the buffer: its end is then to be searched for without keeping it.
bool leseBloecke(Verbrauch::innen& z, dateiLauf& lauf, lesbareDatei& datei, std::int64_t groesse) {
    dateiWissen& wissen = lauf.wissen;
    if (!datei.springe(wissen.pos)) return true;
    auto& puffer = z.puffer;
    // Small files need no full block; a line may grow the buffer up to a few blocks.
    puffer.beginne(static_cast<std::size_t>(
        std::min<std::int64_t>(groesse - wissen.pos, static_cast<std::int64_t>(z.blockGroesse))));
    const std::size_t halten = std::min(4 * z.blockGroesse, z.zeilenGrenze);
    std::int64_t anzahl = groesse - wissen.pos;
    std::size_t gesucht = 0;
    while (anzahl > 0) {
        if (puffer.voll()) {
            wissen.gesucht = wissen.pos + static_cast<std::int64_t>(puffer.inhalt().size());
            if (puffer.kapazitaet() >= halten) return false;
            puffer.wachse();
        }
        const auto wunsch = static_cast<std::size_t>(
            std::min<std::int64_t>(anzahl, static_cast<std::int64_t>(puffer.platz())));
        const std::size_t gelesen = datei.lies(puffer.frei(), wunsch);
        puffer.gelesen(gelesen);
        anzahl -= static_cast<std::int64_t>(gelesen);
        if (const std::size_t n = verarbeiteZeilen(z, lauf, puffer.inhalt(), gesucht)) {
            wissen.pos += static_cast<std::int64_t>(n);
            puffer.verbrauche(n);
        }
        if (gelesen < wunsch) break;  // a short read is used as far as it went
    }
    wissen.gesucht = wissen.pos + static_cast<std::int64_t>(puffer.inhalt().size());
    return true;
}

// Reads what is new in one file up to `groesse`. An unfinished line is kept in memory only
// while it fits the buffer; a longer one is searched through for its end, its new bytes only,
// and read whole once that is found.
void leseAb(Verbrauch::innen& z, dateiLauf& lauf, std::int64_t groesse) {
    lesbareDatei datei(lauf.pfad);
    if (!datei.offen()) return;
    dateiWissen& wissen = lauf.wissen;
    for (;;) {
        if (wissen.gesucht > wissen.pos) {
            const auto lf = sucheZeilenende(z, datei, wissen, groesse);
            if (!lf) return;
            leseLangeZeile(z, lauf, datei, *lf);
            if (wissen.pos != *lf + 1) return;
        }
        if (leseBloecke(z, lauf, datei, groesse)) return;
    }
}

// Reads what is new in one file; the number of entries added.
std::int64_t leseDatei(Verbrauch::innen& z, const std::string& pfad, dateiWissen& wissen,
                       std::int64_t groesse, Zeitpunkt jetzt, Zeitpunkt cutoff) {
    if (groesse < wissen.pos) wissen.pos = 0;  // shortened or replaced: read again from the start
    // Bytes searched before are searched again only when the file no longer reaches them.
    if (wissen.gesucht < wissen.pos || wissen.gesucht > groesse) wissen.gesucht = wissen.pos;
    // Nothing new, or an unfinished line whose file has not grown since it was searched.
    if (groesse <= wissen.gesucht) return 0;

    dateiLauf lauf{pfad, wissen, jetzt, cutoff};
    try {
        leseAb(z, lauf, groesse);
    } catch (const std::exception&) {
        // Out of memory for a giant line: the offset stays, what was counted stays counted.
    }
    z.puffer.begrenze(4 * z.blockGroesse);
    z.leser.begrenzeSpeicher(grosseZeile);
    return lauf.neu;
}

// Looks at one file met by the walk or reported by the watcher; the number of entries added.
// `unbekannt`, when given, learns whether the file held what the ledger had not seen: it is
// new to the ledger, or its size is not the one last seen.
std::int64_t besuche(Verbrauch::innen& z, const std::string& pfad, const dateiStand& stand,
                     Zeitpunkt jetzt, Zeitpunkt cutoff, bool* unbekannt = nullptr) {
    auto it = z.dateien.find(pfad);
    if (it == z.dateien.end()) {
        if (stand.geaendert < cutoff) return 0;
        it = z.dateien.try_emplace(pfad).first;
        if (unbekannt) *unbekannt = true;
    }
    it->second.runde = z.runde;
    if (stand.geaendert < cutoff) return 0;
    const dateiWissen& w = it->second;
    if (unbekannt && (stand.groesse < w.pos || stand.groesse > std::max(w.pos, w.gesucht)))
        *unbekannt = true;
    // A file stamped in the future counts as changed now; else it would keep the ledger
    // active until that time, even after it was deleted.
    const Zeitpunkt geaendert = std::min(stand.geaendert, jetzt);
    if (geaendert > z.letzteAenderung) z.letzteAenderung = geaendert;
    return leseDatei(z, it->first, it->second, stand.groesse, jetzt, cutoff);
}

// Walks every folder; the number of entries added. Then forgets the files the walk did not
// find, unless it was cut short (it would find too few), and tells the plan in which files it
// found what the ledger had not seen, so that it can tell whether its watches missed them.
std::int64_t durchlaufeAlle(Verbrauch::innen& z, Zeitpunkt jetzt, Zeitpunkt cutoff) {
    std::int64_t neu = 0;
    std::vector<std::string> gefunden;
    try {
        for (const auto& ordner : z.ordner)
            durchlaufe(ordner, ".jsonl", [&](const std::string& pfad, const dateiStand& stand) {
                bool unbekannt = false;
                neu += besuche(z, pfad, stand, jetzt, cutoff, &unbekannt);
                if (unbekannt) gefunden.push_back(pfad);
            });
    } catch (const std::exception&) {
        z.plan.nachDurchlauf({});
        return neu;  // out of memory while walking: the rest waits for the next scan
    }
    std::erase_if(z.dateien, [&](const auto& d) { return d.second.runde != z.runde; });
    z.plan.nachDurchlauf(gefunden);
    return neu;
}

// Looks at the reported files, in the walk's order; one that is gone is forgotten as the
// walk would forget it. The number of entries added.
std::int64_t leseGemeldete(Verbrauch::innen& z, const std::vector<std::string>& pfade,
                           Zeitpunkt jetzt, Zeitpunkt cutoff) {
    std::int64_t neu = 0;
    try {
        for (const std::string& pfad : pfade) {
            if (const auto stand = dateiStandVon(pfad))
                neu += besuche(z, pfad, *stand, jetzt, cutoff);
            else
                z.dateien.erase(pfad);
        }
    } catch (const std::exception&) {
        // Out of memory: what was not looked at is found by the next walk at the latest.
    }
    return neu;
}

// Once an hour, forgets the answer keys met more than nine days ago.
void altereSchluessel(Verbrauch::innen& z, Zeitpunkt jetzt) {
    // A clock put back starts the hour afresh.
    if (z.letzteAlterung == nullZeit || jetzt < z.letzteAlterung ||
        jetzt >= z.letzteAlterung + alterungsTakt) {
        z.gesehen.vergiss((jetzt - schluesselDauer).time_since_epoch().count());
        z.letzteAlterung = jetzt;
    }
}

}  // namespace

std::vector<std::filesystem::path> datenOrdner() {
    // operator/ joins with the platform's separator, a backslash on Windows.
    const std::filesystem::path heim = heimOrdner();
    return {heim / ".claude" / "projects", heim / ".config" / "claude" / "projects"};
}

Verbrauch::Verbrauch()
    : Verbrauch(datenOrdner(), standardBlock, standardZeilenGrenze, Suchweise::benachrichtigung) {}

Verbrauch::Verbrauch(std::vector<std::filesystem::path> ordner, std::size_t blockGroesse,
                     std::size_t zeilenGrenze, Suchweise weise)
    : z_(std::make_unique<innen>(weise == Suchweise::benachrichtigung ? neuerWaechter(".jsonl")
                                                                      : nullptr)) {
    z_->ordner = std::move(ordner);
    z_->blockGroesse = std::max<std::size_t>(blockGroesse, 1);
    z_->zeilenGrenze = zeilenGrenze;
}

Verbrauch::~Verbrauch() = default;

void Verbrauch::Aktualisieren() {
    Aktualisieren(jetzt());
}

void Verbrauch::Aktualisieren(Zeitpunkt jetzt) {
    Aktualisieren(jetzt, jetzt - achtTage);
}

void Verbrauch::Aktualisieren(Zeitpunkt jetzt, Zeitpunkt ab) {
    std::lock_guard sperre(z_->mu);
    innen& z = *z_;
    const Zeitpunkt fenster = jetzt - achtTage;
    // Only the first scan reads every file from its start, so only it can look further back.
    const bool erster = z.vollAb == Zeitpunkt::max();
    const Zeitpunkt cutoff = erster ? std::min(ab, fenster) : fenster;
    if (erster) {
        z.vollAb = cutoff;
        z.alles = cutoff == nullZeit;
        z.weitOffen = z.weitAlt = cutoff < fenster;
    }
    ++z.runde;
    z.letzterScan = jetzt;
    const auto gemeldet = z.plan.vorScan(z.ordner, jetzt);
    const std::int64_t neu =
        gemeldet ? leseGemeldete(z, *gemeldet, jetzt, cutoff) : durchlaufeAlle(z, jetzt, cutoff);
    // Older days taken in for a history wait until they were handed out; then the next scan
    // drops them even when it adds nothing.
    if ((neu > 0 || z.weitAlt) && !z.weitOffen) {
        std::erase_if(z.eintraege, [&](const gespeichert& e) {
            if (e.zeit >= fenster) return false;
            summenEntfernt(z, e);
            ++z.aenderungen;
            return true;
        });
        z.vollAb = std::max(z.vollAb, fenster);
        z.weitAlt = false;
    }
    altereSchluessel(z, jetzt);
}

std::vector<eintrag> Verbrauch::Eintraege() const {
    std::lock_guard sperre(z_->mu);
    std::vector<eintrag> alle;
    alle.reserve(z_->eintraege.size());
    for (const gespeichert& e : z_->eintraege)
        alle.push_back({e.zeit, e.ein, e.aus, e.cs, e.cl, z_->modelle.name(e.modell),
                        z_->projekte.name(e.projekt)});
    return alle;
}

namespace {

bool enthaeltKlein(std::string_view text, std::string_view teil) {
    const auto klein = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    return std::search(text.begin(), text.end(), teil.begin(), teil.end(),
                       [&](char a, char b) { return klein(a) == klein(b); }) != text.end();
}

}  // namespace

namespace {

// Whether the answers worked out for `alt` still hold for `neu`: the entries are as they were,
// and each window starts at the same time or later, yet no later than the earliest entry it
// counted, so it counts the same entries.
bool antwortenGelten(const Verbrauch::innen& z, const std::vector<Verbrauch::TokenFrage>& neu) {
    const auto& a = z.tokenAntworten;
    if (a.stand != z.aenderungen || a.fragen.size() != neu.size()) return false;
    for (std::size_t i = 0; i < neu.size(); ++i)
        if (neu[i].modell != a.fragen[i].modell || neu[i].seit < a.fragen[i].seit ||
            neu[i].seit > a.frueheste[i])
            return false;
    return true;
}

}  // namespace

std::vector<std::int64_t> Verbrauch::TokensSeit(const std::vector<TokenFrage>& fragen) const {
    std::lock_guard sperre(z_->mu);
    auto& antworten = z_->tokenAntworten;
    if (antwortenGelten(*z_, fragen)) {
        for (std::size_t i = 0; i < fragen.size(); ++i) antworten.fragen[i].seit = fragen[i].seit;
        return antworten.summen;
    }
    std::vector<std::int64_t> summen(fragen.size(), 0);
    std::vector<Zeitpunkt> frueheste(fragen.size(), Zeitpunkt::max());
    // Whether question i counts model id m, decided once per model and question.
    std::vector<std::vector<bool>> zaehlt(fragen.size());
    for (std::size_t i = 0; i < fragen.size(); ++i)
        for (std::uint32_t m = 0; m < z_->modelle.anzahl(); ++m)
            zaehlt[i].push_back(enthaeltKlein(z_->modelle.name(m), fragen[i].modell));
    for (const gespeichert& e : z_->eintraege)
        for (std::size_t i = 0; i < fragen.size(); ++i)
            if (e.zeit >= fragen[i].seit && zaehlt[i][e.modell]) {
                summen[i] += e.ein + e.aus + e.cs + e.cl;
                frueheste[i] = std::min(frueheste[i], e.zeit);
            }
    antworten = {z_->aenderungen, fragen, summen, std::move(frueheste)};
    return summen;
}

Zeitpunkt Verbrauch::LetzteAenderung() const {
    std::lock_guard sperre(z_->mu);
    return z_->letzteAenderung;
}

const std::vector<std::filesystem::path>& Verbrauch::Ordner() const {
    return z_->ordner;  // set when made, never changed: no lock
}

std::size_t Verbrauch::Dateien() const {
    std::lock_guard sperre(z_->mu);
    return z_->dateien.size();
}

Verbrauch::Umfang Verbrauch::Bestand() const {
    std::lock_guard sperre(z_->mu);
    const innen& z = *z_;
    // A node of the file map holds its pair, a link and the hash; a long path lives apart.
    std::size_t dateiBytes = z.dateien.bucket_count() * sizeof(void*);
    for (const auto& [pfad, _] : z.dateien)
        dateiBytes += sizeof(std::pair<const std::string, dateiWissen>) + 2 * sizeof(void*) +
                      (pfad.capacity() > 15 ? pfad.capacity() + 1 : 0);
    return {z.gesehen.anzahl(), z.dateien.size(), z.eintraege.size(),
            z.gesehen.bytes() + dateiBytes + z.eintraege.capacity() * sizeof(gespeichert) +
                summenBytes(z),
            z.gesehen.bytes()};
}

}  // namespace quendrel
