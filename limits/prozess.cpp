#include "limits/prozess.hpp"

#include "limits/prozess_intern.hpp"

namespace quendrel {

LaufErgebnis fuehreAus(const Lauf& lauf) {
    LaufErgebnis ergebnis;
    if (lauf.halt.stop_requested()) return ergebnis;
    try {
        laufeBisZumEnde(lauf, ergebnis);
    } catch (...) {
        // The program has been ended on the way out, so the run counts as one that we ended.
        ergebnis.abgebrochen = ergebnis.gestartet;
    }
    return ergebnis;
}

}  // namespace quendrel
