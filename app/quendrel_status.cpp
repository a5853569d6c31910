// quendrel-status: what the window would show, read on a terminal. By default a readable text;
// with --json one JSON line for scripts; with --limits the limits after one refresh; with
// --verlauf the history store's days. The display is not looked for.
#include <cerrno>
#include <cstring>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "app/kern/app.hpp"
#include "app/kern/status_text.hpp"
#include "base/endwache.hpp"
#include "base/konsole.hpp"
#include "display/display.hpp"
#include "ledger/verbrauch.hpp"
#include "limits/limits.hpp"
#include "verlauf/auszug.hpp"
#include "verlauf/verlauf.hpp"

namespace {

using namespace quendrel;

// One refresh of the limits. The tool runs in a process group of its own, out of reach of a
// Ctrl-C at the terminal, and only this refresh would end it: so a request to end the program
// ends the run and removes its folder first, and then the program, as the request would have.
// No other thread runs yet, so the watch covers every one that the run starts.
void limitsAbfragen(Limits& limits) {
    std::stop_source halt;
    endWache wache([&halt] { halt.request_stop(); });
    limits.abfragen(halt.get_token());
    if (wache.gebeten()) wache.endeWieGebeten();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> argumente(argv + 1, argv + argc);
    auto verlauf = [](int tage) {
        // The store brought up to date from the transcripts first, as the program does.
        Verbrauch verbrauch(datenOrdner());
        VerlaufEinstellungen einstellungen;
        einstellungen.Arbeiter = false;
        Verlauf speicher(einstellungen);
        const Zeitpunkt t = jetzt();
        verbrauch.Aktualisieren(t, speicher.Rueckblick(t));
        speicher.Abgleichen(verbrauch);
        return verlaufAuszug(speicher, tage, t);
    };
    const StatusErgebnis ergebnis = statusLauf(
        argumente,
        [](bool mitLimits) {
            // One scan and done: watching the folders would only cost a second listing of them.
            Verbrauch verbrauch(datenOrdner());
            Limits limits(LimitsEinstellungen{.Arbeiter = false});
            if (mitLimits) limitsAbfragen(limits);
            verbrauch.Aktualisieren();
            return zustandAus(verbrauch.Zusammenfassen(limits.Werte()), DisplayStatus{}, limits,
                              verbrauch, static_cast<std::int64_t>(verbrauch.Dateien()));
        },
        verlauf);
    // A script must not take an empty file for the answer: output that did not get out is a
    // failure, said on standard error.
    errno = 0;
    const bool geschrieben = schreibe(Kanal::Ausgabe, ergebnis.aus);
    const int fehler = errno;
    schreibe(Kanal::Fehler, ergebnis.fehler);
    if (geschrieben) return ergebnis.status;
    schreibe(Kanal::Fehler, "quendrel-status: die Ausgabe ließ sich nicht schreiben" +
                                (fehler ? " (" + std::string(std::strerror(fehler)) + ")" : "") +
                                "\n");
    return 1;
}
