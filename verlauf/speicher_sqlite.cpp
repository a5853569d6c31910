// The store's file through SQLite. Every value from outside (model and project names, which
// come from transcript files) is a bound parameter; no statement is ever built from data.
#include <sqlite3.h>

#include <array>
#include <cstring>
#include <system_error>

#include "base/pfad.hpp"
#include "verlauf/speicher.hpp"

namespace quendrel {

namespace {

// One step of the schema per version: migrationen[i] brings version i to i + 1. Only ever
// appended to, so that a file of any earlier version is brought forward step by step.
constexpr std::array<const char*, 1> migrationen{
    R"sql(
CREATE TABLE tage(
  tag TEXT NOT NULL, modell TEXT NOT NULL, projekt TEXT NOT NULL,
  ein INTEGER NOT NULL, aus INTEGER NOT NULL, cs INTEGER NOT NULL, cl INTEGER NOT NULL,
  antworten INTEGER NOT NULL,
  PRIMARY KEY(tag, modell, projekt)) WITHOUT ROWID;
CREATE TABLE ablesungen(
  zeit INTEGER NOT NULL, art TEXT NOT NULL, bereich TEXT NOT NULL, name TEXT NOT NULL,
  prozent REAL NOT NULL, reset INTEGER, genutzt REAL, grenze REAL);
CREATE INDEX ablesungen_zeit ON ablesungen(zeit);
CREATE TABLE merkwerte(name TEXT PRIMARY KEY, wert INTEGER NOT NULL) WITHOUT ROWID;
)sql",
};
// A new step and a raised schemaVersion have to come together, as migriere uses each version below
// schemaVersion as an index into migrationen.
static_assert(migrationen.size() == verlaufSpeicher::schemaVersion);

// How long a write waits for another program's write to end before it is tried later.
constexpr int warteMs = 250;

// The low byte is SQLite's primary result code, the bits above only refine it: 517, a kind of
// busy, gives 517 & 255 = 5, SQLITE_BUSY, hence spaeter. An unfamiliar code lands there too, so
// only the two codes for damage give kaputt.
speicherStand standVon(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW:
            return speicherStand::gut;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return speicherStand::kaputt;
        // Full, locked, busy, read-only, unopenable, out of memory, I/O: all pass.
        default:
            return speicherStand::spaeter;
    }
}

// Owns one prepared statement and finalizes it on leaving scope. A failed prepare is kept in rc_
// and comes out of schritt. Parameters count from 1, result columns from 0.
class anweisung {
public:
    anweisung(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~anweisung() { sqlite3_finalize(s_); }
    anweisung(const anweisung&) = delete;
    anweisung& operator=(const anweisung&) = delete;

    int fehler() const { return rc_; }
    anweisung& text(int i, const std::string& t) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. That is needed for temporaries: in
        // merkwert the name becomes a std::string that is gone before the statement is stepped.
        sqlite3_bind_text(s_, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        return *this;
    }
    anweisung& zahl(int i, std::int64_t z) {
        sqlite3_bind_int64(s_, i, z);
        return *this;
    }
    anweisung& kommazahl(int i, std::optional<double> d) {
        if (d)
            sqlite3_bind_double(s_, i, *d);
        else
            sqlite3_bind_null(s_, i);
        return *this;
    }
    // One step; SQLITE_ROW, SQLITE_DONE or an error code.
    int schritt() { return rc_ != SQLITE_OK ? rc_ : sqlite3_step(s_); }
    // Runs to its end and makes it ready for new values.
    int aus() {
        int rc = schritt();
        while (rc == SQLITE_ROW) rc = sqlite3_step(s_);
        // Reset alone keeps the old values; clearing sets every parameter back to NULL.
        // schreibeAblesungen relies on that for the reset time, which it binds only when there is
        // one.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
        return rc;
    }
    std::int64_t zahlSpalte(int i) { return sqlite3_column_int64(s_, i); }
    double kommaSpalte(int i) { return sqlite3_column_double(s_, i); }
    bool leer(int i) { return sqlite3_column_type(s_, i) == SQLITE_NULL; }
    std::string textSpalte(int i) {
        // Text is fetched before its length, as fetching may convert the value and
        // sqlite3_column_bytes then counts the converted form. The bytes are copied because the
        // pointer does not outlast the next step. NULL reads as an empty string.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
        return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(s_, i))) : "";
    }

private:
    sqlite3_stmt* s_ = nullptr;
    int rc_;
};

std::int64_t ns(Zeitpunkt t) {
    return t.time_since_epoch().count();
}

}  // namespace

// Owns the sqlite3 handle. sqlite3_open_v2 can leave a handle behind even when it fails, and the
// destructor closes that one too; a null handle is ignored.
struct verlaufSpeicher::verbindung {
    sqlite3* db = nullptr;
    ~verbindung() { sqlite3_close_v2(db); }

    int fuehreAus(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // The first column of a one-row statement as text; none on an error.
    std::optional<std::string> wert(const char* sql, int& rc) {
        anweisung a(db, sql);
        rc = a.schritt();
        if (rc != SQLITE_ROW) return std::nullopt;
        rc = SQLITE_OK;
        return a.textSpalte(0);
    }

    // Everything in one transaction, or nothing.
    template <class F>
    int transaktion(F&& inhalt) {
        // IMMEDIATE takes the write lock at the start, so a wait for another writer comes before
        // any work, and what inhalt reads cannot be changed by others before the commit.
        int rc = fuehreAus("BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) return rc;
        rc = inhalt();
        if (rc == SQLITE_OK || rc == SQLITE_DONE) rc = fuehreAus("COMMIT");
        // Reached after a failed inhalt and after a failed COMMIT alike. The rollback's own result
        // is dropped so that the caller sees the first error.
        if (rc != SQLITE_OK) fuehreAus("ROLLBACK");
        return rc;
    }
};

verlaufSpeicher::verlaufSpeicher(std::filesystem::path datei) : datei_(std::move(datei)) {}
verlaufSpeicher::~verlaufSpeicher() = default;

bool verlaufSpeicher::offen() const {
    return db_ != nullptr;
}

void verlaufSpeicher::schliesse() {
    db_.reset();
}

namespace {

// The checks and the schema of a freshly opened connection.
int richteEin(verlaufSpeicher::verbindung& v) {
    int rc = SQLITE_OK;
    const auto pruefung = v.wert("PRAGMA quick_check", rc);
    if (!pruefung) return rc;
    // Damage found by the check arrives as text, not as an error code, and is turned into the code
    // that standVon maps to kaputt.
    if (*pruefung != "ok") return SQLITE_CORRUPT;
    const auto modus = v.wert("PRAGMA journal_mode=WAL", rc);
    if (!modus) return rc;
    // A file in another mode still works; WAL is what lets two programs write at once.
    if ((rc = v.fuehreAus("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return rc;
    return rc;
}

// Brings the schema to the current version, one step per transaction.
speicherStand migriere(verlaufSpeicher::verbindung& v) {
    // Each round reads the version afresh and makes at most one step. A new file starts at 0, runs
    // migrationen[0], is marked 1 and leaves with gut in the second round.
    for (;;) {
        int rc = SQLITE_OK;
        const auto text = v.wert("PRAGMA user_version", rc);
        if (!text) return standVon(rc);
        const int version = std::atoi(text->c_str());
        if (version > verlaufSpeicher::schemaVersion) return speicherStand::neuer;
        if (version == verlaufSpeicher::schemaVersion) return speicherStand::gut;
        rc = v.transaktion([&] {
            // Another program may have made this step meanwhile.
            int innen = SQLITE_OK;
            const auto jetzt = v.wert("PRAGMA user_version", innen);
            if (!jetzt) return innen;
            if (std::atoi(jetzt->c_str()) != version) return SQLITE_OK;
            if ((innen = v.fuehreAus(migrationen[static_cast<std::size_t>(version)])) != SQLITE_OK)
                return innen;
            const std::string setze = "PRAGMA user_version=" + std::to_string(version + 1);
            return v.fuehreAus(setze.c_str());
        });
        if (rc != SQLITE_OK) return standVon(rc);
    }
}

}  // namespace

// The connection stays in the local v until every stage has passed, so an early return closes it
// and offen() stays false. A call on an open store returns gut without checking again.
speicherStand verlaufSpeicher::oeffne() {
    if (db_) return speicherStand::gut;
    std::error_code fehler;
    // The error is left aside: without the folder the open below fails, and that gives spaeter.
    std::filesystem::create_directories(datei_.parent_path(), fehler);
    auto v = std::make_unique<verbindung>();
    const std::string name = pfadText(datei_);
    // NOMUTEX drops SQLite's own lock on the connection, so calls on one verlaufSpeicher must not
    // overlap.
    int rc =
        sqlite3_open_v2(name.c_str(), &v->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return standVon(rc);
    sqlite3_busy_timeout(v->db, warteMs);
    if ((rc = richteEin(*v)) != SQLITE_OK) return standVon(rc);
    if (const auto stand = migriere(*v); stand != speicherStand::gut) return stand;
    db_ = std::move(v);
    return speicherStand::gut;
}

namespace {

// Has to run inside a transaction, since it empties the window before refilling it. Days are
// compared bytewise both in SQL and in C++, so the delete and the choice of statement draw the
// same line. Inside the window a day, model and project may appear together only once: a second
// such row breaks the primary key and the whole write is rolled back.
int ersetzeFenster(sqlite3* db, const TagesStand& stand) {
    anweisung weg(db, "DELETE FROM tage WHERE tag >= ?1");
    if (const int rc = weg.text(1, stand.FensterAb).aus(); rc != SQLITE_DONE) return rc;
    anweisung neu(db, "INSERT INTO tage VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    // An older day only grows: what its transcripts lost since it was counted stays counted.
    anweisung alt(db,
                  "INSERT INTO tage VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) "
                  "ON CONFLICT(tag, modell, projekt) DO UPDATE SET "
                  "ein = max(ein, excluded.ein), aus = max(aus, excluded.aus), "
                  "cs = max(cs, excluded.cs), cl = max(cl, excluded.cl), "
                  "antworten = max(antworten, excluded.antworten)");
    for (const TagesZeile& t : stand.Zeilen) {
        // For a day before the window, a stored ein of 500 stays 500 when 420 arrives and becomes
        // 650 when 650 does; each count is decided by itself.
        anweisung& a = t.Tag >= stand.FensterAb ? neu : alt;
        const int rc = a.text(1, t.Tag)
                           .text(2, t.Modell)
                           .text(3, t.Projekt)
                           .zahl(4, t.Ein)
                           .zahl(5, t.Aus)
                           .zahl(6, t.Cs)
                           .zahl(7, t.Cl)
                           .zahl(8, t.Antworten)
                           .aus();
        if (rc != SQLITE_DONE) return rc;
    }
    return SQLITE_OK;
}

int merke(sqlite3* db, const char* name, std::int64_t wert) {
    anweisung a(db, "INSERT OR REPLACE INTO merkwerte VALUES(?1, ?2)");
    const int rc = a.text(1, name).zahl(2, wert).aus();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

speicherStand verlaufSpeicher::schreibeTage(const TagesStand& stand) {
    if (!db_) return speicherStand::spaeter;
    const int rc = db_->transaktion([&] {
        int r = ersetzeFenster(db_->db, stand);
        // The time commits with the rows or not at all, so a failed write leaves the old one
        // standing. "alles" is only set here, not cleared.
        if (r == SQLITE_OK) r = merke(db_->db, "abgleich", ns(stand.Jetzt));
        if (r == SQLITE_OK && stand.Alles) r = merke(db_->db, "alles", 1);
        return r;
    });
    return standVon(rc);
}

speicherStand verlaufSpeicher::schreibeAblesungen(const std::vector<LimitAblesung>& ablesungen) {
    if (!db_) return speicherStand::spaeter;
    const int rc = db_->transaktion([&] {
        anweisung a(db_->db, "INSERT INTO ablesungen VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        for (const LimitAblesung& l : ablesungen) {
            a.zahl(1, ns(l.Zeit)).text(2, l.Art).text(3, l.Bereich).text(4, l.Name);
            a.kommazahl(5, l.Prozent).kommazahl(7, l.Genutzt).kommazahl(8, l.Grenze);
            if (l.Reset) a.zahl(6, ns(*l.Reset));
            if (const int r = a.aus(); r != SQLITE_DONE) return r;
        }
        return SQLITE_OK;
    });
    return standVon(rc);
}

std::optional<std::int64_t> verlaufSpeicher::merkwert(const char* name) {
    if (!db_) return std::nullopt;
    anweisung a(db_->db, "SELECT wert FROM merkwerte WHERE name = ?1");
    a.text(1, name);
    if (a.schritt() != SQLITE_ROW) return std::nullopt;
    return a.zahlSpalte(0);
}

std::optional<std::vector<TagesZeile>> verlaufSpeicher::tage(const std::string& von,
                                                             const std::string& bis) {
    if (!db_) return std::nullopt;
    anweisung a(db_->db,
                "SELECT tag, modell, projekt, ein, aus, cs, cl, antworten FROM tage "
                "WHERE tag >= ?1 AND tag <= ?2 ORDER BY tag, modell, projekt");
    a.text(1, von).text(2, bis);
    std::vector<TagesZeile> zeilen;
    int rc;
    while ((rc = a.schritt()) == SQLITE_ROW)
        zeilen.push_back({a.textSpalte(0), a.textSpalte(1), a.textSpalte(2), a.zahlSpalte(3),
                          a.zahlSpalte(4), a.zahlSpalte(5), a.zahlSpalte(6), a.zahlSpalte(7)});
    // Rows read before an error are thrown away, so an empty list means no days in the range, and
    // none means the store is closed or could not be read.
    if (rc != SQLITE_DONE) return std::nullopt;
    return zeilen;
}

// Both bounds are included. Readings of the same time come in rowid order, which keeps the result
// repeatable.
std::optional<std::vector<LimitAblesung>> verlaufSpeicher::ablesungen(Zeitpunkt von,
                                                                      Zeitpunkt bis) {
    if (!db_) return std::nullopt;
    anweisung a(db_->db,
                "SELECT zeit, art, bereich, name, prozent, reset, genutzt, grenze FROM ablesungen "
                "WHERE zeit >= ?1 AND zeit <= ?2 ORDER BY zeit, rowid");
    a.zahl(1, ns(von)).zahl(2, ns(bis));
    std::vector<LimitAblesung> liste;
    int rc;
    while ((rc = a.schritt()) == SQLITE_ROW) {
        LimitAblesung l;
        l.Zeit = Zeitpunkt(Dauer(a.zahlSpalte(0)));
        l.Art = a.textSpalte(1);
        l.Bereich = a.textSpalte(2);
        l.Name = a.textSpalte(3);
        l.Prozent = a.kommaSpalte(4);
        // SQLite reads a NULL number as 0, which would turn a missing reset into 1970, so each
        // optional column is tested first.
        if (!a.leer(5)) l.Reset = Zeitpunkt(Dauer(a.zahlSpalte(5)));
        if (!a.leer(6)) l.Genutzt = a.kommaSpalte(6);
        if (!a.leer(7)) l.Grenze = a.kommaSpalte(7);
        liste.push_back(std::move(l));
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    return liste;
}

}  // namespace quendrel
