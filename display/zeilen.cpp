#include "display/zeilen.hpp"

#include <array>

#include "display/protokoll.hpp"

namespace quendrel {

LeseErgebnis leser::Read(std::span<char> puffer) {
    for (;;) {
        const auto r = p.Lesen(puffer);
        if (r.fehler || r.anzahl > 0) return r;
    }
}

void leseZeilen(SeriellerAnschluss& port, Zeilen& zeilen) {
    struct schliesstAmEnde {
        Zeilen& z;
        ~schliesstAmEnde() { z.schliessen(); }
    } schliesser{zeilen};

    leser l{port};
    std::array<char, 4096> puffer;
    std::string angefangen;  // the bytes since the last LF, however many
    for (;;) {
        const auto r = l.Read(puffer);
        if (r.fehler) return;
        std::string_view neu(puffer.data(), r.anzahl);
        for (auto lf = neu.find('\n'); lf != std::string_view::npos; lf = neu.find('\n')) {
            angefangen.append(neu.substr(0, lf));
            zeilen.anbieten(std::string(trimmen(angefangen)));
            angefangen.clear();
            neu.remove_prefix(lf + 1);
        }
        angefangen.append(neu);
    }
}

bool verwirfZeilen(Zeilen& zeilen) {
    std::string zeile;
    for (;;) {
        switch (zeilen.nehmen(zeile)) {
            case Entnahme::Wert:
                continue;
            case Entnahme::Leer:
                return true;
            case Entnahme::Geschlossen:
                return false;
        }
    }
}

}  // namespace quendrel
