// The Display against the simulated display on a pseudo-terminal, through the real serial
// backend: the reader task, the update loop's calls and the device run concurrently.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <map>
#include <thread>

#include "display/display.hpp"
#include "display/feste_anschluesse.hpp"
#include "display/protokoll.hpp"
#include "tests/display/pty.hpp"
#include "tests/display/uhren.hpp"
#include "tools/displaysimulator/simulator.hpp"

namespace quendrel {
namespace {

using namespace std::chrono_literals;
using beobachtung = SimulatorBeobachtung;

// Long enough for any loaded machine; the waits end as soon as the event happens.
constexpr auto geduld = 20s;

// A simulated display that the enumeration presents as the USB display.
struct Geraet {
    explicit Geraet(SimulatorVerhalten v = {})
        : sim(std::move(v)), zugang({{alsDisplayAnschluss(sim.Pfad())}}, echterSeriellZugang()) {}
    SimuliertesDisplay sim;
    FesteAnschluesse zugang;
};

Zusammenfassung summe(std::int64_t heute) {
    Zusammenfassung z;
    z.Typ = "daten";
    z.Uhr = "14:05";
    z.Heute = heute;
    z.Projekte = std::vector<rang>{{"R&D-tools", heute}};
    z.Limits = LimitWerte{LimitWert{23, 134}, LimitWert{41.5, 5432}};
    return z;
}

void erwarteGetrennt(Display& d) {
    const auto s = d.Status();
    EXPECT_FALSE(s.verbunden);
    EXPECT_EQ(s.name, "");
    EXPECT_EQ(s.firmware, "");
}

TEST(Verbindung, GreetsOnceThenSendsEachSummaryAsOneLine) {
    Geraet g({.firmware = "1.2 \"beta\"", .rauschen = 5});
    Display d(g.zugang);
    ASSERT_TRUE(d.Verbinden());
    const auto s = d.Status();
    EXPECT_TRUE(s.verbunden);
    EXPECT_EQ(s.name, g.sim.Pfad());
    EXPECT_EQ(s.firmware, "1.2 \"beta\"");
    const int hallos = g.sim.Beobachtung().hallos;

    auto ohneJson = summe(3);
    ohneJson.Limits->D7->P = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(d.Senden(summe(1)));
    EXPECT_TRUE(d.Senden(summe(2)));
    EXPECT_TRUE(d.Senden(ohneJson));
    ASSERT_TRUE(g.sim.WarteBis([](const beobachtung& b) { return b.daten.size() == 3; }, geduld));
    const auto b = g.sim.Beobachtung();
    EXPECT_EQ(b.daten,
              (std::vector<std::string>{*alsJson(summe(1)), *alsJson(summe(2)), std::string()}));
    EXPECT_EQ(b.hallos, hallos);
}

// A port of the real backend whose unsent output is dropped only once the simulated display
// has read every hello written to it: a pseudo-terminal drops what its other end has not
// fetched yet, where the count of hellos is what a test wants to see.
class HoertZuEnde final : public SeriellerAnschluss {
public:
    HoertZuEnde(std::shared_ptr<SeriellerAnschluss> port, SimuliertesDisplay& sim)
        : port_(std::move(port)), sim_(sim) {}

    bool SetzeLeseFrist(Dauer frist) override { return port_->SetzeLeseFrist(frist); }
    LeseErgebnis Lesen(std::span<char> puffer) override { return port_->Lesen(puffer); }
    SchreibErgebnis Schreiben(std::string_view daten, Dauer frist) override {
        const auto r = port_->Schreiben(daten, frist);
        if (daten == halloZeile && r.anzahl == daten.size()) ++hallos_;
        return r;
    }
    void VerwirfAusgabe() override {
        sim_.WarteBis([&](const beobachtung& b) { return b.hallos >= hallos_; }, geduld);
        port_->VerwirfAusgabe();
    }
    void Schliessen() override { port_->Schliessen(); }

private:
    const std::shared_ptr<SeriellerAnschluss> port_;
    SimuliertesDisplay& sim_;
    std::atomic<int> hallos_ = 0;
};

// The simulated display as the USB display, opened as a HoertZuEnde.
class ZuhoerenderZugang final : public SeriellZugang {
public:
    explicit ZuhoerenderZugang(SimuliertesDisplay& sim) : sim_(sim) {}
    std::optional<std::vector<AnschlussAngaben>> Aufzaehlen() override {
        return std::vector{alsDisplayAnschluss(sim_.Pfad())};
    }
    std::shared_ptr<SeriellerAnschluss> Oeffnen(const std::string& name, int baud) override {
        auto port = echterSeriellZugang().Oeffnen(name, baud);
        return port ? std::make_shared<HoertZuEnde>(std::move(port), sim_) : nullptr;
    }

private:
    SimuliertesDisplay& sim_;
};

TEST(Verbindung, SilentDeviceGetsFiveHellosThenItsPortIsClosed) {
    Geraet g({.stumm = true});
    ZuhoerenderZugang zugang(g.sim);
    test::SchnellUhr uhr;
    Display d(zugang, uhr, 1s);
    EXPECT_FALSE(d.Verbinden());
    erwarteGetrennt(d);
    ASSERT_TRUE(g.sim.WarteBis([](const beobachtung& b) { return b.schliessungen == 1; }, geduld));
    EXPECT_EQ(g.sim.Beobachtung().hallos, 5);
    EXPECT_TRUE(echterSeriellZugang().Oeffnen(g.sim.Pfad(), displayBaud));
}

// A port list the test changes between searches; counts the opens of each port.
class WechselndeAnschluesse final : public SeriellZugang {
public:
    std::optional<std::vector<AnschlussAngaben>> Aufzaehlen() override { return liste; }
    std::shared_ptr<SeriellerAnschluss> Oeffnen(const std::string& name, int baud) override {
        ++oeffnungen[name];
        return echterSeriellZugang().Oeffnen(name, baud);
    }

    std::optional<std::vector<AnschlussAngaben>> liste;
    std::map<std::string, int> oeffnungen;
};

TEST(Verbindung, ASilentBridgePortRestsUntilItsTimeIsUpOrItComesBack) {
    // someone else's board behind a bridge chip, and a silent device with the display's id
    SimuliertesDisplay fremd({.stumm = true}), eigenes({.stumm = true});
    const AnschlussAngaben bruecke{fremd.Pfad(), true, "1A86"};
    const auto mitBruecke = std::vector{alsDisplayAnschluss(eigenes.Pfad()), bruecke};
    WechselndeAnschluesse zugang;
    zugang.liste = mitBruecke;
    test::SchnellUhr uhr;  // each silent port costs 4 s of it
    Display d(zugang, uhr, 1s);
    const auto suche = [&](Dauer vorher) {
        uhr.vergehen(vorher);
        EXPECT_FALSE(d.Verbinden());
        return zugang.oeffnungen[bruecke.name];
    };

    EXPECT_EQ(suche(0s), 1);
    EXPECT_EQ(suche(0s), 1) << "rests after a failed greeting";
    EXPECT_EQ(suche(30s), 2) << "until its rest is over";
    EXPECT_EQ(suche(30s), 2) << "the next rest is longer";
    EXPECT_EQ(suche(30s), 3);
    zugang.liste = std::nullopt;  // a failed listing is no sign that the port left
    suche(0s);
    zugang.liste = mitBruecke;
    EXPECT_EQ(suche(0s), 3);
    zugang.liste = std::vector{alsDisplayAnschluss(eigenes.Pfad())};  // unplugged
    suche(0s);
    zugang.liste = mitBruecke;
    EXPECT_EQ(suche(0s), 4) << "plugged in again, it is tried at once";
    EXPECT_EQ(zugang.oeffnungen[eigenes.Pfad()], 8) << "the display's own id never rests";
}

TEST(Verbindung, SkipsABusyPortAtOnce) {
    Geraet besetzt, frei;
    FesteAnschluesse zugang(
        {{alsDisplayAnschluss(besetzt.sim.Pfad()), alsDisplayAnschluss(frei.sim.Pfad())}},
        echterSeriellZugang());
    const auto anderes = echterSeriellZugang().Oeffnen(besetzt.sim.Pfad(), displayBaud);
    ASSERT_TRUE(anderes);
    Display d(zugang);
    ASSERT_TRUE(d.Verbinden());
    // Had the busy port been opened, its device would have answered first.
    EXPECT_EQ(d.Status().name, frei.sim.Pfad());
    EXPECT_EQ(besetzt.sim.Beobachtung().hallos, 0);
}

TEST(Verbindung, UnplugIsNoticedByTheNextSend) {
    Geraet g;
    Display d(g.zugang);
    ASSERT_TRUE(d.Verbinden());
    ASSERT_TRUE(d.Senden(summe(1)));
    g.sim.Verschwinden();
    ASSERT_TRUE(g.sim.WarteBis([](const beobachtung& b) { return b.verschwunden; }, geduld));
    EXPECT_FALSE(d.Senden(summe(2)));
    erwarteGetrennt(d);
    EXPECT_FALSE(d.Verbinden());  // the port is gone with the device
}

TEST(Verbindung, DeviceThatStopsReadingIsLostWithinTheWriteBound) {
    Geraet g({.taubNach = 1});
    Display d(g.zugang, echteUhr(), 50ms);
    ASSERT_TRUE(d.Verbinden());
    int gesendet = 0;
    while (gesendet < 100000 && d.Senden(summe(gesendet))) ++gesendet;
    EXPECT_LT(gesendet, 100000);
    EXPECT_TRUE(g.sim.Beobachtung().taub);
    erwarteGetrennt(d);
}

TEST(Verbindung, FloodBetweenSendsIsDroppedAndTheDeviceStays) {
    Geraet g({.flut = 300});
    Display d(g.zugang);
    ASSERT_TRUE(d.Verbinden());
    for (std::size_t i = 1; i <= 3; ++i) {
        ASSERT_TRUE(d.Senden(summe(static_cast<std::int64_t>(i))));
        ASSERT_TRUE(
            g.sim.WarteBis([&](const beobachtung& b) { return b.daten.size() == i; }, geduld));
    }
    EXPECT_TRUE(d.Senden(summe(4)));
    EXPECT_TRUE(d.Status().verbunden);
}

TEST(Verbindung, StatusIsReadableWhileTheLoopSends) {
    Geraet g;
    Display d(g.zugang);
    ASSERT_TRUE(d.Verbinden());
    std::atomic<bool> fertig = false;
    std::thread seite([&] {
        while (!fertig) {
            const auto s = d.Status();
            EXPECT_TRUE(s.verbunden || (s.name.empty() && s.firmware.empty()));
        }
    });
    for (int i = 0; i < 50; ++i) d.Senden(summe(i));
    g.sim.Verschwinden();
    ASSERT_TRUE(g.sim.WarteBis([](const beobachtung& b) { return b.verschwunden; }, geduld));
    EXPECT_FALSE(d.Senden(summe(0)));
    fertig = true;
    seite.join();
}

// The thread's state from /proc: 'S' while it sleeps in a system call.
char zustand(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string inhalt((std::istreambuf_iterator<char>(stat)), {});
    const auto klammer = inhalt.rfind(')');
    return klammer == std::string::npos || klammer + 2 >= inhalt.size() ? '?' : inhalt[klammer + 2];
}

TEST(SeriellerAnschluss, CloseEndsAReadInProgress) {
    test::Pty pty;
    auto port = echterSeriellZugang().Oeffnen(pty.pfad, displayBaud);
    ASSERT_TRUE(port);
    port->SetzeLeseFrist(3 * geduld);  // only a wake-up by the close ends it within geduld
    std::atomic<pid_t> tid = 0;
    auto lesung = std::async(std::launch::async, [&] {
        tid = ::gettid();
        char puffer[16];
        return port->Lesen(puffer);
    });
    while (tid == 0) std::this_thread::yield();
    // Best effort to close while the read waits; closing before it starts is valid too.
    for (int i = 0; i < 2000 && zustand(tid) != 'S'; ++i) std::this_thread::sleep_for(1ms);
    port->Schliessen();
    ASSERT_EQ(lesung.wait_for(geduld), std::future_status::ready);
    EXPECT_TRUE(lesung.get().fehler);
}

}  // namespace
}  // namespace quendrel
