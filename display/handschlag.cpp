#include "display/handschlag.hpp"

#include "display/protokoll.hpp"

namespace quendrel {

std::optional<std::string> handschlag(Zeilen& zeilen, const std::function<void()>& sendeHallo,
                                      Uhr& uhr) {
    auto frist = uhr.Jetzt() + handschlagFenster;
    std::optional<MonoZeit> naechstesHallo;  // none: long overdue, so the first turn greets
    std::string zeile;
    for (;;) {
        const auto jetzt = uhr.Jetzt();
        if (jetzt >= frist) return std::nullopt;
        if (!naechstesHallo || jetzt > *naechstesHallo) {
            sendeHallo();
            naechstesHallo = uhr.Jetzt() + halloAbstand;
        }
        switch (uhr.WarteAufZeile(zeilen, zeile, zeilenWartezeit)) {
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
