// Prints the state the window would show, as one JSON line: a terminal view of the ledger
// and, with --limits, of the limits after one refresh. The display is not looked for.
#include <cstdio>

#include "app/app.hpp"
#include "app/schalter.hpp"
#include "display/display.hpp"
#include "ledger/verbrauch.hpp"
#include "limits/limits.hpp"

int main(int argc, char** argv) {
    using namespace quendrel;
    Verbrauch verbrauch;
    Limits limits(LimitsEinstellungen{.Arbeiter = false});
    if (hatSchalter(argc, argv, "--limits")) limits.abfragen();

    verbrauch.Aktualisieren();
    const Zustand z = zustandAus(verbrauch.Zusammenfassen(limits.Werte()), DisplayStatus{}, limits);

    const auto text = alsJson(z);
    std::puts(text ? text->c_str() : "");
    return 0;
}
