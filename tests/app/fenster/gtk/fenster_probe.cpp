// A stand-in for the program around the window shell, for the tests under Xvfb: it runs
// fensterAusfuehren with a page from a file and a scripted bridge, and reports on standard
// output, one line each, what the shell did:
//   start                    the start-up callback ran
//   zweiter                  another launch handed over (the window is then shown)
//   aufruf NAME ARGUMENTE    the page called window.App.NAME
//   ende                     the shell's run has returned
// Standard input takes "ausblenden", "zeigen", "wiederherstellen" and "beenden", which it
// passes to the window control from a thread that is not the GTK thread.
//
//   fenster_probe --seite DATEI [--id ANWENDUNGSID] [--versteckt] [--hoehe PIXEL] [--beenden]
//                 [--freigabe MS]
//
// The bridge answers like the program's dispatcher, each call on a thread of its own:
// Zustand with `zustandJson` and the height the page is to ask for (null without --hoehe),
// Anmelden with its own arguments, SetzeAutostart always with the rejection `ablehnung`,
// FensterAusblenden by hiding the window.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "app/fenster/fenster.hpp"

namespace quendrel {
namespace {

constexpr const char* zustandJson =
    R"({"heute":123456,"abo":"<b>\"Max\"</b> \\ \u2028 \u00fc \ud83d\ude00","liste":[1,2.5,null],)";
constexpr const char* ablehnung = "abgelehnt: \"Zitat\" </script> \\ \u2028 ü\nzweite Zeile";

std::mutex ausgabeSperre;

void melde(const std::string& zeile) {
    std::lock_guard<std::mutex> sperre(ausgabeSperre);
    std::cout << zeile << '\n' << std::flush;
}

std::atomic<FensterSteuerung*> steuerung{nullptr};

class ProbeBruecke final : public Bruecke {
public:
    explicit ProbeBruecke(std::string hoehe) : hoehe_(std::move(hoehe)) {}

    void Aufrufen(std::string name, std::string argumente, Antwort fertig) override {
        melde("aufruf " + name + " " + argumente);
        std::thread([this, name = std::move(name), argumente = std::move(argumente),
                     fertig = std::move(fertig)] {
            fertig(beantworte(name, argumente));
        }).detach();
    }

private:
    Ergebnis beantworte(const std::string& name, const std::string& argumente) const {
        if (name == "Zustand") return {true, zustandJson + (R"("hoehe":)" + hoehe_ + "}")};
        if (name == "Anmelden") return {true, argumente};
        if (name == "SetzeAutostart") return {false, ablehnung};
        if (name == "FensterAusblenden") {
            if (auto* s = steuerung.load()) s->Ausblenden();
            return {true, "null"};
        }
        return {false, "unbekannte Operation " + name};
    }

    std::string hoehe_;
};

void leseBefehle() {
    for (std::string befehl; std::getline(std::cin, befehl);) {
        FensterSteuerung* s = steuerung.load();
        if (!s) continue;
        if (befehl == "ausblenden") s->Ausblenden();
        if (befehl == "zeigen") s->Zeigen();
        if (befehl == "wiederherstellen") s->Wiederherstellen();
        if (befehl == "beenden") s->Beenden();
    }
}

}  // namespace
}  // namespace quendrel

int main(int argc, char** argv) {
    using namespace quendrel;
    std::string seitenDatei;
    std::string hoehe = "null";
    FensterEinstellungen einstellungen;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--seite" && i + 1 < argc) seitenDatei = argv[++i];
        if (argument == "--id" && i + 1 < argc) einstellungen.anwendungsId = argv[++i];
        if (argument == "--versteckt") einstellungen.versteckt = true;
        if (argument == "--beenden") einstellungen.nurBeenden = true;
        if (argument == "--hoehe" && i + 1 < argc) hoehe = std::to_string(std::stoi(argv[++i]));
        if (argument == "--freigabe" && i + 1 < argc)
            einstellungen.ansichtFreigabe = std::chrono::milliseconds(std::stoi(argv[++i]));
    }
    std::ifstream datei(seitenDatei, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << datei.rdbuf();
    const std::string seite = inhalt.str();

    ProbeBruecke bruecke(hoehe);
    einstellungen.seite = seite;
    einstellungen.bruecke = &bruecke;
    einstellungen.beimStart = [](FensterSteuerung& s) {
        steuerung = &s;
        melde("start");
    };
    einstellungen.zweiterStart = [] {
        melde("zweiter");
        if (auto* s = steuerung.load()) {
            s->Zeigen();
            s->Wiederherstellen();
        }
    };
    std::thread(leseBefehle).detach();

    if (const auto fehler = fensterAusfuehren(einstellungen)) {
        std::cerr << "Fehler: " << *fehler << '\n';
    }
    melde("ende");
    // As the program does: threads of the shell's libraries still run, so the process ends
    // without tearing down what they use (and without the leak report of their caches).
    // Not fflush(nullptr): it would wait for stdin, which the command reader holds.
    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}
