// The dashboard page as the program embeds it, in a window titled "Referenz", fed with a state
// record from a file instead of a live App: what the page draws for that state, to hold the
// real program's window against.
//
//   seitenreferenz ZUSTANDSDATEI
//
// The file is read again for every state call, so a test changes the state by rewriting it.
// Each answered call prints the line "zustand". Animations and transitions are switched off
// so that the window settles on one picture.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "app/fenster/fenster.hpp"
#include "app/fenster/seite.hpp"

namespace quendrel {
namespace {

constexpr const char* ohneBewegung =
    "<style>*, *::before, *::after { animation: none !important; transition: none !important; "
    "}</style>";

std::string ruhigeSeite() {
    std::string seite(eingebetteteSeite());
    // Before the page's own policy, which refuses any style it does not know by its hash.
    const auto kopf = seite.find("<head>");
    if (kopf != std::string::npos) seite.insert(kopf + 6, ohneBewegung);
    return seite;
}

class DateiBruecke final : public Bruecke {
public:
    explicit DateiBruecke(std::string datei) : datei_(std::move(datei)) {}

    void Aufrufen(std::string name, std::string, Antwort fertig) override {
        std::thread([this, name = std::move(name), fertig = std::move(fertig)] {
            if (name != "Zustand") return fertig({false, "nur Zustand"});
            std::ifstream ein(datei_, std::ios::binary);
            std::ostringstream text;
            text << ein.rdbuf();
            fertig({true, text.str()});
            std::lock_guard<std::mutex> sperre(ausgabe_);
            std::cout << "zustand" << std::endl;
        }).detach();
    }

private:
    std::string datei_;
    std::mutex ausgabe_;
};

}  // namespace
}  // namespace quendrel

int main(int argc, char** argv) {
    using namespace quendrel;
    if (argc != 2) {
        std::cerr << "Aufruf: seitenreferenz ZUSTANDSDATEI\n";
        return 2;
    }
    const std::string seite = ruhigeSeite();
    DateiBruecke bruecke(argv[1]);
    FensterEinstellungen einstellungen;
    einstellungen.titel = "Referenz";
    einstellungen.seite = seite;
    einstellungen.anwendungsId = "de.quendrel.Test.Referenz";
    einstellungen.bruecke = &bruecke;
    if (const auto fehler = fensterAusfuehren(einstellungen)) {
        std::cerr << "Fehler: " << *fehler << '\n';
    }
    // As the program does: a signal ends the shell's run in order, and the process then ends
    // without tearing down what the shell's libraries still use.
    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}
