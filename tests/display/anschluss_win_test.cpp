// The Windows serial backend. The listing and the refusals run anywhere. The port I/O needs
// COM ports with simulated displays behind them, named by QUENDREL_TEST_COM (one that answers)
// and QUENDREL_TEST_COM_TAUB (one that stops reading after its first data line); under Wine,
// tests/display/mit_simuliertem_com.sh provides both. What Wine cannot show (exclusive access,
// USB devices in the listing, real drivers' timing) is checked by hand on Windows.
#include <future>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "display/display.hpp"
#include "display/feste_anschluesse.hpp"
#include "display/protokoll.hpp"
#include "display/seriell.hpp"
#include "tests/hilfen/umgebung.hpp"

namespace quendrel {
namespace {

using namespace std::chrono_literals;

std::shared_ptr<SeriellerAnschluss> oeffne(const std::string& name) {
    return echterSeriellZugang().Oeffnen(name, displayBaud);
}

TEST(SeriellerAnschluss, OpensOnlySerialDevices) {
    // absent (the test script's ports start at COM100); no serial port; no name at all
    for (const char* name : {"COM99", "NUL", "\\\\.\\NUL", ""}) EXPECT_FALSE(oeffne(name)) << name;
}

// The COM port of a simulated display, or none outside the script that provides them.
std::optional<std::string> testAnschluss(const char* variable = "QUENDREL_TEST_COM") {
    return test::leseVariable(variable);
}

// Reads until a whole line has come; empty when the port fails or `versuche` reads time out.
std::string leseZeile(SeriellerAnschluss& port, int versuche = 20) {
    std::string gelesen;
    char puffer[256];
    while (gelesen.find('\n') == std::string::npos && versuche > 0) {
        const auto r = port.Lesen(puffer);
        if (r.fehler) return {};
        if (r.anzahl == 0) --versuche;
        gelesen.append(puffer, r.anzahl);
    }
    return gelesen.substr(0, gelesen.find('\n') + 1);
}

TEST(SeriellerAnschluss, ReadsNothingInSilenceThenTalksToTheDevice) {
    const auto com = testAnschluss();
    if (!com) GTEST_SKIP() << "QUENDREL_TEST_COM names no port";
    auto port = oeffne(*com);
    ASSERT_TRUE(port);

    ASSERT_TRUE(port->SetzeLeseFrist(10ms));
    char puffer[16];
    const auto still = port->Lesen(puffer);  // the device speaks only when greeted
    EXPECT_FALSE(still.fehler);
    EXPECT_EQ(still.anzahl, 0u);

    const auto w = port->Schreiben(halloZeile, 5s);
    EXPECT_FALSE(w.fehler);
    EXPECT_EQ(w.anzahl, halloZeile.size());
    ASSERT_TRUE(port->SetzeLeseFrist(1s));
    const auto antwort = leseZeile(*port);
    EXPECT_TRUE(istAntwort(antwort)) << antwort;
}

TEST(SeriellerAnschluss, ReadsBeforeATimeOutIsSetWaitForTheFirstByte) {
    const auto com = testAnschluss();
    if (!com) GTEST_SKIP() << "QUENDREL_TEST_COM names no port";
    auto port = oeffne(*com);
    ASSERT_TRUE(port);
    auto lesung = std::async(std::launch::async, [&] {
        char puffer[16];
        return port->Lesen(puffer);
    });
    // the device speaks only when greeted
    EXPECT_EQ(lesung.wait_for(100ms), std::future_status::timeout) << "returned in silence";
    ASSERT_EQ(port->Schreiben(halloZeile, 5s).anzahl, halloZeile.size());
    ASSERT_EQ(lesung.wait_for(60s), std::future_status::ready);
    const auto r = lesung.get();
    EXPECT_FALSE(r.fehler);
    EXPECT_GT(r.anzahl, 0u);
    // the rest of the reply, so that the device is quiet for the next test
    ASSERT_TRUE(port->SetzeLeseFrist(1s));
    leseZeile(*port);
}

TEST(SeriellerAnschluss, CloseEndsAPendingReadAndReleasesThePort) {
    const auto com = testAnschluss();
    if (!com) GTEST_SKIP() << "QUENDREL_TEST_COM names no port";
    auto port = oeffne(*com);
    ASSERT_TRUE(port);
    // Far longer than the wait below: the read ends through the close or not in time.
    port->SetzeLeseFrist(120s);
    auto lesung = std::async(std::launch::async, [&] {
        char puffer[16];
        return port->Lesen(puffer);
    });
    // Still waiting for the silent device, most likely inside the read; should the thread not
    // have got there yet, the close is still checked, as the read that follows it.
    EXPECT_EQ(lesung.wait_for(100ms), std::future_status::timeout);
    port->Schliessen();
    ASSERT_EQ(lesung.wait_for(60s), std::future_status::ready);
    EXPECT_TRUE(lesung.get().fehler);

    char puffer[16];
    EXPECT_TRUE(port->Lesen(puffer).fehler);
    EXPECT_TRUE(port->Schreiben("x\n", 1s).fehler);
    port->Schliessen();
    EXPECT_TRUE(oeffne(*com)) << "the port stays held after Schliessen";
}

TEST(SeriellerAnschluss, GivesUpAWriteTheDeviceDoesNotTake) {
    const auto com = testAnschluss("QUENDREL_TEST_COM_TAUB");
    if (!com) GTEST_SKIP() << "QUENDREL_TEST_COM_TAUB names no port";
    auto port = oeffne(*com);
    ASSERT_TRUE(port);
    // The device takes the first line and then nothing more; the rest fills the buffers.
    const std::string viel = "{\"typ\":\"daten\"}\n" + std::string(4 << 20, 'x');
    const auto w = port->Schreiben(viel, 200ms);
    EXPECT_FALSE(w.fehler);
    EXPECT_LT(w.anzahl, viel.size());
    EXPECT_GT(w.anzahl, 0u) << "what went out before the time-out counts";
}

TEST(Display, ConnectsAndSendsOverACommPort) {
    const auto com = testAnschluss();
    if (!com) GTEST_SKIP() << "QUENDREL_TEST_COM names no port";
    FesteAnschluesse zugang({{alsDisplayAnschluss(*com)}}, echterSeriellZugang());
    Display display(zugang);
    ASSERT_TRUE(display.Verbinden());
    const auto s = display.Status();
    EXPECT_EQ(s.name, *com);
    EXPECT_FALSE(s.firmware.empty());
    Zusammenfassung z;
    z.Typ = "daten";
    z.Heute = 4711;
    EXPECT_TRUE(display.Senden(z));
    EXPECT_TRUE(display.Senden(z));
}

}  // namespace
}  // namespace quendrel
