#include "display/handschlag.hpp"

#include <algorithm>

#include "display/protokoll.hpp"

namespace quendrel {

std::optional<std::string> handschlag(Zeilen& zeilen,
                                      const std::function<void(Dauer hoechstens)>& sendeHallo,
                                      Uhr& uhr) {
    auto frist = uhr.Jetzt() + handschlagFenster;
    std::optional<MonoZeit> naechstesHallo;  // none: long overdue, so the first turn greets
    std::string zeile;
    for (;;) {
        const auto jetzt = uhr.Jetzt();
        if (jetzt >= frist) return std::nullopt;
        if (!naechstesHallo || jetzt > *naechstesHallo) {
            sendeHallo(frist - jetzt);
            naechstesHallo = uhr.Jetzt() + halloAbstand;
        }
        // Neither a slow hello nor the wait may carry the window past its end.
        const Dauer rest = std::max(Dauer::zero(), Dauer(frist - uhr.Jetzt()));
        switch (uhr.WarteAufZeile(zeilen, zeile, std::min<Dauer>(zeilenWartezeit, rest))) {
            case Entnahme::Wert:
                if (istAntwort(zeile)) return firmwareAus(zeile);
                break;
            case Entnahme::Leer:
                break;
            case Entnahme::Geschlossen:
                frist = uhr.Jetzt();
                break;
        }
    }
}

}  // namespace quendrel
