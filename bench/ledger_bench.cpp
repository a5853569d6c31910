// Speed and memory of the usage ledger over a corpus from quendrel-korpus, each figure beside
// a baseline measured in the same run:
//
//   quendrel-bench-ledger erster <corpus> [runs]   first scan: GB/s, ratio, resident size
//   quendrel-bench-ledger nurscan <corpus> [runs]  the first scan alone, for a profiler
//   quendrel-bench-ledger ruhig <corpus> [turns]   steady turn and summary: CPU per call
//   quendrel-bench-ledger summe <corpus> [calls]   the summary alone: CPU per call
//   quendrel-bench-ledger unfertig <folder> [MB]    a transcript whose one line never ends
//   quendrel-bench-ledger tage <folder> [days]      the ledger's memory over many days
//   quendrel-bench-ledger riesig <folder> [MB]      peak memory of one answer on a huge line of
//   quendrel-bench-ledger riesigtext <folder> [MB]  small values, or of one long text
//
// The first-scan mode should run in a fresh process, so the resident size is the ledger's.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <simdjson.h>
#include <sys/stat.h>

#include "base/pfad.hpp"
#include "bench/uhren.hpp"
#include "ledger/ordner.hpp"
#include "ledger/schluesselmenge.hpp"
#include "ledger/verbrauch.hpp"
#include "ledger/zeile.hpp"

namespace fs = std::filesystem;
using namespace quendrel;

namespace {

struct datei {
    std::string pfad;
    std::int64_t groesse;
};

// Resident and peak resident size in MiB, from /proc/self/status.
std::pair<double, double> speicher() {
    std::ifstream status("/proc/self/status");
    std::string zeile;
    double rss = 0, spitze = 0;
    while (std::getline(status, zeile)) {
        if (zeile.rfind("VmRSS:", 0) == 0) rss = std::atof(zeile.c_str() + 6) / 1024;
        if (zeile.rfind("VmHWM:", 0) == 0) spitze = std::atof(zeile.c_str() + 6) / 1024;
    }
    return {rss, spitze};
}

Zeitpunkt korpusJetzt(const fs::path& korpus) {
    long long ns = 0;
    std::ifstream(korpus / "jetzt.txt") >> ns;
    return Zeitpunkt{std::chrono::nanoseconds{ns}} + std::chrono::minutes{1};
}

std::vector<fs::path> ordnerVon(const fs::path& korpus) {
    return {korpus / ".claude/projects", korpus / ".config/claude/projects"};
}

// The files a first scan reads, in walk order.
std::vector<datei> dateienVon(const fs::path& korpus, Zeitpunkt jetzt) {
    std::vector<datei> alle;
    for (const auto& o : ordnerVon(korpus))
        durchlaufe(o, ".jsonl", [&](const std::string& p, const dateiStand& s) {
            if (s.geaendert >= jetzt - std::chrono::hours{24 * 8}) alle.push_back({p, s.groesse});
        });
    return alle;
}

// Reads every file in 1 MiB pieces, handing each complete line to `zeile` (none for a plain
// read). The line is followed by readable padding.
template <typename F>
void leseAlle(const std::vector<datei>& dateien, F&& zeile, bool zeilen = true) {
    std::vector<char> puffer((1 << 20) + simdjson::SIMDJSON_PADDING);
    for (const datei& d : dateien) {
        std::FILE* f = std::fopen(d.pfad.c_str(), "rb");
        if (!f) continue;
        std::size_t belegt = 0;
        for (;;) {
            if (belegt + 1 >= puffer.size() - simdjson::SIMDJSON_PADDING)
                puffer.resize(puffer.size() * 2);
            const std::size_t n = std::fread(
                puffer.data() + belegt, 1, puffer.size() - simdjson::SIMDJSON_PADDING - belegt, f);
            if (n == 0) break;
            belegt += n;
            if (!zeilen) {
                belegt = 0;
                continue;
            }
            std::size_t anfang = 0;
            while (const void* lf = std::memchr(puffer.data() + anfang, '\n', belegt - anfang)) {
                const std::size_t ende = static_cast<const char*>(lf) - puffer.data();
                zeile(std::string_view(puffer.data() + anfang, ende - anfang));
                anfang = ende + 1;
            }
            std::memmove(puffer.data(), puffer.data() + anfang, belegt - anfang);
            belegt -= anfang;
        }
        std::fclose(f);
    }
}

int ersterDurchlauf(const fs::path& korpus, int laeufe) {
    const Zeitpunkt jetzt = korpusJetzt(korpus);
    const std::vector<datei> dateien = dateienVon(korpus, jetzt);
    double bytes = 0;
    for (const datei& d : dateien) bytes += static_cast<double>(d.groesse);
    leseAlle(
        dateien, [](std::string_view) {}, false);  // warms the page cache
    const auto [rssVorher, _] = speicher();

    std::size_t eintraege = 0;
    double rss = 0, spitze = 0;
    const auto scanLauf = [&](int i) {
        Verbrauch v(ordnerVon(korpus));
        v.Aktualisieren(jetzt);
        if (i == 0) {
            eintraege = v.Eintraege().size();
            std::tie(rss, spitze) = speicher();
        }
    };
    const auto leseLauf = [&](int) {
        leseAlle(
            dateien, [](std::string_view) {}, false);
    };
    simdjson::dom::parser dom;
    std::size_t gueltig = 0;
    const auto domLauf = [&](int) {
        gueltig = 0;
        leseAlle(dateien, [&](std::string_view z) {
            simdjson::dom::element e;
            gueltig +=
                !dom.parse(reinterpret_cast<const std::uint8_t*>(z.data()), z.size(), false).get(e);
        });
    };
    simdjson::ondemand::parser od;
    std::int64_t summe = 0;
    const auto odLauf = [&](int) {
        summe = 0;
        leseAlle(dateien, [&](std::string_view z) {
            simdjson::ondemand::document d;
            if (od.iterate(z.data(), z.size(), z.size() + simdjson::SIMDJSON_PADDING).get(d))
                return;
            std::int64_t n;
            if (!d["message"]["usage"]["output_tokens"].get_int64().get(n)) summe += n;
        });
    };
    // The runs take turns, so that a machine busy with something else for a while slows the
    // scan and its baselines alike; the ratio of each round is kept beside the best times.
    zeiten scan, lesen, domZeit, odZeit;
    std::vector<double> verhaeltnis;
    const auto nimm = [](zeiten& beste, const zeiten& z) {
        beste.cpu = std::min(beste.cpu, z.cpu);
        beste.wand = std::min(beste.wand, z.wand);
    };
    for (int i = 0; i < laeufe; ++i) {
        const zeiten s = besteZeit(1, [&](int) { scanLauf(i); });
        const zeiten o = besteZeit(1, odLauf);
        nimm(scan, s);
        nimm(odZeit, o);
        nimm(domZeit, besteZeit(1, domLauf));
        nimm(lesen, besteZeit(1, leseLauf));
        verhaeltnis.push_back(o.cpu / s.cpu);
    }
    std::sort(verhaeltnis.begin(), verhaeltnis.end());

    const auto gbs = [&](const zeiten& z) {
        static char text[64];
        std::snprintf(text, sizeof text, "%5.2f GB/s CPU (%5.2f GB/s wall)", bytes / z.cpu / 1e9,
                      bytes / z.wand / 1e9);
        return std::string(text);
    };
    std::printf("corpus: %zu files, %.1f MB, %zu entries, %zu valid lines (usage sum %lld)\n",
                dateien.size(), bytes / 1e6, eintraege, gueltig, static_cast<long long>(summe));
    std::printf("first scan:                                %s  best of %d\n", gbs(scan).c_str(),
                laeufe);
    std::printf("  baseline On-Demand usage sum, each line: %s\n", gbs(odZeit).c_str());
    std::printf(
        "  first scan / On-Demand:                  %5.2f CPU best to best, %5.2f median of the "
        "rounds (%5.2f wall; goal >= 1.0)\n",
        odZeit.cpu / scan.cpu, verhaeltnis[verhaeltnis.size() / 2], odZeit.wand / scan.wand);
    std::printf("  baseline simdjson DOM parse, every line: %s\n", gbs(domZeit).c_str());
    std::printf("  baseline read (cat):                     %s\n", gbs(lesen).c_str());
    std::printf(
        "resident after first scan: %.1f MiB, peak %.1f MiB (process before: %.1f MiB; "
        "goal < 64 MiB)\n",
        rss, spitze, rssVorher);
    return 0;
}

// The first scan and nothing else, so that a profile shows only its cost.
int nurScan(const fs::path& korpus, int laeufe) {
    const Zeitpunkt jetzt = korpusJetzt(korpus);
    const zeiten z = besteZeit(laeufe, [&](int) {
        Verbrauch v(ordnerVon(korpus));
        v.Aktualisieren(jetzt);
    });
    std::printf("first scan: %.3f s CPU (%.3f s wall), best of %d\n", z.cpu, z.wand, laeufe);
    return 0;
}

std::string antwortZeile(const std::string& id, const std::string& req, Zeitpunkt t);

// CPU seconds per call of `turn`, over `runden` calls.
template <typename F>
double jeRunde(int runden, F&& turn) {
    const double c0 = cpuSekunden();
    for (int i = 0; i < runden; ++i) turn(i);
    return (cpuSekunden() - c0) / runden;
}

int ruhigeRunde(const fs::path& korpus, int runden) {
    using std::chrono::milliseconds;
    const Zeitpunkt jetzt = korpusJetzt(korpus);
    // New answers go to a file of their own, made before the first scan.
    const fs::path extra = korpus / "ruhig-neu";
    fs::remove_all(extra);
    fs::create_directories(extra / "x");
    const fs::path neueDatei = extra / "x" / "a.jsonl";
    std::ofstream(neueDatei, std::ios::binary).flush();
    std::vector<fs::path> ordner = ordnerVon(korpus);
    ordner.push_back(extra);
    Verbrauch gelaufen(ordner);
    Verbrauch gemeldet(ordner, Verbrauch::standardBlock, Verbrauch::standardZeilenGrenze,
                       Suchweise::benachrichtigung);
    // The first summary builds the running totals that every later one keeps up.
    for (Verbrauch* v : {&gelaufen, &gemeldet}) {
        v->Aktualisieren(jetzt);
        v->Zusammenfassen(std::nullopt, jetzt);
    }
    const std::vector<datei> dateien = dateienVon(korpus, jetzt);
    const std::size_t eintraege = gemeldet.Eintraege().size();
    const auto runde = [&](Verbrauch& v, Zeitpunkt t) {
        v.Aktualisieren(t);
        if (v.Zusammenfassen(std::nullopt, t).Typ.empty()) std::abort();
    };
    const auto haengeAn = [&](int i) {
        const std::string n = "msg_ruhig" + std::to_string(i);
        std::ofstream(neueDatei, std::ios::binary | std::ios::app)
            << antwortZeile(n, n, jetzt - std::chrono::seconds{1});
    };

    // Within the minute, so that no safety walk falls into the loops below.
    const double ruhig = jeRunde(runden, [&](int i) { runde(gemeldet, jetzt + milliseconds{i}); });
    const double eineZeile = jeRunde(runden, [&](int i) {
        haengeAn(i);
        runde(gemeldet, jetzt + milliseconds{runden + i});
    });
    const double anhaengen = jeRunde(runden, [&](int i) { haengeAn(runden + i); });
    const double durchlauf = jeRunde(runden, [&](int) { runde(gelaufen, jetzt); });
    const double stats = jeRunde(runden, [&](int) {
        for (const datei& d : dateien) {
            struct stat st;
            stat(d.pfad.c_str(), &st);
        }
    });
    const double leer = jeRunde(runden, [&](int) {
        for (std::size_t k = 0; k < dateien.size(); ++k) {
            struct stat st;
            lstat("/", &st);
        }
    });
    // What the forecasts ask the ledger each turn for three caps (the five hours, the week, the
    // week of one model): the tokens since each window began, and over the ten minutes up to
    // the turn, a second later each time.
    const auto fragenUm = [&](Zeitpunkt t) {
        const Zeitpunkt kurz = t - std::chrono::minutes{10};
        return std::vector<Verbrauch::TokenFrage>{
            {jetzt - std::chrono::hours{3}, ""},          {kurz, ""},
            {jetzt - std::chrono::hours{24 * 5}, ""},     {kurz, ""},
            {jetzt - std::chrono::hours{24 * 5}, "opus"}, {kurz, "opus"}};
    };
    const double vorschau = jeRunde(runden, [&](int i) {
        if (gemeldet.TokensSeit(fragenUm(jetzt + std::chrono::seconds{i})).size() != 6)
            std::abort();
    });
    fs::remove_all(extra);

    std::printf("corpus: %zu files, %zu entries\n", dateien.size(), eintraege);
    std::printf("steady turn, nothing new (notified scan + summary): %6.3f ms CPU (goal <= 0.5)\n",
                ruhig * 1e3);
    std::printf("steady turn, one new line in one file:              %6.3f ms CPU (goal <= 1)\n",
                eineZeile * 1e3);
    std::printf("  of which appending the line itself:               %6.3f ms CPU\n",
                anhaengen * 1e3);
    std::printf("the forecasts' token questions, three caps:         %6.3f ms CPU\n",
                vorschau * 1e3);
    std::printf("turn that walks every file (once a minute):          %6.3f ms CPU\n",
                durchlauf * 1e3);
    std::printf("  nothing new, with that walk spread over 60 turns: %6.3f ms CPU\n",
                (ruhig + durchlauf / 60) * 1e3);
    std::printf("  baseline stat() of every file:                    %6.3f ms CPU\n", stats * 1e3);
    std::printf(
        "  baseline lstat(\"/\") once per file:               %6.3f ms CPU (system call floor)\n",
        leer * 1e3);
    return 0;
}

// One lean usage line, for the simulated days and the summary's new answers.
std::string antwortZeile(const std::string& id, const std::string& req, Zeitpunkt t) {
    const auto sek = std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count();
    char stempel[32];
    const std::time_t zeit = sek;
    std::tm tm{};
    gmtime_r(&zeit, &tm);
    std::strftime(stempel, sizeof stempel, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return R"({"cwd":"/home/anna/webshop","message":{"id":")" + id +
           R"(","model":"claude-sonnet-4-5-20250929","usage":{"input_tokens":3,)"
           R"("cache_creation_input_tokens":420,"cache_read_input_tokens":18000,)"
           R"("output_tokens":250}},"requestId":")" +
           req + R"(","type":"assistant","timestamp":")" + stempel + "\"}\n";
}

// CPU seconds per loop that adds up the four counts of `anzahl` entries shaped like the
// ledger's, each once: what a summary that walks every entry cannot beat.
double schleifeUeberAlle(std::size_t anzahl, Zeitpunkt jetzt, int runden) {
    struct satz {
        Zeitpunkt zeit;
        std::int64_t ein, aus, cs, cl;
        std::uint32_t modell, projekt;
    };
    std::vector<satz> saetze(anzahl, satz{jetzt, 1, 2, 3, 4, 0, 0});
    volatile std::int64_t ergebnis = 0;
    const double c0 = cpuSekunden();
    for (int i = 0; i < runden; ++i) {
        std::int64_t gesamt = 0;
        for (const satz& s : saetze) gesamt += s.ein + s.aus + s.cs + s.cl + (s.zeit > jetzt);
        ergebnis = ergebnis + gesamt;
    }
    return (cpuSekunden() - c0) / runden;
}

// The summary over the corpus's entries: as the steady turn makes it, right after a scan
// that read one new answer, and on a new day (when the totals per day are built anew, once
// a day). One answer a call is appended to a file of its own below <corpus>/summe-neu.
int summeAllein(const fs::path& korpus, int runden) {
    const Zeitpunkt jetzt = korpusJetzt(korpus);
    const fs::path extra = korpus / "summe-neu";
    fs::remove_all(extra);
    fs::create_directories(extra / "x");
    std::vector<fs::path> ordner = ordnerVon(korpus);
    ordner.push_back(extra);
    Verbrauch v(ordner);
    v.Aktualisieren(jetzt);
    const std::size_t ohneSummen = v.Bestand().bytes;
    v.Zusammenfassen(std::nullopt, jetzt);  // builds the running totals
    const std::size_t mitSummen = v.Bestand().bytes;
    const std::size_t eintraege = v.Eintraege().size();

    double c0 = cpuSekunden();
    for (int i = 0; i < runden; ++i) v.Zusammenfassen(std::nullopt, jetzt);
    const double ruhig = (cpuSekunden() - c0) / runden;

    const int neuRunden = std::max(1, runden / 4);  // each costs a whole scan besides
    double neu = 0;
    for (int i = 0; i < neuRunden; ++i) {
        const std::string n = std::to_string(i);
        std::ofstream(extra / "x" / "a.jsonl", std::ios::binary | std::ios::app)
            << antwortZeile("msg_neu" + n, "req_neu" + n, jetzt - std::chrono::seconds{1});
        v.Aktualisieren(jetzt);
        c0 = cpuSekunden();
        v.Zusammenfassen(std::nullopt, jetzt);
        neu += cpuSekunden() - c0;
    }
    neu /= neuRunden;

    c0 = cpuSekunden();
    for (int i = 0; i < runden; ++i)
        v.Zusammenfassen(std::nullopt, jetzt + std::chrono::hours{24 * (i % 2)});
    const double neuerTag = (cpuSekunden() - c0) / runden;
    const double schleife = schleifeUeberAlle(eintraege, jetzt, runden);
    fs::remove_all(extra);

    std::printf("ledger: %zu entries, %.1f MiB, of which the summary's running totals %.1f MiB\n",
                eintraege, static_cast<double>(mitSummen) / (1 << 20),
                static_cast<double>(mitSummen - ohneSummen) / (1 << 20));
    std::printf("summary alone:                          %6.3f ms CPU (goal <= 0.3 ms)\n",
                ruhig * 1e3);
    std::printf("summary after a scan read one answer:   %6.3f ms CPU\n", neu * 1e3);
    std::printf("summary on a new day (once a day):      %6.3f ms CPU\n", neuerTag * 1e3);
    std::printf("  baseline loop adding up every entry:  %6.3f ms CPU\n", schleife * 1e3);
    return 0;
}

// A transcript of `mb` MiB of zero bytes without a line feed (made once in `ordner`): the
// first scan, then the turns after it while the file stays as it is. Each beside a plain read
// of the file.
int unfertigeZeile(const fs::path& ordner, int mb) {
    const fs::path wurzel = ordner / "projects";
    const fs::path pfad = wurzel / "x" / "a.jsonl";
    const auto groesse = static_cast<std::uintmax_t>(mb) << 20;
    std::error_code fehler;
    if (fs::file_size(pfad, fehler) != groesse) {
        fs::create_directories(pfad.parent_path());
        std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
        const std::vector<char> nullen(1 << 20, 0);
        for (int i = 0; i < mb; ++i)
            aus.write(nullen.data(), static_cast<std::streamsize>(nullen.size()));
    }
    const Zeitpunkt jetzt = quendrel::jetzt();
    const std::vector<datei> dateien{{pfadText(pfad), static_cast<std::int64_t>(groesse)}};
    leseAlle(
        dateien, [](std::string_view) {}, false);  // warms the page cache

    Verbrauch v({wurzel});
    const zeiten erste = besteZeit(1, [&](int) { v.Aktualisieren(jetzt); });
    const double spitze = speicher().second;
    constexpr int runden = 5;
    const zeiten runde = besteZeit(runden, [&](int) { v.Aktualisieren(jetzt); });
    const zeiten lesen = besteZeit(1, [&](int) {
        leseAlle(
            dateien, [](std::string_view) {}, false);
    });
    std::printf("file: %d MiB of zero bytes, no line feed\n", mb);
    std::printf("first scan:              %8.1f ms CPU (%8.1f ms wall), peak resident %.1f MiB\n",
                erste.cpu * 1e3, erste.wand * 1e3, spitze);
    std::printf("turn after it (best of %d): %6.3f ms CPU (%8.3f ms wall)\n", runden,
                runde.cpu * 1e3, runde.wand * 1e3);
    std::printf("  baseline read (cat):   %8.1f ms CPU (%8.1f ms wall)\n", lesen.cpu * 1e3,
                lesen.wand * 1e3);
    return 0;
}

// One answer whose line is `mb` MiB: the usage first, then content of many small values (the
// worst case for a parser's index: a value every two bytes) or one long text. Made afresh in
// `ordner` and scanned by a fresh ledger; the peak resident size beside that of reading the
// same line with the whole-line parser alone, in the same process, after it.
int riesigeZeile(const fs::path& ordner, int mb, bool text) {
    const fs::path wurzel = ordner / "projects";
    const fs::path pfad = wurzel / "x" / (text ? "text.jsonl" : "zahlen.jsonl");
    const Zeitpunkt jetzt = quendrel::jetzt();
    std::string zeile = antwortZeile("msg_riesig", "req_riesig", jetzt - std::chrono::seconds{1});
    zeile.pop_back();  // the line feed
    zeile.pop_back();  // the closing brace
    const std::size_t inhalt = (static_cast<std::size_t>(mb) << 20) - zeile.size() - 20;
    zeile += text ? ",\"content\":\"" : ",\"content\":[";
    for (std::size_t i = 0; i < inhalt / 2; ++i) zeile += text ? "ab" : "1,";
    zeile += text ? "x\"}\n" : "1]}\n";
    fs::remove_all(wurzel);
    fs::create_directories(pfad.parent_path());
    std::ofstream(pfad, std::ios::binary) << zeile;
    const double laenge = static_cast<double>(zeile.size()) / (1 << 20);

    const double vorher = speicher().first;
    Verbrauch v({wurzel});
    const zeiten scan = besteZeit(1, [&](int) { v.Aktualisieren(jetzt); });
    const double spitze = speicher().second - vorher;
    const std::size_t gezaehlt = v.Eintraege().size();

    // The same line read whole, as every line was before: the line in memory and its parse.
    zeile.pop_back();
    const simdjson::padded_string gepolstert(zeile);
    zeile = std::string();
    const double vorherGanz = speicher().first;
    zeilenLeser ganz(SIZE_MAX);
    const zeiten ganzZeit = besteZeit(1, [&](int) { (void)ganz.lies(gepolstert); });
    const double spitzeGanz = speicher().second - vorherGanz;
    std::printf("one line of %.0f MiB, %s; counted: %zu\n", laenge,
                text ? "one long text" : "a value every two bytes", gezaehlt);
    std::printf(
        "scan:                      %8.1f ms CPU, peak resident +%7.1f MiB (%.1f x the line)\n",
        scan.cpu * 1e3, spitze, spitze / laenge);
    std::printf(
        "  baseline whole-line parse: %6.1f ms CPU, peak resident +%7.1f MiB (%.1f x the line)\n",
        ganzZeit.cpu * 1e3, spitzeGanz, spitzeGanz / laenge);
    fs::remove_all(wurzel);
    return 0;
}

// A heavy user's days: `proTag` answers a day in sessions of 200, one scan a day after them,
// transcripts deleted after 30 days (Claude Code's own clean-up). The ledger's bytes beside
// those of a key set that keeps every key met, as the ledger did before keys aged out.
int vieleTage(const fs::path& ordner, int tage) {
    using namespace std::chrono;
    constexpr int proTag = 10000, proSitzung = 200, aufbewahrt = 30;
    const fs::path wurzel = ordner / "tage";
    fs::remove_all(wurzel);
    const Zeitpunkt anfang{sys_days{year{2025} / 1 / 1}};
    Verbrauch v({wurzel});
    schluesselMenge alle;
    const auto mib = [](std::size_t b) { return static_cast<double>(b) / (1 << 20); };
    std::printf("%d answers a day, transcripts deleted after %d days\n", proTag, aufbewahrt);
    std::printf(
        "  day   keys held     key set   files known   entries   ledger in all   "
        "baseline: a key set that keeps every key\n");
    std::uint64_t n = 0;
    for (int tag = 1; tag <= tage; ++tag) {
        const Zeitpunkt morgen = anfang + days{tag - 1};
        const fs::path heute = wurzel / ("tag" + std::to_string(tag));
        fs::create_directories(heute);
        for (int s = 0; s < proTag / proSitzung; ++s) {
            const fs::path pfad = heute / ("s" + std::to_string(s) + ".jsonl");
            std::string text;
            for (int i = 0; i < proSitzung; ++i, ++n) {
                char zahl[32];
                std::snprintf(zahl, sizeof zahl, "%024llu", static_cast<unsigned long long>(n));
                const std::string id = std::string("msg_01") + zahl,
                                  req = std::string("req_011") + zahl;
                text +=
                    antwortZeile(id, req, morgen + hours{8} + seconds{3 * (s * proSitzung + i)});
                alle.einfuegen(id + "|" + req, {});
            }
            std::ofstream(pfad, std::ios::binary) << text;
            fs::last_write_time(pfad, file_clock::from_sys(morgen + hours{22}));
        }
        if (tag > aufbewahrt) fs::remove_all(wurzel / ("tag" + std::to_string(tag - aufbewahrt)));
        v.Aktualisieren(morgen + hours{23});
        if (tag == 1 || tag % 10 == 0 || tag == tage) {
            const Verbrauch::Umfang u = v.Bestand();
            std::printf(
                "  %3d   %9zu   %5.1f MiB   %11zu   %7zu   %9.1f MiB   %5.1f MiB (%zu keys)\n", tag,
                u.schluessel, mib(u.schluesselBytes), u.dateien, u.eintraege, mib(u.bytes),
                mib(alle.bytes()), alle.anzahl());
        }
    }
    fs::remove_all(wurzel);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(
            stderr,
            "quendrel-bench-ledger erster|ruhig|summe|unfertig|tage|riesig|riesigtext <corpus> "
            "[runs]\n");
        return 2;
    }
    const std::string modus = argv[1];
    const int n = argc > 3 ? std::atoi(argv[3]) : 0;
    if (modus == "erster") return ersterDurchlauf(argv[2], n > 0 ? n : 5);
    if (modus == "nurscan") return nurScan(argv[2], n > 0 ? n : 5);
    if (modus == "ruhig") return ruhigeRunde(argv[2], n > 0 ? n : 200);
    if (modus == "summe") return summeAllein(argv[2], n > 0 ? n : 200);
    if (modus == "unfertig") return unfertigeZeile(argv[2], n > 0 ? n : 1000);
    if (modus == "tage") return vieleTage(argv[2], n > 0 ? n : 60);
    if (modus == "riesig") return riesigeZeile(argv[2], n > 0 ? n : 200, false);
    if (modus == "riesigtext") return riesigeZeile(argv[2], n > 0 ? n : 200, true);
    return 2;
}
