// The summary keeps running totals instead of walking every entry. Here it is held against
// the summary added up afresh from the entries, over generated ledgers that grow, get their
// answers raised by later lines and lose old entries, byte for byte in the JSON record, at
// many points in time around both changes of the clock.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "ledger/verbrauch.hpp"
#include "tests/ledger/transkript.hpp"

namespace quendrel {
namespace {

using namespace std::chrono;
using namespace quendrel::test;

// ---- the summary added up afresh: every entry once per call --------------------------------

void addiere(std::int64_t& ziel, std::int64_t wert) {
    ziel = static_cast<std::int64_t>(static_cast<std::uint64_t>(ziel) +
                                     static_cast<std::uint64_t>(wert));
}

std::string ersteZeichen(const std::string& text, std::size_t n) {
    std::size_t zeichen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (zeichen++ == n) return text.substr(0, i);
    }
    return text;
}

Zusammenfassung vonGrundAuf(const std::vector<eintrag>& eintraege, Zeitpunkt letzteAenderung,
                            Zeitpunkt jetzt, std::optional<LimitWerte> limits) {
    constexpr const char* kuerzel[7] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    std::array<Zeitpunkt, 8> mitternacht;
    const Zeitpunkt erster = plusKalendertage(lokaleMitternacht(jetzt), -6);
    for (int i = 0; i < 8; ++i) mitternacht[i] = plusKalendertage(erster, i);

    Zusammenfassung s;
    s.Typ = "daten";
    const LokaleZeit l = lokal(jetzt);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", l.stunde, l.minute);
    s.Uhr = text;
    std::snprintf(text, sizeof text, "%02d.%02d.", l.tag, l.monat);
    s.Datum = text;
    s.Tage = std::vector<std::int64_t>(7, 0);
    s.Tagnamen = std::vector<std::string>{};
    for (int i = 0; i < 7; ++i) s.Tagnamen->push_back(kuerzel[lokal(mitternacht[i]).wochentag]);
    s.Limits = std::move(limits);

    std::unordered_map<std::string, std::int64_t> modelle, projekte;
    std::unordered_map<std::string, std::string> namen;  // display name per model id
    std::unordered_map<std::int64_t, std::int64_t> minuten;
    for (const eintrag& e : eintraege) {
        std::int64_t summe = e.ein;
        addiere(summe, e.aus);
        addiere(summe, e.cs);
        addiere(summe, e.cl);
        int tag = -1;
        if (e.zeit >= mitternacht[0] && e.zeit < mitternacht[7])
            for (tag = 6; e.zeit < mitternacht[tag];) --tag;
        if (tag >= 0) {
            addiere((*s.Tage)[tag], summe);
            auto [name, neu] = namen.try_emplace(e.modell);
            if (neu) name->second = modellName(e.modell);
            addiere(modelle[name->second], summe);
            addiere(projekte[e.projekt], summe);
        }
        if (tag == 6) {
            ++s.AnfragenHeute;
            addiere(s.Teile[0], e.ein);
            addiere(s.Teile[1], e.aus);
            addiere(s.Teile[2], e.cs);
            addiere(s.Teile[3], e.cl);
        }
        if (e.zeit > jetzt - seconds{60}) addiere(s.ProMinute, summe);
        if (e.zeit > jetzt - hours{24 * 7})
            addiere(minuten[floor<seconds>(e.zeit).time_since_epoch().count() / 60], summe);
    }
    s.Heute = (*s.Tage)[6];
    for (const std::int64_t tag : *s.Tage) addiere(s.Woche, tag);

    const std::vector<rang> m = sortiert(modelle);
    s.Modelle = std::vector<rang>(m.begin(), m.begin() + std::min<std::size_t>(4, m.size()));
    const std::vector<rang> p = sortiert(projekte);
    s.Projekte = std::vector<rang>{};
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (i < 5)
            s.Projekte->push_back({ersteZeichen(p[i].name, 26), p[i].wert});
        else
            addiere(s.ProjekteRest, p[i].wert);
    }
    s.AnzahlProjekte = static_cast<std::int64_t>(p.size());

    std::vector<std::int64_t> werte;
    for (const auto& [_, summe] : minuten) werte.push_back(summe);
    if (!werte.empty()) {
        std::sort(werte.begin(), werte.end());
        s.MinuteMax = werte[9 * werte.size() / 10];
    }
    s.Aktiv = letzteAenderung > jetzt - seconds{6};
    return s;
}

// ---- generated transcripts ----------------------------------------------------------------

// Transcripts written as a session would, round by round: new answers stamped mostly in the
// last hours, some days back, some in the future or on a midnight; later lines of earlier
// answers with higher (now and then lower) counts, in the same file or another; copies of
// refused answers. One file per working folder, one without any.
class Schreiber {
public:
    Schreiber(const fs::path& ordner, std::uint64_t saat) : zufall_(saat) {
        const char* ordnerNamen[] = {"/p/webshop",
                                     "/p/api",
                                     "/p/docs",
                                     "",
                                     "/p/ein-sehr-langer-projektname-mit-\xC3\xBCmlauten",
                                     "/p/x",
                                     "/q/api"};
        for (const char* cwd : ordnerNamen)
            dateien_.push_back({ordner / (std::to_string(dateien_.size()) + ".jsonl"), cwd});
    }

    void runde(Zeitpunkt jetzt, int neue, int spaetere) {
        for (int i = 0; i < neue; ++i) neueAntwort(jetzt);
        for (int i = 0; i < spaetere && !offen_.empty(); ++i) spaetereZeile();
        for (const auto& d : dateien_)
            if (fs::exists(d.pfad)) setzeZeit(d.pfad, jetzt - seconds{zahl(0, 30)});
    }

private:
    struct datei {
        fs::path pfad;
        std::string cwd;
    };

    std::int64_t zahl(std::int64_t von, std::int64_t bis) {
        return std::uniform_int_distribution<std::int64_t>(von, bis)(zufall_);
    }

    Zeitpunkt stempelUm(Zeitpunkt jetzt) {
        switch (zahl(0, 19)) {
            case 0:
                return jetzt - seconds{zahl(0, 9 * 86400)};  // days back, some too old
            case 1:
                return jetzt + seconds{zahl(0, 36 * 3600)};  // the future
            case 2:
                return plusKalendertage(lokaleMitternacht(jetzt), static_cast<int>(zahl(-7, 1)));
            case 3:
                return jetzt - seconds{60} + nanoseconds{zahl(-1, 1)};
            default:
                return jetzt - milliseconds{zahl(0, 6 * 3600 * 1000)};
        }
    }

    std::int64_t anzahl() {
        const std::int64_t r = zahl(0, 99);
        if (r < 5) return 0;
        if (r < 7) return INT64_MAX - zahl(0, 10);  // sums wrap
        return zahl(1, 5000);
    }

    void schreibe(const antwort& a, std::size_t d) {
        antwort z = a;
        z.cwd = dateien_[d].cwd;
        haengeAn(dateien_[d].pfad, z.json());
    }

    void neueAntwort(Zeitpunkt jetzt) {
        static const char* modelle[] = {"claude-sonnet-4-5-20250929",
                                        "claude-sonnet-4-5",
                                        "claude-opus-4-1",
                                        "claude-haiku-4-5",
                                        "claude-opus-4",
                                        "claude-3-5-haiku",
                                        "gpt-4o",
                                        "",
                                        "<synthetic>"};
        const auto n = ++zaehler_;
        antwort a{.id = "msg_" + std::to_string(n),
                  .req = "req_" + std::to_string(n),
                  .zeit = stempel(stempelUm(jetzt)),
                  .modell = modelle[zahl(0, 8)],
                  .ein = anzahl(),
                  .aus = anzahl(),
                  .cs = anzahl(),
                  .cl = anzahl()};
        const auto d =
            static_cast<std::size_t>(zahl(0, static_cast<std::int64_t>(dateien_.size()) - 1));
        schreibe(a, d);
        offen_.push_back({a, d});
        if (offen_.size() > 200) offen_.erase(offen_.begin());
    }

    void spaetereZeile() {
        auto& [a, d] =
            offen_[static_cast<std::size_t>(zahl(0, static_cast<std::int64_t>(offen_.size()) - 1))];
        for (std::int64_t* n : {&a.ein, &a.aus, &a.cs, &a.cl})
            if (zahl(0, 2) == 0 && *n < INT64_MAX / 2)
                *n = std::max<std::int64_t>(0, *n + zahl(-50, 3000));
        // A later line is stamped a little later; the entry keeps its first stamp.
        if (const auto t = leseRfc3339(a.zeit)) a.zeit = stempel(*t + seconds{zahl(0, 5)});
        const std::size_t ziel =
            zahl(0, 4) == 0
                ? static_cast<std::size_t>(zahl(0, static_cast<std::int64_t>(dateien_.size()) - 1))
                : d;
        schreibe(a, ziel);
    }

    std::mt19937_64 zufall_;
    std::vector<datei> dateien_;
    std::vector<std::pair<antwort, std::size_t>> offen_;  // answers that may get more lines
    std::uint64_t zaehler_ = 0;
};

// The points in time a round's summaries are taken at: the scan's own time, both sides of
// each window's edge for some entries, today's midnight, days before and after.
std::vector<Zeitpunkt> zeitpunkte(Zeitpunkt jetzt, const std::vector<eintrag>& eintraege,
                                  std::mt19937_64& zufall) {
    std::vector<Zeitpunkt> alle{jetzt, jetzt + nanoseconds{1}};
    for (int i = 0; i < 3 && !eintraege.empty(); ++i) {
        const Zeitpunkt t =
            eintraege[std::uniform_int_distribution<std::size_t>(0, eintraege.size() - 1)(zufall)]
                .zeit;
        for (const Dauer fenster : {Dauer{seconds{60}}, Dauer{hours{24 * 7}}})
            for (const Dauer d : {Dauer{0}, Dauer{-1}, Dauer{1}}) alle.push_back(t + fenster + d);
    }
    const Zeitpunkt mitternacht = lokaleMitternacht(jetzt);
    alle.insert(alle.end(), {mitternacht, mitternacht - nanoseconds{1}, jetzt - hours{50},
                             jetzt + hours{24 * 5 + 7}, jetzt});
    return alle;
}

void vergleiche(Verbrauch& v, Zeitpunkt jetzt, const std::vector<eintrag>& eintraege,
                std::mt19937_64& zufall) {
    const LimitWerte limits{LimitWert{12.5, 90}, std::nullopt};
    for (const Zeitpunkt t : zeitpunkte(jetzt, eintraege, zufall)) {
        const auto erwartet = alsJson(vonGrundAuf(eintraege, v.LetzteAenderung(), t, limits));
        const auto bekommen = alsJson(v.Zusammenfassen(limits, t));
        ASSERT_EQ(bekommen, erwartet)
            << "at " << rfc3339Lokal(t) << " after the scan at " << rfc3339Lokal(jetzt);
    }
}

struct beginn {
    const char* name;
    Zeitpunkt zeit;
    friend void PrintTo(const beginn& b, std::ostream* aus) { *aus << b.name; }
};

class SummeGleich : public ::testing::TestWithParam<beginn> {};

TEST_P(SummeGleich, RunningTotalsGiveTheRecordAddedUpAfresh) {
    Zeitzone berlin{"Europe/Berlin"};
    for (std::uint64_t saat = 1; saat <= 2; ++saat) {
        SCOPED_TRACE("seed " + std::to_string(saat));
        TempOrdner tmp;
        Schreiber schreiber(tmp.pfad(), saat);
        std::mt19937_64 zufall(saat * 7919);
        Verbrauch v({tmp.pfad()});
        Zeitpunkt jetzt = GetParam().zeit;
        for (int runde = 0; runde < 40; ++runde) {
            schreiber.runde(jetzt, 40, 25);
            v.Aktualisieren(jetzt);
            const std::vector<eintrag> eintraege = v.Eintraege();
            vergleiche(v, jetzt, eintraege, zufall);
            if (runde % 12 == 5) {
                // Another zone moves every midnight, so the day totals are built anew.
                Zeitzone neufundland{"America/St_Johns"};
                vergleiche(v, jetzt, eintraege, zufall);
            }
            if (testing::Test::HasFatalFailure()) return;
            jetzt += minutes{std::uniform_int_distribution<int>(60, 9 * 60)(zufall)};
        }
    }
}

// About eight days of rounds from each start, across the change to summer time (30 March
// 2025) and back (26 October 2025); entries age out of the ledger on the way.
INSTANTIATE_TEST_SUITE_P(Zeitumstellungen, SummeGleich,
                         ::testing::Values(beginn{"Sommerzeit", utc(2025, 3, 24, 9)},
                                           beginn{"Winterzeit", utc(2025, 10, 20, 9)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quendrel
