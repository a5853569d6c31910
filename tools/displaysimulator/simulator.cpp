#include "tools/displaysimulator/simulator.hpp"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>

#include <simdjson.h>

#include "base/json_lesen.hpp"
#include "base/json_text.hpp"
#include "tools/displaysimulator/anzeige.hpp"

namespace quendrel {
namespace {

using namespace std::chrono_literals;

// What a real board prints besides its reply: boot chatter, and lines that come close to a
// reply without being one.
const std::array<const char*, 5> rauschZeilen = {
    "ESP-ROM:esp32s3-20210327",
    "[\"quendrel\",\"sim\"]",
    "{\"typ\":\"log\",\"text\":\"bereit\"}",
    "{\"typ\":\"log\",\"geraet\":\"QUENDREL\"}",
    "rst:0x1 (POWERON),boot:0x8 (SPI_FAST_FLASH_BOOT)",
};

// Makes a raw pseudo-terminal. Its slave side is opened and closed once, so that from now
// on the master reports a hang-up exactly while nobody holds the slave.
int machePty(std::string& pfad) {
    const int m = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m < 0) return -1;
    char name[PATH_MAX];
    if (::grantpt(m) != 0 || ::unlockpt(m) != 0 || ::ptsname_r(m, name, sizeof name) != 0) {
        ::close(m);
        return -1;
    }
    const int s = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (s < 0) {
        ::close(m);
        return -1;
    }
    termios t{};
    if (::tcgetattr(s, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(s, TCSANOW, &t);
    }
    ::close(s);
    pfad = name;
    return m;
}

std::string typVon(const std::string& z) {
    simdjson::dom::parser parser;
    simdjson::dom::object objekt;
    if (parser.parse(simdjson::padded_string(z)).get_object().get(objekt)) return {};
    std::string typ;
    leseTextMitglied(objekt, "typ", typ);
    return typ;
}

}  // namespace

SimuliertesDisplay::SimuliertesDisplay(SimulatorVerhalten verhalten,
                                       std::function<void(const std::string&)> melde)
    : verhalten(std::move(verhalten)), melde(std::move(melde)) {
    master = machePty(pfad);
    if (master >= 0) faden = std::jthread([this](std::stop_token stop) { laufen(stop); });
}

SimuliertesDisplay::~SimuliertesDisplay() {
    if (faden.joinable()) {
        faden.request_stop();
        faden.join();
    }
    if (master >= 0) ::close(master);
}

SimulatorBeobachtung SimuliertesDisplay::Beobachtung() {
    std::lock_guard lock(mu);
    return beobachtung;
}

bool SimuliertesDisplay::WarteBis(const std::function<bool(const SimulatorBeobachtung&)>& bedingung,
                                  Dauer frist) {
    std::unique_lock lock(mu);
    return geaendert.wait_for(lock, frist, [&] { return bedingung(beobachtung); });
}

void SimuliertesDisplay::Verschwinden() {
    std::lock_guard lock(mu);
    verschwindenGewuenscht = true;
}

void SimuliertesDisplay::laufen(std::stop_token stop) {
    stopp = stop;
    std::array<char, 4096> puffer;
    while (!stop.stop_requested()) {
        {
            std::lock_guard lock(mu);
            if (verschwindenGewuenscht) break;
            if (beobachtung.taub) {
                std::this_thread::sleep_for(10ms);
                continue;
            }
        }
        if (offen && antwortFaellig && std::chrono::steady_clock::now() >= *antwortFaellig)
            antworten();
        const bool flut = offen && geantwortet && verhalten.ohneZeilenende;
        pollfd p{master, static_cast<short>(flut ? POLLIN | POLLOUT : POLLIN), 0};
        const int r = ::poll(&p, 1, 10);
        if (r > 0 && (p.revents & POLLOUT) != 0) schreibeOhneZeilenende();
        if (r > 0 && (p.revents & ~POLLOUT) != 0) {
            const ssize_t n = ::read(master, puffer.data(), puffer.size());
            if (n > 0) {
                if (!offen) geoeffnet();
                verarbeite(std::string_view(puffer.data(), static_cast<std::size_t>(n)));
            } else if (n == 0 || errno != EAGAIN) {
                // Nobody holds the slave side: it was closed, or not opened yet.
                geschlossen();
                std::this_thread::sleep_for(10ms);
            }
        } else if (r == 0 && !offen) {
            geoeffnet();  // the hang-up has cleared: someone opened the port
        }
    }
    if (stop.stop_requested()) return;
    ::close(master);
    master = -1;
    meldeText("verschwunden");
    aendere([](SimulatorBeobachtung& b) { b.verschwunden = true; });
}

void SimuliertesDisplay::verarbeite(std::string_view bytes) {
    for (auto lf = bytes.find('\n'); lf != std::string_view::npos; lf = bytes.find('\n')) {
        angefangen.append(bytes.substr(0, lf));
        zeile(angefangen);
        angefangen.clear();
        bytes.remove_prefix(lf + 1);
    }
    angefangen.append(bytes);
}

void SimuliertesDisplay::zeile(const std::string& z) {
    if (typVon(z) == "hallo") {
        meldeText("Hallo: " + z);
        aendere([](SimulatorBeobachtung& b) { ++b.hallos; });
        // A late device answers the first hello late; later hellos do not push it back.
        if (!verhalten.stumm && !verhalten.vonSelbst && !antwortFaellig)
            antwortFaellig = std::chrono::steady_clock::now() + verhalten.verspaetung;
        return;
    }
    if (melde) melde(lesbar(z, jetzt()));
    int anzahl = 0;
    aendere([&](SimulatorBeobachtung& b) {
        b.daten.push_back(z);
        anzahl = static_cast<int>(b.daten.size());
    });
    for (int i = 0; i < verhalten.flut; ++i)
        if (!sende("{\"typ\":\"log\",\"n\":" + std::to_string(i) + "}\n")) break;
    if (anzahl == verhalten.taubNach) {
        meldeText("liest nicht mehr");
        aendere([](SimulatorBeobachtung& b) { b.taub = true; });
    }
    if (anzahl == verhalten.verschwindenNach) Verschwinden();
}

void SimuliertesDisplay::geoeffnet() {
    offen = true;
    meldeText("Port geöffnet");
    aendere([](SimulatorBeobachtung& b) { ++b.oeffnungen; });
    rauschen();
    if (verhalten.vonSelbst && !verhalten.stumm)
        antwortFaellig = std::chrono::steady_clock::now() + verhalten.verspaetung;
}

void SimuliertesDisplay::rauschen() {
    for (int i = 0; i < verhalten.rauschen; ++i)
        if (!sende(std::string(rauschZeilen[i % rauschZeilen.size()]) + "\n")) return;
}

// As much as the terminal takes now; the loop comes back as soon as it takes more.
void SimuliertesDisplay::schreibeOhneZeilenende() {
    static const std::string block(64 * 1024, 'x');
    [[maybe_unused]] const auto n = ::write(master, block.data(), block.size());
}

void SimuliertesDisplay::geschlossen() {
    if (!offen) return;
    offen = false;
    geantwortet = false;
    angefangen.clear();
    antwortFaellig.reset();  // a device forgets a pending answer when the host lets go
    meldeText("Port geschlossen");
    aendere([](SimulatorBeobachtung& b) { ++b.schliessungen; });
}

void SimuliertesDisplay::antworten() {
    antwortFaellig.reset();
    rauschen();
    std::string antwort = "{\"typ\":\"antwort\",\"geraet\":\"quendrel\",\"fw\":";
    schreibeText(antwort, verhalten.firmware);
    antwort += "}\r\n";  // as a board's println sends it
    if (!sende(antwort)) return;
    meldeText("Antwort gesendet");
    geantwortet = true;
    aendere([](SimulatorBeobachtung& b) { ++b.antworten; });
}

// Writes all of `text`, giving up after a second, when the host lets go of the port or when
// the simulator stops: it must not hang on a host that stopped reading or left.
bool SimuliertesDisplay::sende(const std::string& text) {
    const auto ende = std::chrono::steady_clock::now() + 1s;
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::write(master, rest.data(), rest.size());
        if (n > 0) {
            rest.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= ende || stopp.stop_requested()) return false;
        pollfd p{master, POLLOUT, 0};
        if (::poll(&p, 1, 10) > 0 && (p.revents & POLLHUP) != 0) return false;
    }
    return true;
}

void SimuliertesDisplay::aendere(const std::function<void(SimulatorBeobachtung&)>& aenderung) {
    {
        std::lock_guard lock(mu);
        aenderung(beobachtung);
    }
    geaendert.notify_all();
}

void SimuliertesDisplay::meldeText(const std::string& text) {
    if (melde) melde(text);
}

}  // namespace quendrel
