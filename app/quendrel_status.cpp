// quendrel-status: what the window would show, read on a terminal. By default a readable text;
// with --json one JSON line for scripts; with --limits the limits after one refresh. The
// display is not looked for.
#include <string_view>
#include <vector>

#include "app/kern/app.hpp"
#include "app/kern/status_text.hpp"
#include "base/konsole.hpp"
#include "display/display.hpp"
#include "ledger/verbrauch.hpp"
#include "limits/limits.hpp"

int main(int argc, char** argv) {
    using namespace quendrel;
    const std::vector<std::string_view> argumente(argv + 1, argv + argc);
    const StatusErgebnis ergebnis = statusLauf(argumente, [](bool mitLimits) {
        // One scan and done: watching the folders would only cost a second listing of them.
        Verbrauch verbrauch(datenOrdner());
        Limits limits(LimitsEinstellungen{.Arbeiter = false});
        if (mitLimits) limits.abfragen();
        verbrauch.Aktualisieren();
        return zustandAus(verbrauch.Zusammenfassen(limits.Werte()), DisplayStatus{}, limits);
    });
    schreibe(Kanal::Ausgabe, ergebnis.aus);
    schreibe(Kanal::Fehler, ergebnis.fehler);
    return ergebnis.status;
}
