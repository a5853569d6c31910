// quendrel-status: what the window would show, read on a terminal. By default a readable text;
// with --json one JSON line for scripts; with --limits the limits after one refresh; with
// --verlauf the history store's days. The display is not looked for.
#include <string_view>
#include <vector>

#include "app/kern/app.hpp"
#include "app/kern/status_text.hpp"
#include "base/konsole.hpp"
#include "display/display.hpp"
#include "ledger/verbrauch.hpp"
#include "limits/limits.hpp"
#include "verlauf/auszug.hpp"
#include "verlauf/verlauf.hpp"

int main(int argc, char** argv) {
    using namespace quendrel;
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
            if (mitLimits) limits.abfragen();
            verbrauch.Aktualisieren();
            return zustandAus(verbrauch.Zusammenfassen(limits.Werte()), DisplayStatus{}, limits,
                              verbrauch, static_cast<std::int64_t>(verbrauch.Dateien()));
        },
        verlauf);
    schreibe(Kanal::Ausgabe, ergebnis.aus);
    schreibe(Kanal::Fehler, ergebnis.fehler);
    return ergebnis.status;
}
