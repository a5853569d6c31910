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

namespace {

// The newest line matters most: during the handshake it may be the reply, behind a device's
// boot chatter. Only the reader adds lines and closes the queue, so after one line is taken
// there is room.
void biete(Zeilen& zeilen, std::string zeile) {
    if (zeilen.anbieten(zeile)) return;
    std::string aelteste;
    if (zeilen.nehmen(aelteste) == Entnahme::Geschlossen) return;
    zeilen.anbieten(std::move(zeile));
}

// Gathers the bytes of one line across reads, up to the cap; a longer line is passed over
// up to its LF.
class zeilenSammler {
public:
    explicit zeilenSammler(Zeilen& zeilen) : zeilen_(zeilen) {}

    void nimm(std::string_view neu) {
        for (;;) {
            const auto lf = neu.find('\n');
            const auto stueck = neu.substr(0, lf);
            if (!zuLang_ && angefangen_.size() + stueck.size() > zeilenHoechstlaenge) {
                zuLang_ = true;
                angefangen_.clear();
            }
            if (!zuLang_) angefangen_.append(stueck);
            if (lf == std::string_view::npos) return;
            if (!zuLang_) biete(zeilen_, std::string(trimmen(angefangen_)));
            angefangen_.clear();
            zuLang_ = false;
            neu.remove_prefix(lf + 1);
        }
    }

private:
    Zeilen& zeilen_;
    std::string angefangen_;  // the bytes since the last LF
    bool zuLang_ = false;     // the line under way passed the cap
};

}  // namespace

void leseZeilen(SeriellerAnschluss& port, Zeilen& zeilen) {
    struct schliesstAmEnde {
        Zeilen& z;
        ~schliesstAmEnde() { z.schliessen(); }
    } schliesser{zeilen};

    leser l{port};
    std::array<char, 4096> puffer;
    zeilenSammler sammler(zeilen);
    for (;;) {
        const auto r = l.Read(puffer);
        if (r.fehler) return;
        sammler.nimm(std::string_view(puffer.data(), r.anzahl));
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
