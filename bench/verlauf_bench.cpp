// Benchmarks of the history store, each beside its baseline from the same run:
//   quendrel-bench-verlauf erster <corpus> [runs]  the first start taking in every day, with
//                                                  the store and without (the ledger alone)
//   quendrel-bench-verlauf jahr [runs]             a year of day rows for 20 projects and 5
//                                                  models: the file's size, and the Verlauf
//                                                  view's 90-day query beside the bare read
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/uhren.hpp"
#include "ledger/verbrauch.hpp"
#include "verlauf/auszug.hpp"
#include "verlauf/speicher.hpp"
#include "verlauf/verlauf.hpp"

namespace fs = std::filesystem;
using namespace quendrel;

namespace {

Zeitpunkt korpusJetzt(const fs::path& korpus) {
    long long ns = 0;
    std::ifstream(korpus / "jetzt.txt") >> ns;
    return Zeitpunkt{std::chrono::nanoseconds{ns}} + std::chrono::minutes{1};
}

fs::path neueDatei(const char* name) {
    const fs::path ordner =
        fs::temp_directory_path() / ("quendrel-bench-" + std::to_string(::getpid()));
    fs::create_directories(ordner);
    const fs::path datei = ordner / name;
    for (const char* e : {"", "-wal", "-shm"}) fs::remove(datei.string() + e);
    return datei;
}

VerlaufEinstellungen synchron(const fs::path& datei) {
    VerlaufEinstellungen e;
    e.Datei = datei;
    e.Arbeiter = false;
    return e;
}

double groesseMiB(const fs::path& datei) {
    double s = 0;
    for (const char* e : {"", "-wal"}) {
        std::error_code f;
        const auto n = fs::file_size(datei.string() + e, f);
        if (!f) s += static_cast<double>(n);
    }
    return s / (1 << 20);
}

int erster(const fs::path& korpus, int laeufe) {
    const Zeitpunkt jetzt = korpusJetzt(korpus);
    const std::vector<fs::path> ordner = {korpus / ".claude/projects",
                                          korpus / ".config/claude/projects"};
    std::size_t zeilen = 0;
    const zeiten ohne = besteZeit(laeufe, [&] {
        Verbrauch v(ordner);
        v.Aktualisieren(jetzt, nullZeit);
    });
    const fs::path datei = neueDatei("erster.sqlite");
    const zeiten mit = besteZeit(laeufe, [&] {
        for (const char* e : {"", "-wal", "-shm"}) fs::remove(datei.string() + e);
        Verbrauch v(ordner);
        Verlauf s(synchron(datei));
        v.Aktualisieren(jetzt, s.Rueckblick(jetzt));
        s.Abgleichen(v);
        zeilen = s.Tage("0000-00-00", "9999-99-99").size();
    });
    std::printf("first start, every day taken in: ledger alone %.3f s CPU (%.3f s wall)\n",
                ohne.cpu, ohne.wand);
    std::printf("                 with the store:  %.3f s CPU (%.3f s wall), %zu day rows\n",
                mit.cpu, mit.wand, zeilen);
    std::printf("the store adds %.1f %% CPU (%.1f %% wall)\n", (mit.cpu / ohne.cpu - 1) * 100,
                (mit.wand / ohne.wand - 1) * 100);
    fs::remove_all(datei.parent_path());
    return 0;
}

int jahr(int laeufe) {
    const Zeitpunkt jetzt = quendrel::jetzt();
    const fs::path datei = neueDatei("jahr.sqlite");
    {
        // A ledger whose every day is old, so its rows go in as older days do.
        TagesStand stand;
        stand.Jetzt = jetzt;
        stand.FensterAb = "9999-12-31";
        const char* modelle[] = {"claude-opus-4-1", "claude-sonnet-4-5-20250929",
                                 "claude-haiku-4-5-20251001", "claude-opus-4-5-20251101",
                                 "claude-sonnet-4-20250514"};
        const Zeitpunkt heute = lokaleMitternacht(jetzt);
        for (int d = 364; d >= 0; --d) {
            const LokaleZeit l = lokal(plusKalendertage(heute, -d));
            char tag[16];
            std::snprintf(tag, sizeof tag, "%04d-%02d-%02d", l.jahr, l.monat, l.tag);
            for (const char* m : modelle)
                for (int p = 0; p < 20; ++p)
                    stand.Zeilen.push_back({tag, m, "projekt-mit-namen-" + std::to_string(p),
                                            1234 + d, 56789 + p, 2345678, 98765432, 321});
        }
        // Written in one go, as the first start writes the days it took in.
        verlaufSpeicher speicher(datei);
        const double w0 = wandSekunden();
        if (speicher.oeffne() != speicherStand::gut ||
            speicher.schreibeTage(stand) != speicherStand::gut)
            return 1;
        std::printf("a year of day rows: %zu rows written in %.3f s\n", stand.Zeilen.size(),
                    wandSekunden() - w0);
    }
    std::printf("a year of day rows for 20 projects and 5 models: %.2f MiB on disk\n",
                groesseMiB(datei));

    Verlauf s(synchron(datei));
    std::size_t n = 0;
    const int wieOft = 200;
    const zeiten roh = besteZeit(laeufe, [&] {
        for (int i = 0; i < wieOft; ++i) n += s.Tage("0000-00-00", "9999-99-99").size() > 0;
    });
    const zeiten ansicht = besteZeit(laeufe, [&] {
        for (int i = 0; i < wieOft; ++i) n += alsJson(verlaufAuszug(s, 90, jetzt)).size();
    });
    const zeiten nur90 = besteZeit(laeufe, [&] {
        for (int i = 0; i < wieOft; ++i) {
            const Zeitpunkt von = plusKalendertage(lokaleMitternacht(jetzt), -89);
            const LokaleZeit l = lokal(von);
            char tag[16];
            std::snprintf(tag, sizeof tag, "%04d-%02d-%02d", l.jahr, l.monat, l.tag);
            n += s.Tage(tag, "9999-99-99").size();
        }
    });
    std::printf("the Verlauf view's 90 days (query, totals, JSON): %.3f ms wall (%.3f ms CPU)\n",
                ansicht.wand / wieOft * 1e3, ansicht.cpu / wieOft * 1e3);
    std::printf("  baseline: reading the 90 days' rows alone %.3f ms; the whole year %.3f ms\n",
                nur90.wand / wieOft * 1e3, roh.wand / wieOft * 1e3);
    fs::remove_all(datei.parent_path());
    return n == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "quendrel-bench-verlauf erster <corpus> [runs] | jahr [runs]\n");
        return 2;
    }
    const std::string modus = argv[1];
    if (modus == "erster" && argc >= 3) return erster(argv[2], argc > 3 ? std::atoi(argv[3]) : 3);
    if (modus == "jahr") return jahr(argc > 2 ? std::atoi(argv[2]) : 5);
    return 2;
}
