// The tray icon and the limit warnings for real, each test on a private X server and D-Bus
// session: tray_probe runs them as the program does, tray_dbus_stellvertreter stands in for
// the desktop's notification service and tray host, and the test reads the exported menu
// over D-Bus as a tray host would.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/pfad.hpp"
#include "kindprozess.hpp"
#include "tests/app/tray/tray_desktop.hpp"
#include "tests/hilfen/dateien.hpp"
#include "tests/hilfen/temp_ordner.hpp"
#include "tests/warten.hpp"
#include "unter_xvfb.hpp"

namespace quendrel::test {
namespace {

using namespace std::chrono_literals;

// One deadline shared by the waits in these tests, whether for a line from the probe, a condition
// or the end of the process.
constexpr auto frist = std::chrono::milliseconds(30s);

// The process id separates test programs running side by side and the counter separates the probes
// of one program: process 4711 gets P4711_1, then P4711_2. The letter P keeps that element from
// starting with a digit, which application ids and bus names do not allow.
std::string neueId() {
    static int zaehler = 0;
    return "de.quendrel.TrayTest.P" + std::to_string(getpid()) + "_" + std::to_string(++zaehler);
}

// Hands the probe back only after waiting for its "bereit", so a test can write to it at once. A
// missing "bereit" is recorded with the probe's error output, but the test still goes on with the
// process.
std::unique_ptr<Kindprozess> starteProbe(const std::filesystem::path& einstellungen,
                                         bool mitAnwendung = true) {
    std::vector<std::string> argumente{QUENDREL_TRAY_PROBE, pfadText(einstellungen)};
    if (mitAnwendung) {
        argumente.insert(argumente.end(), {"--id", neueId()});
    } else {
        argumente.push_back("--ohne-anwendung");
    }
    auto probe = std::make_unique<Kindprozess>(std::move(argumente));
    EXPECT_TRUE(probe->warteAufZeile("bereit", frist)) << probe->fehlerausgabe();
    return probe;
}

// Feeds the probe one turn's readings and waits until it has handed them on.
void werte(Kindprozess& probe, const std::string& werte) {
    // Four fields: five-hour percentage, minutes to its reset, weekly percentage, minutes to its
    // reset. A "-" as percentage means there is no reading.
    probe.schreibeZeile("werte " + werte);
    // The answer repeats the numbers, which tells turns with different readings apart.
    EXPECT_TRUE(probe.warteAufZeile("gesehen " + werte, frist));
}

TEST(Benachrichtigung, UeberDieAnwendungEinmalJeSchwelle) {
    Desktop desktop(false);
    auto probe = starteProbe(desktop.ordner() / "einstellungen.json");
    werte(*probe, "85 72 41 3000");
    werte(*probe, "86 71 41 2999");  // the same period: no second warning of 80 %
    werte(*probe, "96 70 41 2998");
    // The readings went in one after the other, so a wrong second 80 % warning for the 86 would
    // stand between the two expected ones and upset both the count and the second title.
    const auto meldungen = desktop.warteAuf("notify", 2);
    ASSERT_EQ(meldungen.size(), 2u);
    ASSERT_EQ(meldungen[0].size(), 7u);
    // The title names the threshold, the text the actual reading: 85 % crosses 80, and 72 minutes
    // become 1 Std 12 Min.
    EXPECT_EQ(meldungen[0][4], "5-Stunden-Limit bei 80 %");
    EXPECT_EQ(meldungen[0][5], "85 % verbraucht · Reset in 1 Std 12 Min");
    ASSERT_EQ(meldungen[1].size(), 7u);
    EXPECT_EQ(meldungen[1][4], "5-Stunden-Limit bei 95 %");
    EXPECT_EQ(meldungen[1][5], "96 % verbraucht · Reset in 1 Std 10 Min");
    // A click on one activates the application, which shows the dashboard.
    EXPECT_EQ(meldungen[0][6], "default");
    EXPECT_TRUE(probe->warteAufZeile("aktiviert", frist));
}

TEST(Benachrichtigung, OhneAnwendungDirektAnDenDienst) {
    Desktop desktop(false);
    auto probe = starteProbe(desktop.ordner() / "einstellungen.json", false);
    // The week jumps straight to 97 %, past both thresholds, and the first message must already
    // name 95. Its 600 minutes read 10 Std 0 Min.
    werte(*probe, "- 0 97 600");
    const auto meldungen = desktop.warteAuf("notify", 1);
    ASSERT_GE(meldungen[0].size(), 6u);
    EXPECT_EQ(meldungen[0][1], "Quendrel");
    EXPECT_EQ(meldungen[0][4], "Wochenlimit bei 95 %");
    EXPECT_EQ(meldungen[0][5], "97 % verbraucht · Reset in 10 Std 0 Min");
}

// --- the menu as a tray host reads it ----------------------------------------------------

TEST(Tray, MenueUndSymbolFolgenDenLimits) {
    Desktop desktop(true);
    const auto einstellungen = desktop.ordner() / "einstellungen.json";
    auto probe = starteProbe(einstellungen);
    // The registration tells the host where to find the tray item; at(0) throws when none arrived
    // instead of reading past the end.
    Host host(desktop.warteAuf("register", 1).at(0));

    const std::vector<std::string> erwartet{"5 Std: – · Woche: –",         "—", "Dashboard öffnen",
                                            "Warnungen bei 80 % und 95 %", "—", "Beenden"};
    // Polled, because the menu is built in another process. It is an ASSERT because the next lines
    // index into the menu.
    ASSERT_TRUE(warteBis([&] { return texte(host.menue()) == erwartet; }, frist))
        << ::testing::PrintToString(texte(host.menue()));
    auto menue = host.menue();
    // The first entry only displays the figures, so it must not be clickable.
    EXPECT_FALSE(menue[0].aktiv);
    EXPECT_EQ(mitText(menue, "Warnungen bei 80 % und 95 %").umschalter, "checkmark");
    EXPECT_EQ(mitText(menue, "Warnungen bei 80 % und 95 %").zustand, 1);
    // Before the first reading the icon carries no colour.
    EXPECT_EQ(host.eigenschaft("IconName"), "quendrel");

    // The second step takes the five-hour reading away, so its figure must return to a dash
    // instead of staying at 23 %. In the third, 100 % on one limit turns the icon red although the
    // week stays at 66 %.
    const struct {
        const char* werte;
        const char* zeile;
        const char* symbol;
    } schritte[] = {
        {"23 100 41 3000", "5 Std: 23 % · Woche: 41 %", "quendrel-tray-hellgruen"},
        {"- 0 66 2900", "5 Std: – · Woche: 66 %", "quendrel-tray-gelb"},
        {"100 20 66 2900", "5 Std: 100 % · Woche: 66 %", "quendrel-tray-rot"},
    };
    for (const auto& s : schritte) {
        werte(*probe, s.werte);
        // Text and icon are polled separately, since one can reach the bus before the other.
        EXPECT_TRUE(warteBis([&] { return host.menue().at(0).text == s.zeile; }, frist))
            << host.menue().at(0).text;
        EXPECT_TRUE(warteBis([&] { return host.eigenschaft("IconName") == s.symbol; }, frist))
            << host.eigenschaft("IconName");
    }
}

TEST(Tray, MenueeintraegeWirken) {
    Desktop desktop(true);
    const auto einstellungen = desktop.ordner() / "einstellungen.json";
    auto probe = starteProbe(einstellungen);
    Host host(desktop.warteAuf("register", 1).at(0));
    ASSERT_TRUE(warteBis([&] { return host.menue().size() == 6; }, frist));
    // The ids of this one snapshot serve all three clicks, so they have to stay valid when the
    // toggle changes the menu.
    const auto menue = host.menue();

    host.klicke(mitText(menue, "Warnungen bei 80 % und 95 %").id);
    // The whole file is compared, so an extra key or a space in it would fail the test too.
    EXPECT_TRUE(warteBis([&] { return lies(einstellungen) == R"({"warnungen":false})"; }, frist));
    EXPECT_TRUE(warteBis(
        [&] { return mitText(host.menue(), "Warnungen bei 80 % und 95 %").zustand == 0; }, frist));

    host.klicke(mitText(menue, "Dashboard öffnen").id);
    EXPECT_TRUE(probe->warteAufZeile("dashboard", frist));
    host.klicke(mitText(menue, "Beenden").id);
    EXPECT_TRUE(probe->warteAufZeile("beenden", frist));
    EXPECT_EQ(probe->warteAufEnde(frist), 0);
}

TEST(Tray, AusgeschalteteWarnungenNachNeustart) {
    Desktop desktop(true);
    const auto einstellungen = desktop.ordner() / "einstellungen.json";
    // Written before the probe starts, as an earlier run would have left it.
    schreibe(einstellungen, R"({"warnungen":false})");
    auto probe = starteProbe(einstellungen);
    Host host(desktop.warteAuf("register", 1).at(0));
    EXPECT_TRUE(warteBis(
        [&] {
            const auto menue = host.menue();
            // The size comes first so that the lookup runs only on a complete menu.
            return menue.size() == 6 && mitText(menue, "Warnungen bei 80 % und 95 %").zustand == 0;
        },
        frist));
}

// Without a tray host the library falls back to an icon nobody shows; the warnings still come.
TEST(Tray, OhneTrayHostLaeuftAllesWeiter) {
    Desktop desktop(false);
    auto probe = starteProbe(desktop.ordner() / "einstellungen.json");
    // Five hours at 10 % stays quiet; only the week, at 81 %, crosses a threshold.
    werte(*probe, "10 100 81 3000");
    const auto meldungen = desktop.warteAuf("notify", 1);
    ASSERT_GE(meldungen[0].size(), 6u);
    EXPECT_EQ(meldungen[0][4], "Wochenlimit bei 80 %");
    // The missing tray host must not leave anything on the error output either.
    EXPECT_EQ(probe->fehlerausgabe(), "");
}

}  // namespace
}  // namespace quendrel::test

// The tests run through laufeUnterXvfb, and its result becomes the exit code.
int main(int argc, char** argv) {
    return quendrel::test::laufeUnterXvfb(argc, argv, QUENDREL_MIT_XVFB);
}
