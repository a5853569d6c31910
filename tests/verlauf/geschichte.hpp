// A made-up history of transcripts over many days, and what the ledger's rules make of it per
// local day, model and project, worked out the plain way (tests/ledger/referenz.hpp), as the
// oracle for the store.
#pragma once

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "ledger/verbrauch.hpp"
#include "tests/ledger/referenz.hpp"
#include "tests/ledger/transkript.hpp"

namespace quendrel {

inline void PrintTo(const TagesZeile& z, std::ostream* aus) {
    *aus << z.Tag << " " << z.Modell << " " << z.Projekt << " " << z.Ein << "/" << z.Aus << "/"
         << z.Cs << "/" << z.Cl << " x" << z.Antworten;
}

}  // namespace quendrel

namespace quendrel::test {

// The first local midnight of the days a ledger scanning at `t` holds whole.
inline Zeitpunkt ersterVollerTag(Zeitpunkt t) {
    const Zeitpunkt grenze = t - std::chrono::hours{24 * 8};
    const Zeitpunkt m = lokaleMitternacht(grenze);
    return m < grenze ? plusKalendertage(m, 1) : m;
}

struct geschichtsDatei {
    fs::path pfad;
    Zeitpunkt zeit;  // of its last answer, also its modification time
};

// Writes `tage` days of sessions ending at `jetzt` below `ordner`, one file per session: three
// projects and three models, answers written as one to three lines with the output growing,
// an answer at 23:59:59 and one at 00:00:00 local on each day, and every fourth session resumed
// in a second file of the same project that repeats its lines.
inline std::vector<geschichtsDatei> schreibeGeschichte(const fs::path& ordner, Zeitpunkt jetzt,
                                                       int tage, unsigned saat = 7) {
    static const char* projekte[] = {"/home/anna/webshop", "/home/anna/api", "/srv/R&D-tools"};
    static const char* modelle[] = {"claude-sonnet-4-5-20250929", "claude-opus-4-1",
                                    "claude-haiku-4-5"};
    std::mt19937 zufall(saat);
    auto zahl = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(zufall); };
    std::vector<geschichtsDatei> dateien;
    int nummer = 0;
    const Zeitpunkt heute = lokaleMitternacht(jetzt);
    for (int d = tage - 1; d >= 0; --d) {
        const Zeitpunkt tag = plusKalendertage(heute, -d);
        const Zeitpunkt ende = d == 0 ? jetzt : plusKalendertage(tag, 1);
        for (int s = 0; s < 3; ++s) {
            const int sitzung = nummer++;
            antwort a;
            a.cwd = projekte[zahl(0, 2)];
            a.modell = modelle[zahl(0, 2)];
            std::string text;
            Zeitpunkt zuletzt = tag;
            const int anzahl = zahl(2, 6);
            for (int i = 0; i < anzahl; ++i) {
                Zeitpunkt t = tag + std::chrono::seconds{zahl(60, 86'000)};
                if (s == 0 && i == 0) t = tag;  // midnight itself
                if (s == 1 && i == 0) t = plusKalendertage(tag, 1) - std::chrono::seconds{1};
                if (t >= ende) t = ende - std::chrono::seconds{1};
                zuletzt = std::max(zuletzt, t);
                a.id = "msg_" + std::to_string(sitzung) + "_" + std::to_string(i);
                a.req = "req_" + std::to_string(sitzung) + "_" + std::to_string(i);
                a.zeit = stempel(t);
                a.ein = zahl(1, 50);
                a.cs = zahl(0, 5000);
                a.cl = zahl(0, 90000);
                for (int zeile = zahl(1, 3), aus = zahl(1, 20); zeile > 0;
                     --zeile, aus += zahl(1, 400)) {
                    a.aus = aus;
                    text += a.json();
                }
            }
            auto neu = [&](const std::string& name) {
                const fs::path p = ordner / ("p" + std::to_string(sitzung % 5)) / name;
                schreibe(p, text);
                setzeZeit(p, zuletzt);
                dateien.push_back({p, zuletzt});
            };
            neu("s" + std::to_string(sitzung) + ".jsonl");
            if (sitzung % 4 == 3) neu("s" + std::to_string(sitzung) + "-fortgesetzt.jsonl");
        }
    }
    return dateien;
}

inline std::string datumVon(Zeitpunkt t) {
    const LokaleZeit l = lokal(lokaleMitternacht(t));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", l.jahr, l.monat, l.tag);
    return text;
}

// The rows the ledger's rules give for these files, entries from `ab` on, by day, model and
// project.
inline std::vector<TagesZeile> erwarteteTage(const std::vector<geschichtsDatei>& dateien,
                                             Zeitpunkt jetzt, Zeitpunkt ab = nullZeit) {
    std::vector<std::string> inhalte;
    for (const auto& d : dateien) {
        std::ifstream ein(d.pfad, std::ios::binary);
        inhalte.emplace_back(std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>());
    }
    std::map<std::tuple<std::string, std::string, std::string>, TagesZeile> tage;
    for (const eintrag& e : referenzEintraege(inhalte, jetzt, ab)) {
        TagesZeile& z = tage[{datumVon(e.zeit), e.modell, e.projekt}];
        z.Tag = datumVon(e.zeit);
        z.Modell = e.modell;
        z.Projekt = e.projekt;
        z.Ein += e.ein;
        z.Aus += e.aus;
        z.Cs += e.cs;
        z.Cl += e.cl;
        ++z.Antworten;
    }
    std::vector<TagesZeile> zeilen;
    for (auto& [_, z] : tage) zeilen.push_back(std::move(z));
    return zeilen;
}

}  // namespace quendrel::test
