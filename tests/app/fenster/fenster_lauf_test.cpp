// The rules every window shell obeys, against a backend that only notes what it is asked to
// do. Its window thread is the test's: work the rules hand to it waits in a queue until the
// test runs it, and is dropped once the "window" is closed.
#include "app/fenster/fenster_lauf.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "app/fenster/seitenbruecke.hpp"

namespace quendrel {
namespace {

enum class Faeden { echt, keine, werfen };

class ProbeLauf final : public FensterLauf {
public:
    explicit ProbeLauf(const FensterEinstellungen& e) : FensterLauf(e) {}
    ~ProbeLauf() override { warteAufFaeden(); }

    // Runs the work the Zusteller has taken so far, as the window's message loop would.
    void arbeiteAb() {
        for (;;) {
            std::function<void()> arbeit;
            {
                std::lock_guard lock(post_->mu);
                if (post_->auftraege.empty()) return;
                arbeit = std::move(post_->auftraege.front());
                post_->auftraege.pop_front();
            }
            arbeit();
        }
    }
    // The window is gone: what waits and whatever comes later is dropped.
    void schliessen() {
        std::lock_guard lock(post_->mu);
        post_->offen = false;
        post_->auftraege.clear();
    }
    void warteAufFaeden() {
        for (auto& faden : faeden_) faden.join();
        faeden_.clear();
    }
    // The time of the earliest planned work has come: it runs, as the window's loop would.
    void zeitVergeht() {
        if (geplant_.empty()) return;
        auto arbeit = std::move(geplant_.front());
        geplant_.pop_front();
        arbeit();
    }

    std::vector<std::string> ereignisse;
    std::vector<std::string> skripte;
    Masse platz{1280, 800};
    double faktor = 1;
    Faeden faeden = Faeden::echt;
    int fadenwuensche = 0;
    bool ansichtMachbar = true;

private:
    struct Post {
        std::mutex mu;
        std::deque<std::function<void()>> auftraege;
        bool offen = true;
    };

    Zusteller zusteller() override {
        return [post = post_](std::function<void()> arbeit) {
            std::lock_guard lock(post->mu);
            if (post->offen) post->auftraege.push_back(std::move(arbeit));
        };
    }
    bool neuerFaden(std::function<void()> arbeit) override {
        ++fadenwuensche;
        if (faeden == Faeden::keine) return false;
        if (faeden == Faeden::werfen) {
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        // A callback that throws out of here would end the test program.
        faeden_.emplace_back(std::move(arbeit));
        return true;
    }
    void zeigen() override { ereignisse.push_back("zeigen"); }
    void ausblenden() override { ereignisse.push_back("ausblenden"); }
    bool baueAnsicht() override {
        ereignisse.push_back("baueAnsicht");
        return ansichtMachbar;
    }
    void gibAnsichtFrei() override { ereignisse.push_back("gibAnsichtFrei"); }
    void gibSpeicherZurueck() override { ereignisse.push_back("gibSpeicherZurueck"); }
    void ansichtSichtbar(bool sichtbar) override {
        ereignisse.push_back(sichtbar ? "sichtbar" : "unsichtbar");
    }
    void wiederherstellen() override { ereignisse.push_back("wiederherstellen"); }
    void fuehreSkriptAus(const std::string& skript) override { skripte.push_back(skript); }
    Masse arbeitsflaeche() override { return platz; }
    double skalierung() override { return faktor; }
    void setzeMasse(Masse m) override {
        ereignisse.push_back("masse " + std::to_string(m.breite) + "x" + std::to_string(m.hoehe));
    }
    void ziehen() override { ereignisse.push_back("ziehen"); }
    void ladeNeu() override { ereignisse.push_back("ladeNeu"); }
    void erneuereAnsicht() override { ereignisse.push_back("erneuereAnsicht"); }
    void beenden() override { ereignisse.push_back("beenden"); }
    void spaeter(std::chrono::milliseconds warte, std::function<void()> arbeit) override {
        ereignisse.push_back("spaeter " + std::to_string(warte.count()));
        geplant_.push_back(std::move(arbeit));
    }

    std::shared_ptr<Post> post_ = std::make_shared<Post>();
    std::vector<std::thread> faeden_;
    std::deque<std::function<void()>> geplant_;
};

// Notes every call and keeps its completion for the test to call.
class ProbeBruecke final : public Bruecke {
public:
    struct Aufruf {
        std::string name;
        std::string argumente;
        Antwort fertig;
    };

    void Aufrufen(std::string name, std::string argumente, Antwort fertig) override {
        aufrufe.push_back({std::move(name), std::move(argumente), fertig});
        if (danach) danach();
    }

    std::vector<Aufruf> aufrufe;
    std::function<void()> danach;  // runs after noting the call: may throw
};

std::string aufrufText(int id, const std::string& name = "Zustand") {
    return R"({"art":"aufruf","id":)" + std::to_string(id) + R"(,"name":")" + name +
           R"(","argumente":"[]"})";
}

// Answers from the bridge's own thread, as the program does.
void antworteAusAnderemFaden(const Antwort& fertig, Ergebnis ergebnis) {
    std::thread([&] { fertig(std::move(ergebnis)); }).join();
}

TEST(FensterLaufTest, AntwortErreichtNurDasDokumentDasGefragtHat) {
    ProbeBruecke bruecke;
    FensterEinstellungen e;
    e.bruecke = &bruecke;
    ProbeLauf lauf(e);
    const Ergebnis zustand{true, R"({"heute":1})"};

    lauf.LadungBeginnt();
    lauf.Nachricht(aufrufText(1));
    ASSERT_EQ(bruecke.aufrufe.size(), 1u);
    EXPECT_EQ(bruecke.aufrufe[0].name, "Zustand");
    EXPECT_EQ(bruecke.aufrufe[0].argumente, "[]");
    antworteAusAnderemFaden(bruecke.aufrufe[0].fertig, zustand);
    EXPECT_TRUE(lauf.skripte.empty()) << "the answer must wait for the window's thread";
    lauf.arbeiteAb();
    EXPECT_EQ(lauf.skripte, std::vector{antwortSkript(1, zustand)});

    // Asked by one document, answered after the next has begun: ids start again, so the
    // answer would settle the wrong call.
    lauf.Nachricht(aufrufText(2));
    lauf.LadungBeginnt();
    lauf.Nachricht(aufrufText(2));
    antworteAusAnderemFaden(bruecke.aufrufe[1].fertig, {true, "1"});
    antworteAusAnderemFaden(bruecke.aufrufe[2].fertig, {true, "2"});
    lauf.arbeiteAb();
    EXPECT_EQ(lauf.skripte,
              (std::vector{antwortSkript(1, zustand), antwortSkript(2, {true, "2"})}));

    // The window has gone: a late answer finds nothing to run in.
    lauf.Nachricht(aufrufText(3));
    lauf.schliessen();
    antworteAusAnderemFaden(bruecke.aufrufe[3].fertig, {true, "3"});
    lauf.arbeiteAb();
    EXPECT_EQ(lauf.skripte.size(), 2u);
}

TEST(FensterLaufTest, BrueckenfehlerLehnenDenAufrufMitIhremTextAb) {
    struct Fall {
        const char* name;
        bool mitBruecke;
        std::function<void()> danach;
        std::string text;
    };
    const Fall faelle[] = {
        {"ohne Bruecke", false, nullptr, "Das Programm nimmt keine Aufrufe an"},
        {"Ausnahme", true, [] { throw std::runtime_error("Limits \"weg\" </script>"); },
         "Limits \"weg\" </script>"},
        {"keine std::exception", true, [] { throw 42; }, "Aufruf gescheitert"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        ProbeBruecke bruecke;
        bruecke.danach = f.danach;
        FensterEinstellungen e;
        e.bruecke = f.mitBruecke ? &bruecke : nullptr;
        ProbeLauf lauf(e);
        lauf.Nachricht(aufrufText(7, "Anmelden"));
        lauf.arbeiteAb();
        EXPECT_EQ(lauf.skripte, std::vector{antwortSkript(7, {false, f.text})});
    }
}

TEST(FensterLaufTest, SeitennachrichtenGehenAnIhrZiel) {
    struct Fall {
        std::string text;
        std::vector<std::string> ereignisse;
        std::string aufruf;  // name and arguments the bridge sees, if any
    };
    const Fall faelle[] = {
        {R"({"art":"aufruf","id":3,"name":"Anmelden","argumente":"[1,\"a\"]"})",
         {},
         R"(Anmelden [1,"a"])"},
        {R"({"art":"groesse","breite":440,"hoehe":500.2})", {"masse 440x501"}, ""},
        {R"({"art":"ziehen"})", {"ziehen"}, ""},
        {R"({"art":"groesse","breite":440,"hoehe":"hoch"})", {}, ""},
        {R"({"art":"schliessen"})", {}, ""},
        {"kein JSON", {}, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        ProbeBruecke bruecke;
        FensterEinstellungen e;
        e.bruecke = &bruecke;
        ProbeLauf lauf(e);
        lauf.Nachricht(f.text);
        EXPECT_EQ(lauf.ereignisse, f.ereignisse);
        if (f.aufruf.empty()) {
            EXPECT_TRUE(bruecke.aufrufe.empty());
        } else {
            ASSERT_EQ(bruecke.aufrufe.size(), 1u);
            EXPECT_EQ(bruecke.aufrufe[0].name + " " + bruecke.aufrufe[0].argumente, f.aufruf);
        }
    }
}

TEST(FensterLaufTest, GroesseWirdSkaliertGerundetUndAufDieArbeitsflaecheBegrenzt) {
    struct Fall {
        double faktor;
        Masse platz;
        double breite, hoehe;
        std::string erwartet;  // empty: the window keeps its size
    };
    const Fall faelle[] = {
        {1, {1280, 800}, 440, 640, "masse 440x640"},
        {1.5, {1920, 1040}, 440, 640, "masse 660x960"},     // 150 %
        {1.5, {1920, 1040}, 440, 700.1, "masse 660x1040"},  // taller than the work area
        {1.25, {1920, 1040}, 440.1, 3, "masse 551x120"},    // rounded up; not unusably small
        {2, {0, 0}, 440, 640, "masse 880x1280"},            // work area unknown
        {1, {1280, 800}, 0, 640, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.faktor << " " << f.breite << "x" << f.hoehe);
        FensterEinstellungen e;
        ProbeLauf lauf(e);
        lauf.faktor = f.faktor;
        lauf.platz = f.platz;
        lauf.SetzeGroesse(f.breite, f.hoehe);
        EXPECT_EQ(lauf.ereignisse,
                  f.erwartet.empty() ? std::vector<std::string>{} : std::vector{f.erwartet});
    }
}

TEST(FensterLaufTest, ErstesLadeendeZeigtDasFensterAusserBeimVersteckten) {
    for (const bool versteckt : {false, true}) {
        SCOPED_TRACE(versteckt ? "versteckt" : "sichtbar");
        FensterEinstellungen e;
        e.versteckt = versteckt;
        ProbeLauf lauf(e);
        lauf.Gestartet();
        lauf.LadungBeginnt();
        EXPECT_EQ(lauf.ereignisse.size(), 1u) << "shown before the page has loaded";
        lauf.Geladen();
        lauf.LadungBeginnt();
        lauf.Geladen();  // a reload does not show the window again
        const std::vector<std::string> gezeigt{"baueAnsicht", "zeigen", "sichtbar"};
        EXPECT_EQ(lauf.ereignisse, versteckt ? std::vector<std::string>{"spaeter 30000"} : gezeigt);
    }
}

// A view that cannot be made ends the run before the program's start-up callback runs.
TEST(FensterLaufTest, OhneAnsichtKeinStart) {
    int starts = 0;
    FensterEinstellungen e;
    e.beimStart = [&](FensterSteuerung&) { ++starts; };
    ProbeLauf lauf(e);
    lauf.ansichtMachbar = false;
    lauf.Gestartet();
    lauf.warteAufFaeden();
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(lauf.fadenwuensche, 0);
    lauf.Geladen();
    EXPECT_EQ(lauf.ereignisse, std::vector<std::string>{"baueAnsicht"});
}

// The web view lives from a showing until the window has been hidden for the given while.
// G: the window exists; z, a: the program shows, hides it; c: the user closes it; m, r: it is
// minimised, restored; L: a load ends; S, A: a process of the view fails; T: the time of the
// earliest planned work comes.
std::vector<std::string> lebenslauf(std::string_view folge, bool versteckt) {
    FensterSteuerung* steuerung = nullptr;
    FensterEinstellungen e;
    e.versteckt = versteckt;
    e.ansichtFreigabe = std::chrono::milliseconds(5000);
    e.beimStart = [&](FensterSteuerung& s) { steuerung = &s; };
    ProbeLauf lauf(e);
    for (const char c : folge) {
        if (c == 'G') lauf.Gestartet(), lauf.warteAufFaeden();
        if (c == 'z') steuerung->Zeigen();
        if (c == 'a') steuerung->Ausblenden();
        if (c == 'c') lauf.Geschlossen();
        if (c == 'm') lauf.Minimiert(true);
        if (c == 'r') lauf.Minimiert(false);
        if (c == 'L') lauf.Geladen();
        if (c == 'S') lauf.SeiteAusgefallen();
        if (c == 'A') lauf.AnsichtAusgefallen();
        if (c == 'T') lauf.zeitVergeht();
        lauf.arbeiteAb();
    }
    return lauf.ereignisse;
}

TEST(FensterLaufTest, AnsichtLebtVomZeigenBisLangeVersteckt) {
    struct Fall {
        const char* folge;
        bool versteckt;
        std::vector<std::string> erwartet;
    };
    const Fall faelle[] = {
        // Hidden from the start: no view until the first showing, which waits for the page.
        // What starting used goes back after the while, unless it was shown meanwhile.
        {"GT", true, {"spaeter 5000", "gibSpeicherZurueck"}},
        {"Ga", true, {"spaeter 5000", "ausblenden"}},
        {"GzLT", true, {"spaeter 5000", "baueAnsicht", "zeigen", "sichtbar"}},
        // Hidden a while: the view goes; the next showing makes one anew and shows the window
        // at once, since the page has loaded before.
        {"GLaT",
         false,
         {"baueAnsicht", "zeigen", "sichtbar", "ausblenden", "unsichtbar", "spaeter 5000",
          "gibAnsichtFrei", "spaeter 2000"}},
        {"GLcTzL",
         false,
         {"baueAnsicht", "zeigen", "sichtbar", "ausblenden", "unsichtbar", "spaeter 5000",
          "gibAnsichtFrei", "spaeter 2000", "baueAnsicht", "zeigen", "sichtbar"}},
        // A while after the view: its memory goes back, unless a new view needs it by then.
        {"GLaTT",
         false,
         {"baueAnsicht", "zeigen", "sichtbar", "ausblenden", "unsichtbar", "spaeter 5000",
          "gibAnsichtFrei", "spaeter 2000", "gibSpeicherZurueck"}},
        {"GLaTzT",
         false,
         {"baueAnsicht", "zeigen", "sichtbar", "ausblenden", "unsichtbar", "spaeter 5000",
          "gibAnsichtFrei", "spaeter 2000", "baueAnsicht", "zeigen", "sichtbar"}},
        // Shown again within the while: the same view, shown at once.
        {"GLazT",
         false,
         {"baueAnsicht", "zeigen", "sichtbar", "ausblenden", "unsichtbar", "spaeter 5000", "zeigen",
          "sichtbar"}},
        // Hidden twice: only the last hiding's while counts.
        {"GLaaTT",
         false,
         {"baueAnsicht", "zeigen", "sichtbar", "ausblenden", "unsichtbar", "spaeter 5000",
          "ausblenden", "unsichtbar", "spaeter 5000", "gibAnsichtFrei", "spaeter 2000"}},
        // Hidden before its page loaded: the load does not show it.
        {"GzaL", true, {"spaeter 5000", "baueAnsicht", "ausblenden", "unsichtbar", "spaeter 5000"}},
        // Minimised: the view is told, kept, and told again once restored; twice is once.
        {"GLmmrT", false, {"baueAnsicht", "zeigen", "sichtbar", "unsichtbar", "sichtbar"}},
        // Restored while hidden: still not seen.
        {"GLmar",
         false,
         {"baueAnsicht", "zeigen", "sichtbar", "unsichtbar", "ausblenden", "unsichtbar",
          "spaeter 5000", "unsichtbar"}},
        // Shown while minimised: shown, not seen until restored.
        {"GLmazr",
         false,
         {"baueAnsicht", "zeigen", "sichtbar", "unsichtbar", "ausblenden", "unsichtbar",
          "spaeter 5000", "zeigen", "unsichtbar", "sichtbar"}},
        // What the old view reports after it has gone is not its successor's: no recovery.
        {"GLaTS",
         false,
         {"baueAnsicht", "zeigen", "sichtbar", "ausblenden", "unsichtbar", "spaeter 5000",
          "gibAnsichtFrei", "spaeter 2000"}},
        // A recovery planned for the old view is dropped with it.
        {"GSaTT",
         false,
         {"baueAnsicht", "spaeter 250", "ausblenden", "unsichtbar", "spaeter 5000", "ladeNeu",
          "gibAnsichtFrei", "spaeter 2000"}},
        {"GaSTT",
         false,
         {"baueAnsicht", "ausblenden", "unsichtbar", "spaeter 5000", "spaeter 250",
          "gibAnsichtFrei", "spaeter 2000"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.folge);
        EXPECT_EQ(lebenslauf(f.folge, f.versteckt), f.erwartet);
    }
}

// Answers to the page of a view that has gone reach no page.
TEST(FensterLaufTest, AntwortAnEineFreigegebeneAnsichtVerfaellt) {
    ProbeBruecke bruecke;
    FensterSteuerung* steuerung = nullptr;
    FensterEinstellungen e;
    e.bruecke = &bruecke;
    e.beimStart = [&](FensterSteuerung& s) { steuerung = &s; };
    ProbeLauf lauf(e);
    lauf.Gestartet();
    lauf.warteAufFaeden();
    lauf.LadungBeginnt();
    lauf.Geladen();
    lauf.Nachricht(aufrufText(1));
    steuerung->Ausblenden();
    lauf.arbeiteAb();
    lauf.zeitVergeht();
    antworteAusAnderemFaden(bruecke.aufrufe[0].fertig, {true, "1"});
    lauf.arbeiteAb();
    EXPECT_TRUE(lauf.skripte.empty());
}

// L: a load ends; S: the page's process fails; A: the whole view fails; T: the time of the
// earliest planned work comes; Z: another launch hands over. Shown from the start, so the view
// exists.
std::vector<std::string> nachFolge(std::string_view folge) {
    FensterEinstellungen e;
    ProbeLauf lauf(e);
    lauf.Gestartet();
    for (const char c : folge) {
        if (c == 'L') lauf.Geladen();
        if (c == 'S') lauf.SeiteAusgefallen();
        if (c == 'A') lauf.AnsichtAusgefallen();
        if (c == 'T') lauf.zeitVergeht();
        if (c == 'Z') lauf.ZweiterStart();
        lauf.arbeiteAb();
    }
    // Only the recoveries: the view's making and the first showing are the cases above.
    std::erase_if(lauf.ereignisse, [](const std::string& n) {
        return n == "baueAnsicht" || n == "zeigen" || n == "sichtbar";
    });
    return lauf.ereignisse;
}

TEST(FensterLaufTest, AusfallNachEinemLadeendeWirdSofortBehoben) {
    struct Fall {
        const char* folge;
        std::vector<std::string> erwartet;
    };
    const Fall faelle[] = {
        {"LS", {"ladeNeu"}},
        {"LSLS", {"ladeNeu", "ladeNeu"}},
        {"LA", {"erneuereAnsicht"}},
        {"LALA", {"erneuereAnsicht", "erneuereAnsicht"}},
        {"LSA", {"ladeNeu", "spaeter 250"}},  // the reload failed: it waits now
        {"LSAT", {"ladeNeu", "spaeter 250", "erneuereAnsicht"}},
        {"LAST", {"erneuereAnsicht", "spaeter 250", "ladeNeu"}},
        {"LSTT", {"ladeNeu"}},  // nothing was planned
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.folge);
        EXPECT_EQ(nachFolge(f.folge), f.erwartet);
    }
}

// A page that fails before it has ever loaded (or again before its reload has) would leave the
// program without a window for good: it is tried again after a growing wait.
TEST(FensterLaufTest, AusfallVorDemLadeendeWirdNachWachsenderWartezeitBehoben) {
    struct Fall {
        const char* folge;
        std::vector<std::string> erwartet;
    };
    const Fall faelle[] = {
        {"S", {"spaeter 250"}},
        {"ST", {"spaeter 250", "ladeNeu"}},
        {"AT", {"spaeter 250", "erneuereAnsicht"}},
        {"STST", {"spaeter 250", "ladeNeu", "spaeter 500", "ladeNeu"}},
        {"SST", {"spaeter 250", "ladeNeu"}},          // one plan at a time
        {"SAT", {"spaeter 250", "erneuereAnsicht"}},  // a new view mends the page too
        {"SLT", {"spaeter 250"}},                     // loaded meanwhile: plan dropped
        // A finished load starts the waits afresh.
        {"STSTLSST",
         {"spaeter 250", "ladeNeu", "spaeter 500", "ladeNeu", "ladeNeu", "spaeter 250", "ladeNeu"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.folge);
        EXPECT_EQ(nachFolge(f.folge), f.erwartet);
    }
}

TEST(FensterLaufTest, WartezeitWaechstBisZurGrenzeUndEndetDann) {
    std::vector<std::string> erwartet;
    std::string folge;
    for (const int ms : {250, 500, 1000, 2000, 4000, 8000, 16000, 30000}) {
        folge += "ST";
        erwartet.push_back("spaeter " + std::to_string(ms));
        erwartet.push_back("ladeNeu");
    }
    EXPECT_EQ(nachFolge(folge + "ST"), erwartet) << "given up after eight tries";
    // Another launch tries again at once, and the waits start afresh.
    erwartet.push_back("ladeNeu");
    erwartet.push_back("spaeter 250");
    EXPECT_EQ(nachFolge(folge + "SZS"), erwartet);

    EXPECT_EQ(neuLadenWartezeit(-1), std::nullopt);
    EXPECT_EQ(neuLadenWartezeit(8), std::nullopt);
}

TEST(FensterLaufTest, ZweiterStartLaedtEineAusgefalleneSeiteSofortNeu) {
    struct Fall {
        const char* folge;
        std::vector<std::string> erwartet;
    };
    const Fall faelle[] = {
        {"Z", {}},  // still loading for the first time
        {"LZ", {}},
        {"SZ", {"spaeter 250", "ladeNeu"}},
        {"SZT", {"spaeter 250", "ladeNeu"}},  // the plan is void now
        {"AZ", {"spaeter 250", "erneuereAnsicht"}},
        {"LSZ", {"ladeNeu", "ladeNeu"}},
        {"SZLZ", {"spaeter 250", "ladeNeu"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.folge);
        EXPECT_EQ(nachFolge(f.folge), f.erwartet);
    }
}

TEST(FensterLaufTest, SteuerungWirktAufDemFensterfadenUndNurSolangeDasFensterBesteht) {
    FensterSteuerung* steuerung = nullptr;
    std::thread::id faden;
    FensterEinstellungen e;
    e.versteckt = true;
    e.beimStart = [&](FensterSteuerung& s) {
        steuerung = &s;
        faden = std::this_thread::get_id();
    };
    ProbeLauf lauf(e);
    lauf.Gestartet();
    lauf.warteAufFaeden();
    ASSERT_TRUE(steuerung);
    EXPECT_NE(faden, std::this_thread::get_id());

    std::thread([&] {
        steuerung->Ausblenden();
        steuerung->Zeigen();
        steuerung->Wiederherstellen();
        steuerung->Beenden();
    }).join();
    EXPECT_EQ(lauf.ereignisse, std::vector<std::string>{"spaeter 30000"});
    lauf.arbeiteAb();
    // Hidden from the start, the window has no view yet: showing it makes one.
    EXPECT_EQ(lauf.ereignisse,
              (std::vector<std::string>{"spaeter 30000", "ausblenden", "baueAnsicht",
                                        "wiederherstellen", "beenden"}));

    lauf.schliessen();
    steuerung->Zeigen();
    steuerung->Beenden();
    lauf.arbeiteAb();
    EXPECT_EQ(lauf.ereignisse.size(), 5u);
}

TEST(FensterLaufTest, RueckrufeLaufenAufEigenemFadenUndFehlerEndenDort) {
    struct Fall {
        const char* name;
        Faeden faeden;
        bool wirft;
        bool laeuft;
    };
    const Fall faelle[] = {
        {"eigener Faden", Faeden::echt, false, true},
        {"Ausnahme im Rueckruf", Faeden::echt, true, true},
        {"kein Faden zu haben", Faeden::keine, false, false},
        {"Fadenstart wirft", Faeden::werfen, false, false},
    };
    for (const auto& f : faelle) {
        for (const bool zweiter : {false, true}) {
            SCOPED_TRACE(testing::Message() << f.name << (zweiter ? ", zweiter Start" : ", Start"));
            std::mutex mu;
            std::vector<std::thread::id> gelaufen;
            const auto rueckruf = [&, wirft = f.wirft] {
                {
                    std::lock_guard lock(mu);
                    gelaufen.push_back(std::this_thread::get_id());
                }
                if (wirft) throw std::runtime_error("im Programm");
            };
            FensterEinstellungen e;
            if (zweiter) {
                e.zweiterStart = rueckruf;
            } else {
                e.beimStart = [&](FensterSteuerung&) { rueckruf(); };
            }
            ProbeLauf lauf(e);
            lauf.faeden = f.faeden;
            if (zweiter) {
                // A hand-over arrives on whatever thread the single-instance channel uses.
                std::thread([&] { lauf.ZweiterStart(); }).join();
            } else {
                lauf.Gestartet();
            }
            lauf.warteAufFaeden();
            EXPECT_EQ(lauf.fadenwuensche, 1);
            ASSERT_EQ(gelaufen.size(), f.laeuft ? 1u : 0u);
            if (f.laeuft) {
                EXPECT_NE(gelaufen[0], std::this_thread::get_id());
            }
        }
    }
}

// A launch that asks the running one to end ends its run on the window's thread; the program's
// second-launch callback does not run for it.
TEST(FensterLaufTest, ZweiterStartDerUmsEndeBittetBeendetDenLauf) {
    int zweite = 0;
    FensterEinstellungen e;
    e.zweiterStart = [&] { ++zweite; };
    ProbeLauf lauf(e);
    std::thread([&] { lauf.ZweiterStart(true); }).join();
    EXPECT_TRUE(lauf.ereignisse.empty());
    lauf.arbeiteAb();
    lauf.warteAufFaeden();
    EXPECT_EQ(lauf.ereignisse, std::vector<std::string>{"beenden"});
    EXPECT_EQ(lauf.fadenwuensche, 0);
    EXPECT_EQ(zweite, 0);
}

TEST(FensterLaufTest, OhneRueckrufeWirdKeinFadenGestartet) {
    FensterEinstellungen e;
    ProbeLauf lauf(e);
    lauf.Gestartet();
    lauf.ZweiterStart();
    EXPECT_EQ(lauf.fadenwuensche, 0);
}

}  // namespace
}  // namespace quendrel
