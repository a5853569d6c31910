// The real quendrel program under Xvfb, each test with its own X server and D-Bus session (the
// single-instance id is fixed) and a made-up home. Watched from outside: windows and pixels
// through the X server, the page's state calls through the autostart entry they read, files
// the first start writes, and every process a launch leaves.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bildvergleich.hpp"
#include "kindprozess.hpp"
#include "markierte_prozesse.hpp"
#include "oeffnungen.hpp"
#include "testheim.hpp"
#include "tests/app/tray/tray_desktop.hpp"
#include "tests/hilfen/dateien.hpp"
#include "tests/warten.hpp"
#include "unter_xvfb.hpp"
#include "x11_blick.hpp"

namespace quendrel::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The single-instance id the program claims on the session bus.
constexpr const char* anwendungsId = "de.quendrel.Quendrel";

// Generous: WebKit starts several processes, and the sanitizer builds are slow.
constexpr std::chrono::milliseconds frist = 60s;
constexpr const char* titel = "Quendrel";
constexpr const char* referenzTitel = "Referenz";
constexpr int fensterBreite = 440;

bool warteBis(const std::function<bool()>& bedingung, std::chrono::milliseconds f = frist) {
    return test::warteBis(bedingung, f);
}

// Written beside and renamed, so a reader never sees half a file.
void schreibe(const fs::path& datei, const std::string& text) {
    const fs::path neu = datei.string() + ".neu";
    std::ofstream(neu, std::ios::binary) << text;
    fs::rename(neu, datei);
}

// The whole number of the member `name` in a JSON line of the state; -1 when it is missing.
std::int64_t zahlIn(const std::string& json, const std::string& name) {
    const std::string schluessel = "\"" + name + "\":";
    const auto stelle = json.find(schluessel);
    if (stelle == std::string::npos) return -1;
    return std::stoll(json.substr(stelle + schluessel.size()));
}

std::string mitZahl(std::string json, const std::string& name, std::int64_t wert) {
    const std::string schluessel = "\"" + name + "\":";
    const auto anfang = json.find(schluessel) + schluessel.size();
    const auto ende = json.find_first_not_of("-0123456789", anfang);
    return json.replace(anfang, ende - anfang, std::to_string(wert));
}

long zeilenMit(Kindprozess& p, const std::string& zeile) {
    const auto zeilen = p.ausgabe();
    return std::count(zeilen.begin(), zeilen.end(), zeile);
}

// Alive, and not a zombie waiting for its parent.
bool lebt(pid_t pid) {
    if (kill(pid, 0) != 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string zeile;
    std::getline(stat, zeile);
    const auto klammer = zeile.rfind(')');
    return klammer != std::string::npos && zeile.find(" Z ", klammer) != klammer + 1;
}

unsigned rechte(const fs::path& pfad) {
    struct stat status {};
    return ::stat(pfad.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Whether a running program holds the single-instance claim on this test's session bus: it
// has registered its application there before it makes its window.
bool instanzBeansprucht() {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return false;
    GVariant* antwort = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", anwendungsId), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    gboolean hat = FALSE;
    if (antwort) {
        g_variant_get(antwort, "(b)", &hat);
        g_variant_unref(antwort);
    }
    g_object_unref(bus);
    return hat;
}

class ProgrammTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.verbunden()) << "kein X-Server unter DISPLAY";
        // The page's day columns carry tooltips; the pointer in the screen's middle would
        // raise one over the window.
        if (x.hatZeiger()) x.bewegeZeiger(0, 0);
    }

    // Whatever a test started ends here, with what it started in turn; what it wrote to
    // standard error must show no sanitizer report and no toolkit complaint.
    void TearDown() override {
        for (auto& prozess : prozesse) {
            prozess->beende();
            const std::string fehler = prozess->fehlerausgabe();
            for (const char* zeichen : {"Sanitizer", "runtime error", "-CRITICAL", "-WARNING"}) {
                EXPECT_EQ(fehler.find(zeichen), std::string::npos) << fehler;
            }
        }
        beendeMarkierte(marke);
    }

    Kindprozess& starteMitHeim(std::vector<std::string> argumente,
                               std::vector<std::string> zusatz = {}) {
        auto umgebung = heim.umgebung();
        umgebung.push_back(marke);
        umgebung.insert(umgebung.end(), zusatz.begin(), zusatz.end());
        prozesse.push_back(std::make_unique<Kindprozess>(std::move(argumente), umgebung));
        return *prozesse.back();
    }

    // The program in the home; `zusatz` changes its environment further.
    Kindprozess& starte(const std::vector<std::string>& schalter = {},
                        std::vector<std::string> zusatz = {}) {
        std::vector<std::string> argumente{QUENDREL_PROGRAMM};
        argumente.insert(argumente.end(), schalter.begin(), schalter.end());
        return starteMitHeim(std::move(argumente), std::move(zusatz));
    }

    // The dashboard window once it shows. Tooltips carry the same title, not the same width.
    std::optional<XFenster> hauptfenster(const char* name = titel) {
        for (XFenster f : x.fenster(name)) {
            if (x.sichtbar(f) && x.lage(f).breite == fensterBreite) return f;
        }
        return std::nullopt;
    }

    bool etwasSichtbar(const char* name = titel) {
        const auto alle = x.fenster(name);
        return std::any_of(alle.begin(), alle.end(), [&](XFenster f) { return x.sichtbar(f); });
    }

    // A claude that answers the status run and then hangs in its usage run, which notes its
    // process id in the file this gives.
    fs::path haengenderClaude() {
        const fs::path pidDatei = heim.ordner("claude") / "nutzung.pid";
        heim.setzeClaude(
            "case \"$1\" in\n"
            "  auth) echo '{\"loggedIn\":true,\"subscriptionType\":\"pro\"}' ;;\n"
            "  -p) echo $$ > '" +
            pidDatei.string() + ".neu'; mv '" + pidDatei.string() + ".neu' '" + pidDatei.string() +
            "'; exec sleep 600 ;;\n"
            "esac");
        return pidDatei;
    }

    // The process id of the hanging usage run, once it runs.
    pid_t laufenderClaude(const fs::path& pidDatei) {
        pid_t pid = 0;
        warteBis([&] {
            const std::string text = lies(pidDatei);
            pid = text.empty() ? 0 : std::stoi(text);
            return pid > 0 && lebt(pid);
        });
        return pid;
    }

    // Each state call of the page reads the autostart entry once.
    Oeffnungen seitenabfragen() { return Oeffnungen(heim.autostartOrdner(), "quendrel.desktop"); }

    bool warteAufAbfragen(Oeffnungen& abfragen, int anzahl) {
        const int ziel = abfragen.anzahl() + anzahl;
        return warteBis([&] { return abfragen.anzahl() >= ziel; });
    }

    // A picture of the window once the page is drawn in it (more than the window's colour)
    // and two taken a moment apart agree.
    std::optional<Bild> ruhigesFoto(XFenster fenster) {
        std::optional<Bild> vorher, bild;
        warteBis([&] {
            vorher = std::exchange(bild, x.foto(fenster));
            if (!bild || farben(*bild).size() <= 2) bild.reset();
            if (!bild || !vorher || bild->pixel != vorher->pixel) {
                std::this_thread::sleep_for(250ms);
                return false;
            }
            return true;
        });
        return bild;
    }

    // The page as the program embeds it, drawn for the state `zustand` and for the same state
    // with `heute` at 0.
    std::pair<Bild, Bild> referenzbilder(const std::string& zustand) {
        const fs::path datei = heim.ordner("referenz") / "zustand.json";
        schreibe(datei, zustand);
        Kindprozess& referenz = starteMitHeim({QUENDREL_REFERENZ, datei.string()});
        std::optional<XFenster> fenster;
        EXPECT_TRUE(warteBis([&] { return (fenster = hauptfenster(referenzTitel)).has_value(); }))
            << referenz.fehlerausgabe();
        // The page asks once a second. An answer counted is drawn by the time the next one is
        // counted; after a rewrite, the first answer counted may still be the old state.
        const auto bildNach = [&](long antworten) {
            EXPECT_TRUE(warteBis([&] { return zeilenMit(referenz, "zustand") >= antworten; }));
            return fenster ? ruhigesFoto(*fenster) : std::nullopt;
        };
        const auto mitHeute = bildNach(2);
        schreibe(datei, mitZahl(zustand, "heute", 0));
        const auto ohneHeute = bildNach(zeilenMit(referenz, "zustand") + 3);
        referenz.beende();
        EXPECT_TRUE(warteBis([&] { return x.fenster(referenzTitel).empty(); }));
        if (!mitHeute || !ohneHeute) return {};
        return {*mitHeute, *ohneHeute};
    }

    Testheim heim;
    X11Blick x;
    const std::string marke = "QUENDREL_PROGRAMMTEST=" + std::to_string(getpid());
    std::vector<std::unique_ptr<Kindprozess>> prozesse;
};

// The page's figure for today is checked against a picture of the same page fed with the state
// quendrel-status computes from the same home: pixels cannot be read as digits, but two
// drawings of the same text agree to the pixel. Where that picture differs from one with 0 for
// today is where the figure stands.
TEST_F(ProgrammTest, ErsterStartZeigtDieHeutigeZahlUndTraegtAutostartEin) {
    const fs::path marker = heim.heim() / ".quendrel" / "app.json";
    const fs::path eintrag = heim.autostartOrdner() / "quendrel.desktop";

    Kindprozess& status = starteMitHeim({QUENDREL_STATUS, "--json"});
    ASSERT_EQ(status.warteAufEnde(frist), 0) << status.fehlerausgabe();
    ASSERT_EQ(status.ausgabe().size(), 1u);
    const std::string zustand = status.ausgabe().front();
    ASSERT_EQ(zahlIn(zustand, "heute"), heim.heute()) << zustand;
    ASSERT_EQ(zahlIn(zustand, "woche"), heim.woche()) << zustand;
    ASSERT_FALSE(fs::exists(marker));
    ASSERT_FALSE(fs::exists(eintrag));

    const auto [referenz, ohneHeute] = referenzbilder(zustand);
    const auto zahlBereich = unterschied(referenz, ohneHeute);
    ASSERT_TRUE(zahlBereich) << "die Referenzseite zeigt die Zahl für heute nicht";

    Kindprozess& programm = starte();
    std::optional<XFenster> fenster;
    ASSERT_TRUE(warteBis([&] { return (fenster = hauptfenster()).has_value(); }))
        << programm.fehlerausgabe();
    std::optional<Bild> bild;
    EXPECT_TRUE(warteBis([&] {
        bild = x.foto(*fenster);
        return bild && gleichIn(*bild, referenz, *zahlBereich);
    })) << "die Seite zeigt für heute nicht "
        << heim.heute();
    ASSERT_TRUE(bild);
    // Not a blank window in the page's background colour: the page's text, the red dot of the
    // missing display and the green of today's column are there.
    const auto farbenImBild = farben(*bild);
    EXPECT_GT(farbenImBild.size(), 100u);
    for (std::uint32_t farbe : {0x111113u, 0xf4f4f5u, 0xef4444u, 0x22c55eu}) {
        EXPECT_TRUE(farbenImBild.count(farbe)) << std::hex << farbe;
    }
    // Run from the build tree, before any installation: the icon carried in the program.
    EXPECT_EQ(x.symbolBreite(*fenster), 256);

    // The first start: the marker with the time of the start, and an autostart entry that
    // starts this very binary hidden.
    const std::regex markerForm(R"(\{"autostart":true,"erster_start":)"
                                R"re("\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d)"\})re");
    EXPECT_TRUE(warteBis([&] { return std::regex_match(lies(marker), markerForm); }))
        << lies(marker);
    EXPECT_EQ(rechte(marker.parent_path()), 0755u);
    EXPECT_EQ(rechte(marker), 0644u);
    const fs::path binaer = fs::read_symlink("/proc/" + std::to_string(programm.pid()) + "/exe");
    EXPECT_EQ(binaer, fs::canonical(QUENDREL_PROGRAMM));
    const std::string exec = "\nExec=\"" + binaer.string() + "\" --hintergrund\n";
    EXPECT_TRUE(warteBis([&] { return lies(eintrag).find(exec) != std::string::npos; }))
        << lies(eintrag);
    EXPECT_FALSE(programm.warteAufEnde(0ms));
}

// The switch counts only as itself. A visible start shows once its page has loaded; a hidden
// one is judged when it has held the single instance for twice as long as the slowest visible
// start took to show, and it must have started none of the web view's processes.
TEST_F(ProgrammTest, VerstecktNurMitGenauDemSchalterHintergrund) {
    struct Fall {
        std::vector<std::string> schalter;
        bool versteckt;
    };
    // The visible ones first: they tell how long a start takes to show here.
    const std::vector<Fall> faelle{
        {{"--Hintergrund"}, false},    // letter case
        {{"--hintergrund=1"}, false},  // with a value
        {{"-hintergrund"}, false},     // one dash
        {{"hintergrund"}, false},      // no dash
        {{"--hintergrund"}, true},
        {{"--egal", "--hintergrund", "wert", "--hintergrund"}, true},  // anywhere, twice
    };
    std::chrono::steady_clock::duration zeigen{std::chrono::seconds(1)};
    for (const auto& fall : faelle) {
        std::string aufruf;
        for (const auto& s : fall.schalter) aufruf += " " + s;
        SCOPED_TRACE("quendrel" + aufruf);
        const auto beginn = std::chrono::steady_clock::now();
        Kindprozess& programm = starte(fall.schalter);
        if (fall.versteckt) {
            EXPECT_TRUE(warteBis(instanzBeansprucht)) << programm.fehlerausgabe();
            std::this_thread::sleep_for(2 * zeigen);
            EXPECT_FALSE(etwasSichtbar());
            EXPECT_EQ(webkitProzesse(programm.pid()), 0u);
        } else {
            EXPECT_TRUE(warteBis([&] { return hauptfenster().has_value(); }))
                << programm.fehlerausgabe();
            zeigen = std::max(zeigen, std::chrono::steady_clock::now() - beginn);
        }
        // Still the one instance, not a launch that handed over to an earlier case's.
        EXPECT_FALSE(programm.warteAufEnde(0ms));
        programm.beende();
        EXPECT_EQ(programm.fehlerausgabe(), "");
        EXPECT_TRUE(warteBis([&] { return x.fenster(titel).empty(); }));
        EXPECT_TRUE(warteBis([] { return !instanzBeansprucht(); }));
    }
}

// Started hidden, the program has no page until it is shown; a second launch shows the window
// with the page, which then asks for the state.
TEST_F(ProgrammTest, ZweiterStartZeigtDasVersteckteFensterUndEndet) {
    heim.setzeClaude(R"(echo '{"loggedIn":false}')");
    Oeffnungen abfragen = seitenabfragen();
    Kindprozess& erster = starte({"--hintergrund"});
    ASSERT_TRUE(warteBis(instanzBeansprucht)) << erster.fehlerausgabe();
    ASSERT_FALSE(etwasSichtbar());

    // It asks to start hidden too; a hand-over does not look at that, nor at the display, which
    // it never opens. Nothing it might have started outlives it.
    const std::string zweiteMarke = "QUENDREL_LAUF=" + std::to_string(getpid()) + "-zweiter";
    Kindprozess& zweiter = starte({"--hintergrund"}, {zweiteMarke, "DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(zweiter.warteAufEnde(frist), 0);
    EXPECT_TRUE(warteBis([&] { return hauptfenster().has_value(); }));
    EXPECT_TRUE(warteAufAbfragen(abfragen, 2)) << "the page shown does not ask for the state";
    EXPECT_EQ(zweiter.fehlerausgabe(), "");
    EXPECT_TRUE(zweiter.ausgabe().empty());
    EXPECT_TRUE(warteBis([&] { return markierteProzesse(zweiteMarke).empty(); }));
    EXPECT_FALSE(erster.warteAufEnde(0ms));
}

// A second launch hands over before anything else starts: it never runs the claude tool.
TEST_F(ProgrammTest, ZweiterStartUebergibtOhneDenClaudeLauf) {
    const fs::path aufrufe = heim.ordner("claude") / "aufrufe";
    heim.setzeClaude("echo \"${QUENDREL_LAUF:-erster} $1\" >> '" + aufrufe.string() +
                     "'\necho '{\"loggedIn\":false}'");
    Kindprozess& erster = starte({"--hintergrund"});
    ASSERT_TRUE(warteBis(instanzBeansprucht)) << erster.fehlerausgabe();
    ASSERT_TRUE(warteBis([&] { return lies(aufrufe).find("erster auth") != std::string::npos; }));

    Kindprozess& zweiter = starte({"--hintergrund"}, {"QUENDREL_LAUF=zweiter"});
    EXPECT_EQ(zweiter.warteAufEnde(frist), 0);
    EXPECT_TRUE(warteBis([&] { return hauptfenster().has_value(); }));
    EXPECT_EQ(lies(aufrufe).find("zweiter"), std::string::npos) << lies(aufrufe);
}

// The claude run a second launch starts before it hands over lies in a process group of its
// own, and only the launch enforces its time-out: it must end that run and remove the run's
// working folder before it ends, or a hanging tool would stay for good.
TEST_F(ProgrammTest, ZweiterStartLaesstKeinenHaengendenClaudeLaufZurueck) {
    heim.setzeClaude("exec sleep 600");
    Kindprozess& erster = starte({"--hintergrund"});
    ASSERT_TRUE(warteBis(instanzBeansprucht)) << erster.fehlerausgabe();

    const fs::path temp = heim.ordner("tmp-zweiter");
    const std::string zweiteMarke = "QUENDREL_LAUF=" + std::to_string(getpid()) + "-zweiter";
    Kindprozess& zweiter = starte({}, {zweiteMarke, "TMPDIR=" + temp.string()});
    EXPECT_EQ(zweiter.warteAufEnde(frist), 0);
    EXPECT_TRUE(warteBis([&] { return hauptfenster().has_value(); }));
    EXPECT_TRUE(warteBis([&] { return markierteProzesse(zweiteMarke).empty(); }));
    EXPECT_TRUE(fs::is_empty(temp));
}

// Closed, the window only hides: the program runs on, its page rests (a page nobody sees
// asks for nothing), and a second launch brings back the same window, whose page asks again.
TEST_F(ProgrammTest, SchliessenVerstecktNurUndEinZweiterStartHoltDasFensterZurueck) {
    Oeffnungen abfragen = seitenabfragen();
    Kindprozess& programm = starte();
    std::optional<XFenster> fenster;
    ASSERT_TRUE(warteBis([&] { return (fenster = hauptfenster()).has_value(); }))
        << programm.fehlerausgabe();
    ASSERT_TRUE(warteAufAbfragen(abfragen, 2)) << "the page shown asks once a second";

    x.schliessen(*fenster);
    EXPECT_TRUE(warteBis([&] { return !x.sichtbar(*fenster); }));
    // A call under way when it hid may still arrive; after that, three seconds of quiet.
    std::this_thread::sleep_for(1s);
    const int versteckt = abfragen.anzahl();
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(abfragen.anzahl(), versteckt) << "the hidden page still asks";
    EXPECT_FALSE(programm.warteAufEnde(0ms)) << "der Prozess hat sich beendet";
    EXPECT_FALSE(etwasSichtbar());

    Kindprozess& zweiter = starte();
    EXPECT_EQ(zweiter.warteAufEnde(frist), 0);
    EXPECT_TRUE(warteBis([&] { return x.sichtbar(*fenster); }));
    EXPECT_EQ(hauptfenster(), fenster) << "ein anderes Fenster statt des alten";
    EXPECT_TRUE(warteAufAbfragen(abfragen, 2)) << "the page shown again does not ask";
    EXPECT_EQ(zweiter.fehlerausgabe(), "");
    EXPECT_FALSE(programm.warteAufEnde(0ms));
}

// A signal ends the program as its own quitting does: the tool run it waits for is killed and
// its working folder removed, and the exit status is 0.
TEST_F(ProgrammTest, EndsignaleBeendenToolLaeufeUndStatusNull) {
    const fs::path pidDatei = haengenderClaude();
    for (const auto& [signal, name] :
         {std::pair{SIGTERM, "TERM"}, std::pair{SIGINT, "INT"}, std::pair{SIGHUP, "HUP"}}) {
        SCOPED_TRACE(name);
        fs::remove(pidDatei);
        const fs::path temp = heim.ordner(std::string("tmp-") + name);
        Kindprozess& programm = starte({"--hintergrund"}, {"TMPDIR=" + temp.string()});
        const pid_t claude = laufenderClaude(pidDatei);
        ASSERT_GT(claude, 0) << programm.fehlerausgabe();
        ASSERT_FALSE(fs::is_empty(temp));

        kill(programm.pid(), signal);
        EXPECT_EQ(programm.warteAufEnde(frist), 0);
        EXPECT_FALSE(lebt(claude));
        EXPECT_TRUE(fs::is_empty(temp));
    }
}

// quendrel-status --limits waits for the tool's usage run, which lies in a process group of its
// own and which only quendrel-status would end: a signal to end it ends that run and removes
// its folder first, and then ends quendrel-status by the same signal.
TEST_F(ProgrammTest, StatusMitLimitsBeendetAufEndsignaleSeinenToolLauf) {
    const fs::path pidDatei = haengenderClaude();
    for (const auto& [signal, name] :
         {std::pair{SIGTERM, "TERM"}, std::pair{SIGINT, "INT"}, std::pair{SIGHUP, "HUP"}}) {
        SCOPED_TRACE(name);
        fs::remove(pidDatei);
        const fs::path temp = heim.ordner(std::string("tmp-status-") + name);
        Kindprozess& status =
            starteMitHeim({QUENDREL_STATUS, "--limits"}, {"TMPDIR=" + temp.string()});
        const pid_t claude = laufenderClaude(pidDatei);
        ASSERT_GT(claude, 0) << status.fehlerausgabe();
        ASSERT_FALSE(fs::is_empty(temp));

        kill(status.pid(), signal);
        EXPECT_EQ(status.warteAufEnde(frist), -1) << "nicht durch das Signal beendet";
        EXPECT_TRUE(status.ausgabe().empty());
        EXPECT_FALSE(lebt(claude));
        EXPECT_TRUE(fs::is_empty(temp));
    }
}

// The X server goes away under the program: it ends in order, as on a signal.
TEST_F(ProgrammTest, VerlorenerBildschirmBeendetGeordnet) {
    Kindprozess& xvfb = starteMitHeim(
        {"/usr/bin/Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"});
    std::string nummer;
    ASSERT_TRUE(xvfb.warteAufZeile(
        [&](const std::string& z) {
            nummer = z;
            return !z.empty() && z.find_first_not_of("0123456789") == std::string::npos;
        },
        frist))
        << xvfb.fehlerausgabe();

    const fs::path pidDatei = haengenderClaude();
    const fs::path temp = heim.ordner("tmp-x");
    Oeffnungen abfragen = seitenabfragen();
    Kindprozess& programm =
        starte({}, {"DISPLAY=:" + nummer, "XAUTHORITY", "TMPDIR=" + temp.string()});
    ASSERT_TRUE(warteAufAbfragen(abfragen, 2)) << programm.fehlerausgabe();
    const pid_t claude = laufenderClaude(pidDatei);
    ASSERT_GT(claude, 0);

    kill(xvfb.pid(), SIGKILL);
    EXPECT_EQ(programm.warteAufEnde(frist), 0) << programm.fehlerausgabe();
    EXPECT_FALSE(lebt(claude));
    EXPECT_TRUE(fs::is_empty(temp));
}

// "--beenden", as the desktop entry's action runs it, hands over like any later launch and
// ends the running program in order; without a running program it ends at once and starts
// nothing.
TEST_F(ProgrammTest, BeendenSchalterBeendetDenLaufendenGeordnet) {
    const fs::path pidDatei = haengenderClaude();
    const fs::path temp = heim.ordner("tmp-erster");
    Kindprozess& erster = starte({"--hintergrund"}, {"TMPDIR=" + temp.string()});
    ASSERT_TRUE(warteBis(instanzBeansprucht)) << erster.fehlerausgabe();
    const pid_t claude = laufenderClaude(pidDatei);
    ASSERT_GT(claude, 0) << erster.fehlerausgabe();

    Kindprozess& beenden = starte({"--beenden"});
    EXPECT_EQ(beenden.warteAufEnde(frist), 0);
    EXPECT_EQ(beenden.fehlerausgabe(), "");
    EXPECT_EQ(erster.warteAufEnde(frist), 0) << erster.fehlerausgabe();
    EXPECT_FALSE(lebt(claude));
    EXPECT_TRUE(fs::is_empty(temp));
    EXPECT_FALSE(etwasSichtbar());

    const fs::path marker = heim.heim() / ".quendrel";
    fs::remove_all(marker);
    Kindprozess& allein = starte({"--beenden"});
    EXPECT_EQ(allein.warteAufEnde(frist), 0);
    EXPECT_FALSE(etwasSichtbar());
    EXPECT_FALSE(fs::exists(marker)) << "a first start ran";
}

// The tray of the running program, as a tray host on the session sees it: its menu with the
// figures (unknown while the tool's usage run hangs), and "Beenden" ends the program in order.
TEST_F(ProgrammTest, TrayZeigtDieLimitsUndBeendetGeordnet) {
    Desktop desktop(true);
    const fs::path pidDatei = haengenderClaude();
    const fs::path temp = heim.ordner("tmp-tray");
    Kindprozess& programm = starte({"--hintergrund"}, {"TMPDIR=" + temp.string()});
    Host host(desktop.warteAuf("register", 1).at(0));
    const std::vector<std::string> erwartet{"5 Std: – · Woche: –",         "—", "Dashboard öffnen",
                                            "Warnungen bei 80 % und 95 %", "—", "Beenden"};
    ASSERT_TRUE(warteBis([&] { return texte(host.menue()) == erwartet; }))
        << ::testing::PrintToString(texte(host.menue())) << programm.fehlerausgabe();
    const pid_t claude = laufenderClaude(pidDatei);
    ASSERT_GT(claude, 0) << programm.fehlerausgabe();

    host.klicke(mitText(host.menue(), "Dashboard öffnen").id);
    EXPECT_TRUE(warteBis([&] { return etwasSichtbar(); })) << "das Fenster erscheint nicht";
    host.klicke(mitText(host.menue(), "Beenden").id);
    EXPECT_EQ(programm.warteAufEnde(frist), 0) << programm.fehlerausgabe();
    EXPECT_FALSE(lebt(claude));
    EXPECT_TRUE(fs::is_empty(temp));
}

// No window can be made: one line on standard error, exit status 0, and no first start,
// which belongs to a running window.
TEST_F(ProgrammTest, OhneBildschirmEineFehlerzeileUndStatusNull) {
    for (const auto& schalter :
         {std::vector<std::string>{}, std::vector<std::string>{"--hintergrund"}}) {
        SCOPED_TRACE(schalter.empty() ? "ohne Schalter" : schalter.front());
        Kindprozess& programm = starte(schalter, {"DISPLAY", "WAYLAND_DISPLAY"});
        EXPECT_EQ(programm.warteAufEnde(frist), 0);
        const std::string fehler = programm.fehlerausgabe();
        EXPECT_TRUE(std::regex_match(fehler, std::regex("Fehler: [^\n]+\n"))) << fehler;
        EXPECT_TRUE(programm.ausgabe().empty());
    }
    EXPECT_FALSE(fs::exists(heim.heim() / ".quendrel"));
    EXPECT_FALSE(fs::exists(heim.autostartOrdner() / "quendrel.desktop"));
}

}  // namespace
}  // namespace quendrel::test

int main(int argc, char** argv) {
    return quendrel::test::laufeUnterXvfb(argc, argv, QUENDREL_MIT_XVFB);
}
