// A program that writes the store as the window and quendrel-status do, for the tests of two
// writers at once and of a writer killed mid-write:
//   quendrel_verlauf_schreiber <store> <transcripts> <rounds, 0: for ever> <name>
// Each round starts the store afresh (so that every round writes the days), scans, writes the
// days and one reading named <name> whose percentage is the round's number.
#include <string>

#include "base/pfad.hpp"
#include "verlauf/verlauf.hpp"

int main(int argc, char** argv) {
    using namespace quendrel;
    if (argc != 5) return 2;
    const auto datei = pfadAus(argv[1]);
    Verbrauch verbrauch({pfadAus(argv[2])});
    const long runden = std::stol(argv[3]);
    for (long i = 0; runden == 0 || i < runden; ++i) {
        Verlauf verlauf(
            {.Datei = datei, .Arbeiter = false, .Abgleichtakt = {}, .Wiederholung = {}});
        const Zeitpunkt t = jetzt();
        verbrauch.Aktualisieren(t, i == 0 ? verlauf.Rueckblick(t) : t);
        verlauf.Abgleichen(verbrauch);
        verlauf.SpeichereAblesungen(
            {{t, "session", "", argv[4], static_cast<double>(i), t, {}, {}}});
    }
    return 0;
}
