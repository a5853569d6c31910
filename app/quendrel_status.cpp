// quendrel-status: what the window would show, read on a terminal. By default a readable text;
// with --json one JSON line for scripts; with --limits the limits after one refresh. The
// display is not looked for.
#include <cerrno>
#include <cstring>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "app/konsole.hpp"
#include "app/status_text.hpp"
#include "base/endwache.hpp"
#include "display/display.hpp"
#include "ledger/verbrauch.hpp"
#include "limits/limits.hpp"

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
    const StatusErgebnis ergebnis = statusLauf(argumente, [](bool mitLimits) {
        // One scan and done: watching the folders would only cost a second listing of them.
        Verbrauch verbrauch(datenOrdner());
        Limits limits(LimitsEinstellungen{.Arbeiter = false});
        if (mitLimits) limitsAbfragen(limits);
        verbrauch.Aktualisieren();
        return zustandAus(verbrauch.Zusammenfassen(limits.Werte()), DisplayStatus{}, limits);
    });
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
