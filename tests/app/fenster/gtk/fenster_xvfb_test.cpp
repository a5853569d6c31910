// The real window shell (GTK + WebKitGTK) under Xvfb with a private D-Bus session, driven
// through fenster_probe and watched from outside through the X server.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kindprozess.hpp"
#include "tests/warten.hpp"
#include "unter_xvfb.hpp"
#include "x11_blick.hpp"

namespace quendrel::test {
namespace {

using namespace std::chrono_literals;

// Generous: WebKit starts several processes, and the sanitizer builds are slow.
constexpr auto frist = std::chrono::milliseconds(40s);
constexpr const char* titel = "Quendrel";

std::string neueId() {
    static int zaehler = 0;
    return "de.quendrel.Test.P" + std::to_string(getpid()) + "_" + std::to_string(++zaehler);
}

std::unique_ptr<Kindprozess> starteProbe(const std::string& id,
                                         std::vector<std::string> schalter = {},
                                         std::vector<std::string> umgebung = {}) {
    std::vector<std::string> argumente{QUENDREL_PROBE, "--seite", QUENDREL_TESTSEITE, "--id", id};
    argumente.insert(argumente.end(), schalter.begin(), schalter.end());
    return std::make_unique<Kindprozess>(std::move(argumente), std::move(umgebung));
}

// How fenster_probe logs the test page's report `name` (see testseite.html).
std::string bericht(const std::string& name, const std::string& wert) {
    return R"(aufruf Anmelden ["bericht",")" + name + R"(",")" + wert + R"("])";
}

bool istGeladen(const std::string& zeile) {
    return zeile.rfind(R"(aufruf Anmelden ["bericht","geladen",")", 0) == 0;
}

bool warteBis(const std::function<bool()>& bedingung, std::chrono::milliseconds f = frist) {
    return test::warteBis(bedingung, f);
}

std::string pidNamensraum(const std::string& pid) {
    std::error_code fehler;
    return std::filesystem::read_symlink("/proc/" + pid + "/ns/pid", fehler).string();
}

class FensterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.verbunden()) << "kein X-Server unter DISPLAY"; }

    // Whatever a test started ends here; what it wrote to standard error must show no
    // sanitizer report and no toolkit complaint.
    void TearDown() override {
        for (auto& prozess : prozesse) {
            prozess->beende();
            const std::string fehler = prozess->fehlerausgabe();
            for (const char* zeichen : {"Sanitizer", "runtime error", "-CRITICAL", "-WARNING"}) {
                EXPECT_EQ(fehler.find(zeichen), std::string::npos) << fehler;
            }
        }
    }

    Kindprozess& starte(const std::string& id, std::vector<std::string> schalter = {}) {
        prozesse.push_back(starteProbe(id, std::move(schalter)));
        return *prozesse.back();
    }

    std::optional<XFenster> sichtbaresFenster() {
        for (XFenster f : x.fenster(titel)) {
            if (x.sichtbar(f)) return f;
        }
        return std::nullopt;
    }

    // Starts the shell and waits until the test page has loaded and the window shows.
    Kindprozess& starteSichtbar(const std::string& id, std::vector<std::string> schalter = {}) {
        Kindprozess& p = starte(id, std::move(schalter));
        EXPECT_TRUE(p.warteAufZeile("start", frist)) << p.fehlerausgabe();
        EXPECT_TRUE(p.warteAufZeile(istGeladen, frist)) << p.fehlerausgabe();
        EXPECT_TRUE(warteBis([&] { return sichtbaresFenster().has_value(); }));
        return p;
    }

    X11Blick x;
    std::vector<std::unique_ptr<Kindprozess>> prozesse;
};

TEST_F(FensterTest, ErscheintUndZeigtDieSeiteVorDemFensterhintergrund) {
    starteSichtbar(neueId());
    const auto fenster = sichtbaresFenster();
    ASSERT_TRUE(fenster);
    // The page is drawn once its layout is there; poll for its known pixels.
    std::optional<Bild> bild;
    const bool gezeichnet = warteBis([&] {
        bild = x.foto(*fenster);
        return bild && bild->breite == 440 && bild->an(60, 120) == 0xff0000;
    });
    ASSERT_TRUE(gezeichnet);
    EXPECT_EQ(bild->an(200, 20), 0x2b6cb0u);   // the header
    EXPECT_EQ(bild->an(400, 600), 0x111113u);  // no page background: the window's colour
}

TEST_F(FensterTest, GroesseFolgtDerSeiteAberBleibtFuerDenNutzerFest) {
    struct Fall {
        const char* wunsch;  // the height the page asks for; none: the start size stays
        int hoehe;
    };
    // Xvfb's screen is 1280x800 and has no panels, so its work area is all of it.
    for (const Fall fall :
         {Fall{nullptr, 640}, Fall{"500", 500}, Fall{"5000", 800}, Fall{"50", 120}}) {
        SCOPED_TRACE(fall.wunsch ? fall.wunsch : "ohne Wunsch");
        std::vector<std::string> schalter;
        if (fall.wunsch) schalter = {"--hoehe", fall.wunsch};
        auto& probe = starteSichtbar(neueId(), schalter);
        const auto fenster = sichtbaresFenster();
        ASSERT_TRUE(fenster);
        EXPECT_TRUE(warteBis([&] { return x.lage(*fenster).hoehe == fall.hoehe; }))
            << x.lage(*fenster).hoehe;
        EXPECT_EQ(x.lage(*fenster).breite, 440);
        const auto grenzen = x.grenzen(*fenster);
        ASSERT_TRUE(grenzen);
        EXPECT_EQ(grenzen->minBreite, 440);
        EXPECT_EQ(grenzen->maxBreite, 440);
        EXPECT_EQ(grenzen->minHoehe, fall.hoehe);
        EXPECT_EQ(grenzen->maxHoehe, fall.hoehe);
        if (fall.wunsch) {
            EXPECT_TRUE(probe.warteAufZeile(bericht("groesse", "440x" + std::to_string(fall.hoehe)),
                                            frist));
        }
        probe.beende();  // its window must not be taken for the next one's
    }
}

TEST_F(FensterTest, BrueckeLoestVersprechenAufUndLehntSieAb) {
    auto& probe = starteSichtbar(neueId());
    for (const char* name : {"zustand", "echo", "abgelehnt", "parallel"}) {
        EXPECT_TRUE(probe.warteAufZeile(bericht(name, "ok"), frist)) << name;
    }
    EXPECT_TRUE(probe.warteAufZeile(bericht("bruecke", "true"), frist));
    const auto zeilen = probe.ausgabe();
    EXPECT_NE(std::find(zeilen.begin(), zeilen.end(), "aufruf Zustand []"), zeilen.end());
    EXPECT_NE(std::find(zeilen.begin(), zeilen.end(), "aufruf SetzeAutostart [true]"),
              zeilen.end());
}

TEST_F(FensterTest, SeiteDarfNurSichSelbstUndLaeuftAbgeschirmt) {
    auto& probe = starteSichtbar(neueId());
    for (const char* name : {"eval", "bild", "fetch"}) {
        EXPECT_TRUE(probe.warteAufZeile(bericht(name, "blockiert"), frist)) << name;
    }
    // Both navigations were refused: the first load's page is still there.
    EXPECT_TRUE(probe.warteAufZeile(
        [](const std::string& z) { return z.find(R"("navigation","geblieben )") != z.npos; },
        frist));
    const auto zeilen = probe.ausgabe();
    EXPECT_EQ(std::count_if(zeilen.begin(), zeilen.end(), istGeladen), 1);

    const auto web = webProzesse(probe.pid());
    ASSERT_FALSE(web.empty());
    for (pid_t pid : web) {
        EXPECT_NE(pidNamensraum(std::to_string(pid)), pidNamensraum("self"))
            << "Webprozess " << pid << " läuft nicht in der Sandbox";
    }
}

// A window started hidden has no web view, and none of its processes, until it is first shown;
// then the page loads and answers.
TEST_F(FensterTest, VerstecktGestartetBisEinZweiterStartDasFensterZeigt) {
    const std::string id = neueId();
    auto& erster = starte(id, {"--versteckt"});
    ASSERT_TRUE(erster.warteAufZeile("start", frist)) << erster.fehlerausgabe();
    EXPECT_FALSE(sichtbaresFenster());
    EXPECT_EQ(webkitProzesse(erster.pid()), 0u);

    // The second launch asks to start hidden too; that does not matter for a hand-over.
    auto& zweiter = starte(id, {"--versteckt"});
    EXPECT_EQ(zweiter.warteAufEnde(frist), 0);
    EXPECT_TRUE(erster.warteAufZeile("zweiter", frist));
    EXPECT_TRUE(warteBis([&] { return sichtbaresFenster().has_value(); }));
    EXPECT_TRUE(erster.warteAufZeile(bericht("zustand", "ok"), frist));
    EXPECT_EQ(webProzesse(erster.pid()).size(), 1u);
    const auto ausgabe = zweiter.ausgabe();
    EXPECT_EQ(std::find(ausgabe.begin(), ausgabe.end(), "start"), ausgabe.end());
    EXPECT_EQ(zweiter.fehlerausgabe(), "");
}

// Hidden for the given while, the window gives back its view and every WebKit process with
// it; shown again, it shows at once and loads the page in a new view.
TEST_F(FensterTest, VersteckteAnsichtWirdFreigegebenUndBeimZeigenNeuGemacht) {
    auto& probe = starteSichtbar(neueId(), {"--freigabe", "300"});
    const auto fenster = sichtbaresFenster();
    ASSERT_TRUE(fenster);
    EXPECT_GT(webkitProzesse(probe.pid()), 1u);

    probe.schreibeZeile("ausblenden");
    EXPECT_TRUE(warteBis([&] { return !x.sichtbar(*fenster); }));
    EXPECT_TRUE(warteBis([&] { return webkitProzesse(probe.pid()) == 0; }))
        << webProzesse(probe.pid()).size() << " Webprozess(e) übrig";

    probe.schreibeZeile("zeigen");
    EXPECT_TRUE(warteBis([&] { return x.sichtbar(*fenster); }));
    EXPECT_EQ(sichtbaresFenster(), fenster) << "the same window";
    // The new view's page loads and answers as the first did.
    EXPECT_TRUE(warteBis([&] {
        const auto zeilen = probe.ausgabe();
        return std::count_if(zeilen.begin(), zeilen.end(), istGeladen) == 2 &&
               std::count(zeilen.begin(), zeilen.end(), bericht("zustand", "ok")) == 2;
    }));
    EXPECT_EQ(webProzesse(probe.pid()).size(), 1u);
    EXPECT_FALSE(probe.warteAufEnde(0ms));
}

TEST_F(FensterTest, SchliessenVerstecktNurUndEinZweiterStartHoltDasFensterZurueck) {
    const std::string id = neueId();
    auto& probe = starteSichtbar(id);
    const auto fenster = sichtbaresFenster();
    ASSERT_TRUE(fenster);

    x.schliessen(*fenster);
    EXPECT_TRUE(warteBis([&] { return !x.sichtbar(*fenster); }));
    EXPECT_FALSE(probe.warteAufEnde(0ms)) << "der Prozess hat sich beendet";

    auto& zweiter = starte(id);
    EXPECT_EQ(zweiter.warteAufEnde(frist), 0);
    EXPECT_TRUE(warteBis([&] { return x.sichtbar(*fenster); }));
    // The same page, not a new one.
    const auto zeilen = probe.ausgabe();
    EXPECT_EQ(std::count_if(zeilen.begin(), zeilen.end(), istGeladen), 1);
}

TEST_F(FensterTest, SteuerungWirktAusEinemAnderenFaden) {
    auto& probe = starteSichtbar(neueId());
    const auto fenster = sichtbaresFenster();
    ASSERT_TRUE(fenster);
    probe.schreibeZeile("ausblenden");
    EXPECT_TRUE(warteBis([&] { return !x.sichtbar(*fenster); }));
    probe.schreibeZeile("zeigen");
    EXPECT_TRUE(warteBis([&] { return x.sichtbar(*fenster); }));
    probe.schreibeZeile("wiederherstellen");
    EXPECT_FALSE(probe.warteAufEnde(0ms));
}

TEST_F(FensterTest, ZiehbereichBewegtDasFensterUndNurEr) {
    ASSERT_TRUE(x.hatZeiger()) << "Xvfb ohne XTEST";
    auto& probe = starteSichtbar(neueId());
    const auto fenster = sichtbaresFenster();
    ASSERT_TRUE(fenster);
    const Rechteck anfang = x.lage(*fenster);

    // Presses at a point of the page, waits until the page has seen the press (the shell has
    // then handled the drag request, which the bridge posts first), then moves the mouse.
    const auto ziehe = [&](int px, int py, const std::string& ziel, bool bewegtSich) {
        const Rechteck vorher = x.lage(*fenster);
        const int sx = vorher.x + px, sy = vorher.y + py;
        x.bewegeZeiger(sx, sy);
        x.drueckeKnopf();
        EXPECT_TRUE(probe.warteAufZeile(bericht("maus", ziel), frist)) << ziel;
        int schritt = 0;
        const bool bewegt = warteBis(
            [&] {
                x.bewegeZeiger(sx + 60 + (++schritt % 2), sy + 40);
                return x.lage(*fenster).x != vorher.x;
            },
            bewegtSich ? frist : std::chrono::milliseconds(1s));
        x.bewegeZeiger(sx + 60, sy + 40);
        if (bewegtSich) {
            EXPECT_TRUE(warteBis([&] { return x.lage(*fenster).x == vorher.x + 60; }));
        }
        x.lasseKnopfLos();
        EXPECT_EQ(bewegt, bewegtSich) << ziel;
    };
    ziehe(30, 20, "frei", false);    // inside the header, but opted out
    ziehe(60, 130, "block", false);  // no mark at all
    EXPECT_EQ(x.lage(*fenster).x, anfang.x);
    ziehe(200, 20, "header", true);
    EXPECT_EQ(x.lage(*fenster).x, anfang.x + 60);
    EXPECT_EQ(x.lage(*fenster).y, anfang.y + 40);
}

TEST_F(FensterTest, AbgestuerzteSeiteWirdNeuGeladen) {
    auto& probe = starteSichtbar(neueId());
    ASSERT_TRUE(probe.warteAufZeile(bericht("zustand", "ok"), frist));
    const auto web = webProzesse(probe.pid());
    ASSERT_FALSE(web.empty());
    for (pid_t pid : web) kill(pid, SIGKILL);

    // The page comes back by itself, and with it a working bridge.
    const auto anzahl = [&](const std::function<bool(const std::string&)>& passt) {
        const auto zeilen = probe.ausgabe();
        return std::count_if(zeilen.begin(), zeilen.end(), passt);
    };
    EXPECT_TRUE(warteBis([&] { return anzahl(istGeladen) == 2; }));
    EXPECT_TRUE(warteBis([&] {
        return anzahl([](const std::string& z) { return z == bericht("zustand", "ok"); }) == 2;
    }));
    EXPECT_TRUE(sichtbaresFenster());
}

// The web process dies before the page has ever loaded: the shell loads the page again by
// itself. The page here never finishes loading (see testseite_haelt.html), so each of its
// documents reports once, and the window stays hidden.
TEST_F(FensterTest, VorDemErstenLadenAbgestuerzteSeiteWirdNeuGeladen) {
    prozesse.push_back(std::make_unique<Kindprozess>(std::vector<std::string>{
        QUENDREL_PROBE, "--seite", QUENDREL_HALTESEITE, "--id", neueId()}));
    Kindprozess& probe = *prozesse.back();
    const auto geladen = [&] {
        const auto zeilen = probe.ausgabe();
        return std::count_if(zeilen.begin(), zeilen.end(), istGeladen);
    };
    ASSERT_TRUE(warteBis([&] { return geladen() == 1; })) << probe.fehlerausgabe();
    const auto web = webProzesse(probe.pid());
    ASSERT_FALSE(web.empty());
    for (pid_t pid : web) kill(pid, SIGKILL);

    EXPECT_TRUE(warteBis([&] { return geladen() == 2; })) << probe.fehlerausgabe();
    EXPECT_FALSE(sichtbaresFenster());
}

// WebKit's own menu (Back, Forward, Reload, in English) has no place in the dashboard. The
// press reaches the page; no popup may follow it within a moment.
TEST_F(FensterTest, RechtsklickZeigtKeinKontextmenue) {
    ASSERT_TRUE(x.hatZeiger()) << "Xvfb ohne XTEST";
    auto& probe = starteSichtbar(neueId());
    const auto fenster = sichtbaresFenster();
    ASSERT_TRUE(fenster);
    ASSERT_TRUE(x.aufklapper().empty());
    const Rechteck lage = x.lage(*fenster);
    x.bewegeZeiger(lage.x + 60, lage.y + 130);
    x.drueckeKnopf(3);
    x.lasseKnopfLos(3);
    ASSERT_TRUE(probe.warteAufZeile(bericht("maus", "block"), frist));
    EXPECT_FALSE(warteBis([&] { return !x.aufklapper().empty(); }, 2s));
}

// Every way of asking the shell to end ends its run, and fensterAusfuehren returns to the
// program ("ende") with status 0: the signals a terminal or the system send, the control's
// Beenden from another thread, and another launch with --beenden.
TEST_F(FensterTest, SignaleUndBeendenEndenDenLaufGeordnet) {
    const std::vector<std::string> wege{"TERM", "INT", "HUP", "Beenden", "--beenden"};
    for (const auto& weg : wege) {
        SCOPED_TRACE(weg);
        const std::string id = neueId();
        auto& probe = starteSichtbar(id);
        ASSERT_TRUE(probe.warteAufZeile(bericht("zustand", "ok"), frist));
        if (weg == "TERM") kill(probe.pid(), SIGTERM);
        if (weg == "INT") kill(probe.pid(), SIGINT);
        if (weg == "HUP") kill(probe.pid(), SIGHUP);
        if (weg == "Beenden") probe.schreibeZeile("beenden");
        if (weg == "--beenden") {
            auto& zweiter = starte(id, {"--beenden"});
            EXPECT_EQ(zweiter.warteAufEnde(frist), 0);
            EXPECT_EQ(zweiter.ausgabe(), std::vector<std::string>{"ende"});
        }
        EXPECT_EQ(probe.warteAufEnde(frist), 0);
        EXPECT_EQ(probe.ausgabe().back(), "ende");
        EXPECT_TRUE(warteBis([&] { return x.fenster(titel).empty(); }));
    }
}

// --beenden with no instance running ends at once and makes no window.
TEST_F(FensterTest, BeendenOhneLaufendenStartMachtKeinFenster) {
    auto& probe = starte(neueId(), {"--beenden"});
    EXPECT_EQ(probe.warteAufEnde(frist), 0);
    EXPECT_EQ(probe.ausgabe(), std::vector<std::string>{"ende"});
    EXPECT_TRUE(x.fenster(titel).empty());
}

// The shell cannot run: one line on standard error, exit status 0, no toolkit noise.
TEST(FensterOhneBildschirmTest, MeldetDenGrundInEinerZeile) {
    struct Fall {
        std::vector<std::string> umgebung;
        std::string id;
        std::string zeile;
    };
    const std::vector<Fall> faelle{
        {{"DISPLAY", "WAYLAND_DISPLAY"},
         "de.quendrel.Test.OhneAnzeige",
         "Fehler: kein Bildschirm: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt\n"},
        {{"DISPLAY=:65000", "WAYLAND_DISPLAY"},
         "de.quendrel.Test.FalscheAnzeige",
         "Fehler: kein Bildschirm: X11-Anzeige \":65000\" lässt sich nicht öffnen\n"},
        {{}, "kein gültiger Name", "Fehler: ungültige Anwendungskennung \"kein gültiger Name\"\n"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.zeile);
        auto probe = starteProbe(fall.id, {}, fall.umgebung);
        EXPECT_EQ(probe->warteAufEnde(frist), 0);
        EXPECT_EQ(probe->fehlerausgabe(), fall.zeile);
        EXPECT_EQ(probe->ausgabe(), std::vector<std::string>{"ende"});
    }
}

}  // namespace
}  // namespace quendrel::test

int main(int argc, char** argv) {
    return quendrel::test::laufeUnterXvfb(argc, argv, QUENDREL_MIT_XVFB);
}
