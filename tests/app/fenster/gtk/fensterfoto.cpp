// Saves a window of the X server ($DISPLAY) as PNG once it shows something:
//   fensterfoto TITEL ZIEL.png [FRIST_SEKUNDEN [RUHE_SEKUNDEN]]
// Waits up to FRIST (60) seconds for a visible window with that title whose picture has more
// than two colours, then RUHE (3) seconds more for the page's first refreshes, and saves it.
// Used for the README's screenshot (tools/bildschirmfoto.sh).
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "x11_blick.hpp"

namespace {

using quendrel::test::Bild;
using quendrel::test::X11Blick;

// The largest window of that title: the tray's stand-in icon and GTK's helper windows carry
// the program's title too.
std::optional<Bild> foto(X11Blick& x, const char* titel) {
    std::optional<Bild> groesstes;
    for (auto fenster : x.fenster(titel)) {
        auto bild = x.foto(fenster);
        if (bild && (!groesstes || bild->pixel.size() > groesstes->pixel.size()))
            groesstes = std::move(bild);
    }
    return groesstes;
}

bool zeigtEtwas(const Bild& bild) {
    std::set<std::uint32_t> farben;
    for (auto p : bild.pixel) {
        farben.insert(p);
        if (farben.size() > 2) return true;
    }
    return false;
}

bool speichere(const Bild& bild, const char* ziel) {
    std::vector<guchar> rgb;
    rgb.reserve(bild.pixel.size() * 3);
    for (auto p : bild.pixel) {
        rgb.insert(rgb.end(), {static_cast<guchar>(p >> 16), static_cast<guchar>(p >> 8),
                               static_cast<guchar>(p)});
    }
    GdkPixbuf* puffer =
        gdk_pixbuf_new_from_data(rgb.data(), GDK_COLORSPACE_RGB, FALSE, 8, bild.breite, bild.hoehe,
                                 bild.breite * 3, nullptr, nullptr);
    GError* fehler = nullptr;
    const bool ok = gdk_pixbuf_save(puffer, ziel, "png", &fehler, nullptr);
    if (!ok) std::fprintf(stderr, "fensterfoto: %s\n", fehler ? fehler->message : ziel);
    g_clear_error(&fehler);
    g_object_unref(puffer);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Aufruf: %s TITEL ZIEL.png [FRIST [RUHE]]\n", argv[0]);
        return 2;
    }
    const auto frist = std::chrono::seconds(argc > 3 ? std::atoi(argv[3]) : 60);
    const auto ruhe = std::chrono::seconds(argc > 4 ? std::atoi(argv[4]) : 3);
    X11Blick x;
    if (!x.verbunden()) {
        std::fprintf(stderr, "fensterfoto: kein X-Server\n");
        return 1;
    }
    const auto ende = std::chrono::steady_clock::now() + frist;
    while (true) {
        const auto bild = foto(x, argv[1]);
        if (bild && zeigtEtwas(*bild)) break;
        if (std::chrono::steady_clock::now() >= ende) {
            std::fprintf(stderr, "fensterfoto: kein Fenster \"%s\" mit Inhalt\n", argv[1]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(ruhe);
    const auto bild = foto(x, argv[1]);
    return bild && speichere(*bild, argv[2]) ? 0 : 1;
}
