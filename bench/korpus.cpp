// Writes a corpus of made-up Claude Code transcripts for the ledger benchmarks: sessions of
// user prompts, answers written as several lines with the same message and request ids,
// tool output from a few hundred bytes to hundreds of kilobytes, resumed sessions that
// repeat earlier lines, subagent files below session folders, both transcript folders, and
// times spread over the eight days before "now" (stored in jetzt.txt at the top).
//
//   quendrel-korpus <folder> [--mb N] [--dateien N] [--antworten N] [--mager] [--echt] [--saat N]
//
// Stops when the byte target (--mb) and the answer target (--antworten) are both reached.
// --mager shrinks every text, for a ledger with many entries in little space. --echt shapes the
// answers as Claude Code writes them today: thinking blocks with their signature, larger tool
// inputs and the output count growing from line to line toward the last, so that the lines of
// answers hold about 40 % of the bytes.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/zeit.hpp"

namespace fs = std::filesystem;
using namespace std::chrono;
using quendrel::Zeitpunkt;

namespace {

struct einstellung {
    fs::path ziel;
    std::int64_t bytes = 1100ll << 20;
    int dateien = 2000;
    std::int64_t antworten = 0;
    double mass = 1.0;  // scale of every text
    bool echt = false;
    std::uint64_t saat = 1;
};

std::mt19937_64 zufall;

double gleich() {
    return std::uniform_real_distribution<double>(0, 1)(zufall);
}
std::int64_t zwischen(std::int64_t a, std::int64_t b) {
    return std::uniform_int_distribution<std::int64_t>(a, b)(zufall);
}
// Log-normal sizes: most small, a long tail, clamped.
std::size_t groesse(double median, double streuung, double hoechstens, double mass) {
    const double x = median * std::exp(std::normal_distribution<double>(0, streuung)(zufall));
    return static_cast<std::size_t>(std::clamp(x * mass, 16.0, hoechstens));
}

std::string kennung(std::string_view vorne, int laenge) {
    static constexpr char zeichen[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string s(vorne);
    for (int i = 0; i < laenge; ++i) s += zeichen[zwischen(0, 61)];
    return s;
}

std::string uuid() {
    static constexpr char hex[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) s += '-';
        s += hex[zwischen(0, 15)];
    }
    return s;
}

// JSON string content, ready escaped: words, code, umlauts, emoji, line breaks, quotes and
// terminal escapes, cut at token boundaries (a space) so no escape is ever split.
class textVorrat {
public:
    textVorrat() {
        const char* woerter[] = {
            "the",      "function", "return",     "const", "für",     "Größe",
            "value",    "\\n",      "\\\"x\\\"",  "{",     "}",       "=>",
            "\\t",      "if",       "error:",     "✓",     "🙂",    "src/app/main.cpp:42:",
            "\\\\path", "int",      "\\u001b[0m", "self",  "async",   "await",
            "Ärger",    "import",   "data",       "}}\\n", "[1,2,3]", "0.5",
            "usage",    "tokens",   "ok",         "TODO",
        };
        std::string s;
        while (s.size() < (8u << 20)) {
            s += woerter[zwischen(0, std::size(woerter) - 1)];
            s += ' ';
        }
        vorrat_ = std::move(s);
    }
    std::string_view stueck(std::size_t laenge) const {
        laenge = std::min(laenge, vorrat_.size() / 2);
        std::size_t anfang = static_cast<std::size_t>(zwischen(0, vorrat_.size() - laenge - 1));
        anfang = vorrat_.find(' ', anfang) + 1;
        std::size_t ende = vorrat_.rfind(' ', anfang + laenge);
        if (ende <= anfang) ende = vorrat_.find(' ', anfang);
        return std::string_view(vorrat_).substr(anfang, ende - anfang);
    }

private:
    std::string vorrat_;
};

std::string stempel(Zeitpunkt t) {
    const auto ms = floor<milliseconds>(t);
    const auto tage = floor<days>(ms);
    const year_month_day d{tage};
    const hh_mm_ss z{ms - tage};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ",
                  static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()), static_cast<int>(z.hours().count()),
                  static_cast<int>(z.minutes().count()), static_cast<int>(z.seconds().count()),
                  static_cast<int>(z.subseconds().count()));
    return text;
}

struct sitzung {
    std::string id, cwd, zweig, version;
    bool nebenlauf = false;
    Zeitpunkt zeit;
    std::string eltern;  // uuid of the previous line
};

std::string kopf(sitzung& s, const char* typ) {
    const std::string eigene = uuid();
    std::string k = "{\"parentUuid\":" + (s.eltern.empty() ? "null" : "\"" + s.eltern + "\"") +
                    ",\"isSidechain\":" + (s.nebenlauf ? "true" : "false") +
                    ",\"userType\":\"external\",\"cwd\":\"" + s.cwd + "\",\"sessionId\":\"" + s.id +
                    "\",\"version\":\"" + s.version + "\",\"gitBranch\":\"" + s.zweig +
                    "\",\"type\":\"" + typ + "\"";
    s.eltern = eigene;
    return k + ",\"uuid\":\"" + eigene + "\"";
}

const char* modell() {
    const double x = gleich();
    if (x < 0.62) return "claude-sonnet-4-5-20250929";
    if (x < 0.85) return "claude-opus-4-1-20250805";
    if (x < 0.99) return "claude-haiku-4-5-20251001";
    return "<synthetic>";
}

// Moves the session's clock on, but never past the corpus's "now".
Zeitpunkt grenzeJetzt;
void weiter(sitzung& s, nanoseconds dauer) {
    s.zeit = std::min(s.zeit + dauer, grenzeJetzt);
}

// A thinking block's signature: base64 text of a few hundred to a few thousand bytes.
std::string signatur() {
    static constexpr char zeichen[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    const std::size_t laenge = groesse(1200, 0.6, 6000, 1.0) & ~std::size_t{3};
    for (std::size_t i = 0; i < laenge; ++i) s += zeichen[zwischen(0, 63)];
    return s;
}

struct schreiber {
    const textVorrat& text;
    double mass;
    bool echt;
    std::int64_t antworten = 0;

    std::string nutzerText(sitzung& s) {
        weiter(s, seconds{zwischen(5, 300)});
        return kopf(s, "user") + ",\"message\":{\"role\":\"user\",\"content\":\"" +
               std::string(text.stueck(groesse(300, 1.0, 8000, mass))) + "\"},\"timestamp\":\"" +
               stempel(s.zeit) + "\"}\n";
    }

    std::string werkzeugErgebnis(sitzung& s, const std::string& werkzeug) {
        weiter(s, seconds{zwischen(1, 40)});
        const std::string_view aus = text.stueck(groesse(1500, 1.6, 400000, mass));
        // Claude Code keeps the tool's output twice: in the message and in toolUseResult.
        return kopf(s, "user") +
               ",\"message\":{\"role\":\"user\",\"content\":[{\"tool_use_id\":\"" + werkzeug +
               "\",\"type\":\"tool_result\",\"content\":\"" + std::string(aus) +
               "\",\"is_error\":false}]},\"timestamp\":\"" + stempel(s.zeit) +
               "\",\"toolUseResult\":{\"stdout\":\"" + std::string(aus) +
               "\",\"stderr\":\"\",\"interrupted\":false}}\n";
    }

    std::string inhaltWerkzeug(std::string& werkzeug) {
        werkzeug = kennung("toolu_01", 22);
        const double median = echt ? 400 : 200;
        return "{\"type\":\"tool_use\",\"id\":\"" + werkzeug +
               "\",\"name\":\"Bash\",\"input\":{\"command\":\"" +
               std::string(text.stueck(groesse(median, 1.5, 60000, mass))) + "\"}}";
    }

    std::string inhaltText(bool denken) {
        std::string t = std::string("{\"type\":\"") + (denken ? "thinking" : "text") +
                        "\",\"text\":\"" +
                        std::string(text.stueck(groesse(600, 1.0, 20000, mass))) + "\"";
        if (denken && echt) t += ",\"signature\":\"" + signatur() + "\"";
        return t + "}";
    }

    // One answer: one to four lines sharing message id, request id and usage. As written
    // today (echt), the output count grows from line to line, the last holding the answer's.
    std::vector<std::string> antwort(sitzung& s, std::string& werkzeug) {
        ++antworten;
        const std::string mid = kennung("msg_01", 22), rid = kennung("req_011C", 20);
        const char* m = modell();
        const std::string vorne =
            "{\"input_tokens\":" + std::to_string(zwischen(1, 40)) +
            ",\"cache_creation_input_tokens\":" + std::to_string(zwischen(0, 30000)) +
            ",\"cache_read_input_tokens\":" + std::to_string(zwischen(0, 150000)) +
            ",\"cache_creation\":{\"ephemeral_5m_input_tokens\":0,\"ephemeral_1h_input_tokens\":0}"
            ",\"output_tokens\":";
        const std::int64_t aus = zwischen(1, 3000);
        std::vector<std::string> zeilen;
        const int teile = static_cast<int>(zwischen(1, 4));
        werkzeug.clear();
        for (int i = 0; i < teile; ++i) {
            weiter(s, milliseconds{zwischen(200, 20000)});
            const bool letzte = i == teile - 1;
            const std::string inhalt =
                letzte && gleich() < 0.7 ? inhaltWerkzeug(werkzeug) : inhaltText(i == 0);
            const std::int64_t ausHier =
                echt ? std::max<std::int64_t>(1, aus * (i + 1) / teile) : aus;
            zeilen.push_back(kopf(s, "assistant") + ",\"message\":{\"id\":\"" + mid +
                             "\",\"type\":\"message\",\"role\":\"assistant\",\"model\":\"" + m +
                             "\",\"content\":[" + inhalt +
                             "],\"stop_reason\":null,\"stop_sequence\":null,\"usage\":" + vorne +
                             std::to_string(ausHier) +
                             ",\"service_tier\":\"standard\"}},\"requestId\":\"" + rid +
                             "\",\"timestamp\":\"" + stempel(s.zeit) + "\"}\n");
        }
        return zeilen;
    }
};

struct projekt {
    std::string name;
    fs::path ordner;
    std::vector<fs::path> sitzungen;
};

std::vector<projekt> projekte(const einstellung& e) {
    const char* namen[] = {"webshop",     "R&D-tools", "quendrel",   "dotfiles",
                           "api-gateway", "blog",      "infra",      "ml-experimente",
                           "Rechnungen",  "game-jam",  "mobile-app", "data-pipeline",
                           "docs",        "cli",       "website"};
    std::vector<projekt> p;
    for (int i = 0; i < 40; ++i) {
        const std::string name = std::string(namen[i % std::size(namen)]) +
                                 (i < static_cast<int>(std::size(namen)) ? "" : std::to_string(i));
        const fs::path wurzel =
            e.ziel / (i % 7 == 6 ? ".config/claude/projects" : ".claude/projects");
        p.push_back({name, wurzel / ("-home-anna-" + name), {}});
    }
    return p;
}

void setzeZeit(const fs::path& p, Zeitpunkt t) {
    fs::last_write_time(p, file_clock::from_sys(time_point_cast<file_clock::duration>(t)));
}

}  // namespace

int main(int argc, char** argv) {
    einstellung e;
    if (argc < 2) {
        std::fprintf(stderr,
                     "quendrel-korpus <folder> [--mb N] [--dateien N] [--antworten N] "
                     "[--mager] [--echt] [--saat N]\n");
        return 2;
    }
    e.ziel = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const auto zahl = [&] { return i + 1 < argc ? std::atoll(argv[++i]) : 0; };
        if (a == "--mb")
            e.bytes = zahl() << 20;
        else if (a == "--dateien")
            e.dateien = static_cast<int>(zahl());
        else if (a == "--antworten")
            e.antworten = zahl();
        else if (a == "--mager")
            e.mass = 0.12;
        else if (a == "--echt")
            e.echt = true;
        else if (a == "--saat")
            e.saat = static_cast<std::uint64_t>(zahl());
    }
    zufall.seed(e.saat);
    const Zeitpunkt jetzt = floor<seconds>(quendrel::jetzt());
    grenzeJetzt = jetzt - seconds{1};
    fs::create_directories(e.ziel);
    const textVorrat text;
    schreiber w{text, e.mass, e.echt};
    std::vector<projekt> alle = projekte(e);

    const std::int64_t bytesJeDatei = e.bytes / e.dateien;
    const std::int64_t antwortenJeDatei = (e.antworten + e.dateien - 1) / e.dateien;
    std::int64_t geschrieben = 0;
    std::vector<std::string> letzteZeilen;  // of the previous session, for resumed ones
    for (int d = 0; d < e.dateien; ++d) {
        projekt& p = alle[static_cast<std::size_t>(zwischen(0, alle.size() - 1))];
        sitzung s;
        s.id = uuid();
        s.cwd = "/home/anna/" + p.name;
        s.zweig = gleich() < 0.5 ? "main" : "feature/x";
        s.version = "2.0.14";
        s.zeit = jetzt - hours{24 * 8} + hours{2} + seconds{zwischen(0, 3600 * 24 * 8 - 3 * 3600)};
        fs::path pfad = p.ordner / (s.id + ".jsonl");
        if (!p.sitzungen.empty() && gleich() < 0.1) {  // a subagent below a session folder
            s.nebenlauf = true;
            pfad = p.sitzungen.back().parent_path() / p.sitzungen.back().stem() / "subagents" /
                   ("agent-" + kennung("", 8) + ".jsonl");
        }
        fs::create_directories(pfad.parent_path());
        std::string inhalt;
        if (gleich() < 0.3)
            inhalt += "{\"type\":\"summary\",\"summary\":\"Fix the build\",\"leafUuid\":\"" +
                      uuid() + "\"}\n";
        if (!letzteZeilen.empty() && gleich() < 0.15) {  // resumed: earlier lines again
            const std::size_t n = static_cast<std::size_t>(zwischen(1, letzteZeilen.size()));
            for (std::size_t i = 0; i < n; ++i) inhalt += letzteZeilen[i];
        }
        // File sizes vary a lot: a log-normal share of the byte budget, mean 1.
        const double anteil = std::exp(std::normal_distribution<double>(-0.5, 1.0)(zufall));
        const auto bytesHier = static_cast<std::int64_t>(bytesJeDatei * anteil);
        std::vector<std::string> zeilen;
        std::int64_t antwortenHier = 0;
        while (static_cast<std::int64_t>(inhalt.size()) < bytesHier ||
               antwortenHier < antwortenJeDatei) {
            const std::size_t vorher = zeilen.size();
            zeilen.push_back(w.nutzerText(s));
            std::string werkzeug;
            for (int schritt = 0; schritt < 6; ++schritt) {
                for (auto& z : w.antwort(s, werkzeug)) zeilen.push_back(std::move(z));
                ++antwortenHier;
                if (werkzeug.empty()) break;
                zeilen.push_back(w.werkzeugErgebnis(s, werkzeug));
            }
            if (gleich() < 0.1)
                zeilen.push_back(
                    "{\"type\":\"file-history-snapshot\",\"messageId\":\"" + uuid() +
                    "\",\"snapshot\":{\"trackedFileBackups\":{}},\"isSnapshotUpdate\":false}\n");
            for (std::size_t i = vorher; i < zeilen.size(); ++i) inhalt += zeilen[i];
        }
        letzteZeilen = std::move(zeilen);
        std::ofstream(pfad, std::ios::binary) << inhalt;
        setzeZeit(pfad, s.zeit);
        if (!s.nebenlauf) p.sitzungen.push_back(pfad);
        geschrieben += static_cast<std::int64_t>(inhalt.size());
    }
    std::ofstream(e.ziel / "jetzt.txt") << jetzt.time_since_epoch().count() << "\n";
    std::printf("%d files, %.1f MiB, %lld answers in %s\n", e.dateien, geschrieben / 1048576.0,
                static_cast<long long>(w.antworten), e.ziel.c_str());
    return 0;
}
