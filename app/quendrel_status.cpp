// Prints the state the window would show, as one JSON line: a terminal view of the ledger
// and, with --limits, of the limits after one refresh. The display is not looked for.
#include <cstdio>
#include <string_view>

#include "app/app.hpp"
#include "display/display.hpp"
#include "ledger/verbrauch.hpp"
#include "limits/limits.hpp"

namespace {

bool mitLimits(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--limits") return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quendrel;
    Verbrauch verbrauch;
    Limits limits(LimitsEinstellungen{.Arbeiter = false});
    if (mitLimits(argc, argv)) limits.abfragen();

    verbrauch.Aktualisieren();
    const Zustand z = zustandAus(verbrauch.Zusammenfassen(limits.Werte()), DisplayStatus{}, limits);

    const auto text = alsJson(z);
    std::puts(text ? text->c_str() : "");
    return 0;
}
