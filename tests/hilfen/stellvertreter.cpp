// A stand-in for an outside program in tests (the Claude Code tool above all), built for every
// platform, so that a test that runs a program is written once. Each run notes its arguments
// in "aufrufe" and its working folder in "orte" beside the program, then follows a plan: a
// file beside it chosen by the arguments.
//   auth status …  status.plan; without one it prints the file "status" and exits with 1,
//                  as the real tool does when nobody is logged in
//   auth login …   anmelden.plan
//   -p /usage …    nutzung.plan; without one it prints the file "nutzung"
//   anything else  plan
// A plan holds one step a line; names are files beside the program:
//   zeige NAME      prints the file, if there is one     argumente   prints "[arg]" a line
//   ort             prints the working folder            eingabe     prints "[input]"
//   variable NAME   prints each value of NAME a line     fehler TEXT writes to standard error
//   zeichen N Z     prints the character Z N times       zeile       prints a line feed
//   nummer          prints our process id                kind        starts a copy that hangs
//                                                                    and prints its id
//   warte NAME      waits until the file exists          marke NAME  makes the file
//   haengen         waits for ever                       ende N      exits with status N
//   fuelle          makes a folder "innen" with a read-only file and a non-ASCII name in the
//                   working folder
//   verweise        makes links there: "verweis" to our folder, "innen/programm" to us
//                   (nothing where the system cannot)
//   rechte NAME     writes the permission bits of the working folder, in octal
//   flut            prints blanks without end, until writing fails (after an answer they
//                   keep it valid JSON)
//   deskriptoren    prints the file descriptors we hold, one a line
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

#include "base/pfad.hpp"
#include "tests/hilfen/stellvertreter_system.hpp"

namespace quendrel::test {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void gib(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

std::string lies(const fs::path& datei) {
    std::ifstream ein(datei, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(ein), {});
}

[[noreturn]] void haengen() {
    for (;;) std::this_thread::sleep_for(1h);
}

void fuelle() {
    std::error_code fehler;
    fs::create_directories(pfadAus("innen/tief"), fehler);
    std::ofstream(pfadAus("innen/tief/datei")) << "x";
    std::ofstream(pfadAus("innen/J\xC3\xBCrgen \xE6\x97\xA5\xE6\x9C\xAC.txt")) << "x";
    std::ofstream(pfadAus("innen/nurlesen")) << "x";
    fs::permissions(pfadAus("innen/nurlesen"), fs::perms::owner_read, fehler);
}

void verweise(const fs::path& selbst) {
    std::error_code fehler;
    fs::create_directory_symlink(selbst.parent_path(), pfadAus("verweis"), fehler);
    fs::create_directories(pfadAus("innen"), fehler);
    fs::create_symlink(selbst, pfadAus("innen/programm"), fehler);
}

void eingabe() {
    std::string text;
    char puffer[4096];
    for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, stdin)) > 0;)
        text.append(puffer, n);
    gib("[" + text + "]\n");
}

void zeichen(const std::string& wert) {
    std::istringstream w(wert);
    std::size_t n = 0;
    char z = ' ';
    w >> n >> z;
    gib(std::string(n, z));
}

void flut() {
    const std::string leer(65536, ' ');
    while (std::fwrite(leer.data(), 1, leer.size(), stdout) == leer.size() &&
           std::fflush(stdout) == 0) {
    }
}

void rechte(const fs::path& datei) {
    const auto bits = fs::status(".").permissions() & fs::perms::mask;
    char text[16];
    std::snprintf(text, sizeof text, "%o\n", static_cast<unsigned>(bits));
    std::ofstream(datei) << text;
}

struct lage {
    const std::vector<std::string>& argumente;
    fs::path selbst, hier;
};

using schrittFunktion = void (*)(const lage&, const std::string& wert);

const std::map<std::string, schrittFunktion, std::less<>> schritte = {
    {"zeige", [](const lage& l, const std::string& w) { gib(lies(l.hier / pfadAus(w))); }},
    {"argumente",
     [](const lage& l, const std::string&) {
         for (const auto& a : l.argumente) gib("[" + a + "]\n");
     }},
    {"ort", [](const lage&, const std::string&) { gib(pfadText(fs::current_path()) + "\n"); }},
    {"variable",
     [](const lage&, const std::string& w) {
         for (const auto& wert : werteVon(w)) gib(wert + "\n");
     }},
    {"eingabe", [](const lage&, const std::string&) { eingabe(); }},
    {"fehler",
     [](const lage&, const std::string& w) {
         std::fwrite(w.data(), 1, w.size(), stderr);
         std::fflush(stderr);
     }},
    {"zeichen", [](const lage&, const std::string& w) { zeichen(w); }},
    {"zeile", [](const lage&, const std::string&) { gib("\n"); }},
    {"nummer", [](const lage&, const std::string&) { gib(std::to_string(eigeneNummer()) + "\n"); }},
    {"kind",
     [](const lage& l, const std::string&) {
         if (const auto n = starteKopie(l.selbst, "--haengen")) gib(std::to_string(*n) + "\n");
     }},
    {"warte",
     [](const lage& l, const std::string& w) {
         while (!fs::exists(l.hier / pfadAus(w))) std::this_thread::sleep_for(20ms);
     }},
    {"marke",
     [](const lage& l, const std::string& w) { std::ofstream datei(l.hier / pfadAus(w)); }},
    {"haengen", [](const lage&, const std::string&) { haengen(); }},
    {"fuelle", [](const lage&, const std::string&) { fuelle(); }},
    {"verweise", [](const lage& l, const std::string&) { verweise(l.selbst); }},
    {"rechte", [](const lage& l, const std::string& w) { rechte(l.hier / pfadAus(w)); }},
    {"flut", [](const lage&, const std::string&) { flut(); }},
    {"deskriptoren",
     [](const lage&, const std::string&) {
         for (const int d : offeneDeskriptoren()) gib(std::to_string(d) + "\n");
     }},
};

// Follows the plan; "ende N" stops it with status N. Unknown steps are skipped.
int folge(std::istream& plan, const lage& l) {
    for (std::string zeile; std::getline(plan, zeile);) {
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        std::istringstream teile(zeile);
        std::string befehl, wert;
        teile >> befehl;
        std::getline(teile >> std::ws, wert);
        if (befehl == "ende") return std::atoi(wert.c_str());
        if (const auto it = schritte.find(befehl); it != schritte.end()) it->second(l, wert);
    }
    return 0;
}

}  // namespace

int stellvertreter(const std::vector<std::string>& argumente, const fs::path& selbst) {
    if (argumente.size() == 1 && argumente[0] == "--haengen") haengen();
    const fs::path hier = selbst.parent_path();
    std::string aufruf;
    for (const auto& a : argumente) aufruf += (aufruf.empty() ? "" : " ") + a;
    haengeAn(hier / "aufrufe", aufruf + "\n");
    haengeAn(hier / "orte", pfadText(fs::current_path()) + "\n");

    const std::string befehl =
        argumente.size() >= 2 ? argumente[0] + " " + argumente[1] : std::string();
    // Each run of the tool has its plan; without one, status and usage give their answer file.
    struct lauf {
        const char* befehl;
        const char* plan;
        const char* antwort;
        int status;
    };
    static constexpr lauf laeufe[] = {{"auth status", "status.plan", "status", 1},
                                      {"auth login", "anmelden.plan", nullptr, 0},
                                      {"-p /usage", "nutzung.plan", "nutzung", 0},
                                      {"", "plan", nullptr, 0}};
    const lauf* l = laeufe;
    while (*l->befehl && befehl != l->befehl) ++l;
    if (l->antwort && !fs::exists(hier / l->plan)) {
        gib(lies(hier / l->antwort));
        return l->status;
    }
    // Read whole first, so that the plan's file is not among what "deskriptoren" lists.
    std::istringstream plan(lies(hier / l->plan));
    return folge(plan, lage{argumente, selbst, hier});
}

}  // namespace quendrel::test
