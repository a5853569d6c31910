// For the idle benchmark (leerlauf.sh): how long a hidden window takes to come back with its
// figures, watched through the X server ($DISPLAY).
//
//   quendrel-fensterzeit vorlage TITEL DATEI          saves two pictures of the shown window a
//                                                     second apart (the searching border's two
//                                                     looks) as the figures painted
//   quendrel-fensterzeit schliessen TITEL             closes the shown window as a window manager
//                                                     does, and waits until it is hidden
//   quendrel-fensterzeit zeigen TITEL DATEI BEFEHL…   runs BEFEHL (another launch of the program)
//                                                     and prints the milliseconds from its start
//                                                     until the window shows one of the pictures
//
// A picture counts as shown when at most `spiel` pixels differ from a saved one: a reset time
// that moved on by a minute differs in a few dozen, a page without its figures (dashes, a full
// ring, no day columns) in thousands.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "x11_blick.hpp"

extern char** environ;

namespace {

using namespace std::chrono;
using quendrel::test::Bild;
using quendrel::test::X11Blick;
using quendrel::test::XFenster;

constexpr int fensterBreite = 440;  // tooltips carry the same title, not the same width
constexpr long spiel = 400;

std::optional<XFenster> gezeigt(X11Blick& x, const char* titel) {
    for (XFenster f : x.fenster(titel))
        if (x.sichtbar(f) && x.lage(f).breite == fensterBreite) return f;
    return std::nullopt;
}

std::optional<Bild> foto(X11Blick& x, const char* titel) {
    const auto f = gezeigt(x, titel);
    return f ? x.foto(*f) : std::nullopt;
}

long unterschied(const Bild& a, const Bild& b) {
    if (a.breite != b.breite || a.hoehe != b.hoehe) return static_cast<long>(a.pixel.size());
    long n = 0;
    for (std::size_t i = 0; i < a.pixel.size(); ++i) n += a.pixel[i] != b.pixel[i];
    return n;
}

void schreibe(std::ofstream& aus, const Bild& b) {
    aus.write(reinterpret_cast<const char*>(&b.breite), sizeof b.breite);
    aus.write(reinterpret_cast<const char*>(&b.hoehe), sizeof b.hoehe);
    aus.write(reinterpret_cast<const char*>(b.pixel.data()),
              static_cast<std::streamsize>(b.pixel.size() * sizeof b.pixel[0]));
}

std::vector<Bild> lies(const char* datei) {
    std::ifstream ein(datei, std::ios::binary);
    std::vector<Bild> bilder;
    Bild b;
    while (ein.read(reinterpret_cast<char*>(&b.breite), sizeof b.breite) &&
           ein.read(reinterpret_cast<char*>(&b.hoehe), sizeof b.hoehe)) {
        b.pixel.resize(static_cast<std::size_t>(b.breite) * b.hoehe);
        ein.read(reinterpret_cast<char*>(b.pixel.data()),
                 static_cast<std::streamsize>(b.pixel.size() * sizeof b.pixel[0]));
        bilder.push_back(b);
    }
    return bilder;
}

int vorlage(X11Blick& x, const char* titel, const char* datei) {
    std::ofstream aus(datei, std::ios::binary);
    for (int i = 0; i < 2; ++i) {
        if (i) std::this_thread::sleep_for(seconds(1));
        const auto bild = foto(x, titel);
        if (!bild) {
            std::fprintf(stderr, "quendrel-fensterzeit: kein Fenster \"%s\"\n", titel);
            return 1;
        }
        schreibe(aus, *bild);
    }
    return 0;
}

int schliessen(X11Blick& x, const char* titel) {
    const auto f = gezeigt(x, titel);
    if (!f) return 1;
    x.schliessen(*f);
    for (auto ende = steady_clock::now() + seconds(30); steady_clock::now() < ende;) {
        if (!x.sichtbar(*f)) return 0;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return 1;
}

int zeigen(X11Blick& x, const char* titel, const char* datei, char** befehl) {
    const auto vorlagen = lies(datei);
    if (vorlagen.empty()) return 1;
    const auto beginn = steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, befehl[0], nullptr, nullptr, befehl, environ) != 0) return 1;
    long naechster = -1;
    for (auto ende = beginn + seconds(30); steady_clock::now() < ende;) {
        if (const auto bild = foto(x, titel)) {
            long n = static_cast<long>(bild->pixel.size());
            for (const Bild& v : vorlagen) n = std::min(n, unterschied(*bild, v));
            naechster = n;
            if (n <= spiel) {
                const auto ms = duration_cast<milliseconds>(steady_clock::now() - beginn).count();
                std::printf("%lld %ld\n", static_cast<long long>(ms), n);
                waitpid(pid, nullptr, 0);
                return 0;
            }
        }
        std::this_thread::sleep_for(milliseconds(2));
    }
    std::fprintf(stderr, "quendrel-fensterzeit: nach 30 s nicht gezeigt (%ld Pixel anders)\n",
                 naechster);
    waitpid(pid, nullptr, 0);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    X11Blick x;
    if (!x.verbunden() || argc < 3) return 2;
    // The pointer in the screen's middle would raise a day column's tooltip over the window.
    if (x.hatZeiger()) x.bewegeZeiger(0, 0);
    const std::string was = argv[1];
    if (was == "vorlage" && argc == 4) return vorlage(x, argv[2], argv[3]);
    if (was == "schliessen" && argc == 3) return schliessen(x, argv[2]);
    if (was == "zeigen" && argc >= 5) return zeigen(x, argv[2], argv[3], argv + 4);
    return 2;
}
