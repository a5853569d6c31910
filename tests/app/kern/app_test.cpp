/*
 * Drives the app on a temporary home folder with a fake display and a fake window, either round by
 * round or through its background loop. Transcript lines appended to one file are the input: a
 * round counts them into the stored state and, once a display is connected, sends the summary on.
 * The assertions read that state directly, as JSON, or through the bridge, whose callback a helper
 * turns into a blocking call. Access, display, app and bridge are built in that order because each
 * is constructed from the one before.
 */
#include "app/kern/app.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "app/autostart/autostart.hpp"
#include "app/kern/app_bruecke.hpp"
#include "base/heim.hpp"
#include "base/json_text.hpp"
#include "display/display.hpp"
#include "ledger/verbrauch.hpp"
#include "limits/limits.hpp"
#include "limits/programm.hpp"
#include "tests/app/falsches_display.hpp"
#include "tests/app/temp_heim.hpp"
#include "tests/warten.hpp"

namespace quendrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Counts the window operations instead of performing them. The counters are atomic so that a call
// arriving on another thread than the test's would still be counted without a data race.
class FalschesFenster final : public FensterSteuerung {
public:
    void Ausblenden() override { ++ausgeblendet; }
    void Zeigen() override { ++gezeigt; }
    void Wiederherstellen() override { ++wiederhergestellt; }
    void Beenden() override { ++beendet; }
    std::atomic<int> ausgeblendet{0}, gezeigt{0}, wiederhergestellt{0}, beendet{0};
};

// Builds one transcript line stamped with the current time in UTC, so that its tokens count for
// today. The id serves as request id and message id alike, so different ids make different
// answers. Output tokens stay 0, which makes the total grow by exactly `eingabe`. The id goes in
// unescaped and must therefore be plain text.
std::string antwortZeile(const std::string& id, std::int64_t eingabe) {
    using namespace std::chrono;
    // Cutting to whole seconds first and then to whole days leaves the time of day as the
    // difference: 14:05:09.7 becomes 14:05:09, and minus midnight that is 14 h, 5 min, 9 s.
    const auto sekunden = floor<seconds>(system_clock::now());
    const auto tag = floor<days>(sekunden);
    const year_month_day datum{tag};
    const hh_mm_ss uhr{sekunden - tag};
    char zeit[32];
    std::snprintf(zeit, sizeof zeit, "%04d-%02u-%02uT%02d:%02d:%02dZ", int{datum.year()},
                  unsigned{datum.month()}, unsigned{datum.day()}, int(uhr.hours().count()),
                  int(uhr.minutes().count()), int(uhr.seconds().count()));
    return R"({"type":"assistant","timestamp":")" + std::string(zeit) + R"(","requestId":"r-)" +
           id + R"(","cwd":"/home/anna/webshop","message":{"id":")" + id +
           R"(","model":"claude-opus-4-1","usage":{"input_tokens":)" + std::to_string(eingabe) +
           R"(,"output_tokens":0}}})" + "\n";
}

// The App over real services on a private home: no claude tool, an in-memory display.
class AppTest : public TempHeim {
protected:
    // The base class has to go first because `heim` is used right after it. The folder exists
    // before the usage object is made over it.
    void SetUp() override {
        TempHeim::SetUp();
        transkript = heim / ".claude" / "projects" / "webshop" / "sitzung.jsonl";
        fs::create_directories(transkript.parent_path());
        verbrauchObjekt.emplace(std::vector<fs::path>{heim / ".claude" / "projects"});
    }

    // Appends, so earlier lines stay and a later round sees only growth. The temporary stream
    // closes at the end of the statement, so the text is in the file before the caller starts the
    // next round.
    void schreibe(const std::string& zeilen) { std::ofstream(transkript, std::ios::app) << zeilen; }

    fs::path transkript;
    std::optional<Verbrauch> verbrauchObjekt;  // made once the home folder exists
    // Valid only after SetUp has filled the optional.
    Verbrauch& verbrauch() { return *verbrauchObjekt; }
    Limits limits{LimitsEinstellungen{.Finden = [] { return std::string(); }, .Arbeiter = false}};
};

TEST_F(AppTest, StateBeforeTheFirstTurnHoldsTheEmptySummary) {
    FalscherZugang zugang(false);
    Display display(zugang);
    App app(verbrauch(), limits, display);
    // Paths are escaped by the same function the app's JSON code has at hand, since a path may
    // hold backslashes or quotes.
    const auto json = [](const std::string& text) {
        std::string aus;
        schreibeText(aus, text);
        return aus;
    };
    std::string orte;
    for (const auto& ort : claudeSuchorte()) orte += (orte.empty() ? "" : ",") + json(ort);
    // Comparing the whole text also pins the names and the order of the members. A result without
    // a value would compare unequal here rather than be dereferenced.
    EXPECT_EQ(alsJson(app.Zustand()),
              R"({"typ":"","uhr":"","datum":"","heute":0,"teile":[0,0,0,0],"woche":0,)"
              R"("tage":null,"tagnamen":null,"modelle":null,"projekte":null,"projekte_rest":0,)"
              R"("anzahl_projekte":0,"anfragen_heute":0,"pro_minute":0,"minute_max":0,)"
              R"("aktiv":false,"limits":null,"displayVerbunden":false,"anschluss":"",)"
              R"("firmware":"","claudeGefunden":false,"angemeldet":-1,"abo":"",)"
              R"("anmeldungLaeuft":false,"autostart":false,"version":"1.1.0","system":")" +
                  std::string(systemName()) +
                  R"(","grenzen":[],"bindend":null,"transkriptOrdner":[)" +
                  json(heimPfadText(heim / ".claude" / "projects")) +
                  R"(],"transkriptDateien":-1,"claudeSuchorte":[)" + orte + "]}");
}

// What the page's empty states tell: which folders were read and whether any transcript was
// found there (not before the first scan has looked), and where the tool was looked for, only
// while it is not found.
TEST_F(AppTest, TheStateNamesWhereItLooked) {
    FalscherZugang zugang(false);
    Display display(zugang);
    App app(verbrauch(), limits, display);
    EXPECT_EQ(app.Zustand().TranskriptDateien, -1);
    app.runde();
    quendrel::Zustand z = app.Zustand();
    // A round over an empty folder turns -1 (not looked yet) into 0 (looked, nothing there), which
    // the page has to tell apart.
    EXPECT_EQ(z.TranskriptDateien, 0);
    // Below the home folder, written as the platform writes it (~, %USERPROFILE%).
    const std::string heimName = systemName() == "windows" ? "%USERPROFILE%" : "~";
    // On Windows the separator is a wide character, so it is narrowed before it is joined to a
    // std::string.
    const char trenner = static_cast<char>(fs::path::preferred_separator);
    EXPECT_EQ(z.TranskriptOrdner,
              std::vector{heimName + trenner + ".claude" + trenner + "projects"});
    EXPECT_EQ(z.ClaudeSuchorte, claudeSuchorte());
    // Asserted, not merely expected: the next lines index the list and must not run when it is too
    // short.
    ASSERT_GE(z.ClaudeSuchorte.size(), 3u);
    EXPECT_EQ(z.ClaudeSuchorte[0], "PATH");
    EXPECT_EQ(z.ClaudeSuchorte[1].substr(0, heimName.size()), heimName);

    schreibe(antwortZeile("a", 7));
    app.runde();
    EXPECT_EQ(app.Zustand().TranskriptDateien, 1);

    // A second app with a finder that does return a path. It shares the usage object and the
    // display with the first, so the differing result comes from the finder alone.
    Limits gefunden{LimitsEinstellungen{.Finden = [] { return std::string("/opt/claude"); },
                                        .Arbeiter = false}};
    App mitClaude(verbrauch(), gefunden, display);
    EXPECT_TRUE(mitClaude.Zustand().ClaudeGefunden);
    EXPECT_TRUE(mitClaude.Zustand().ClaudeSuchorte.empty());
}

// Needs no home folder, as the record is filled by hand. The first cap has all its values, the
// second lacks whatever may be lacking.
TEST(ZustandJson, EveryCapWithItsForecastAfterTheOwnMembersAndTheDisplayLineUnchanged) {
    quendrel::Zustand z;
    z.zusammenfassung.Limits = LimitWerte{LimitWert{23, 120}, LimitWert{42, 3910}};
    // Taken before the caps are filled in, to be compared with the same summary afterwards.
    const std::string zeileVorher = *alsJson(z.zusammenfassung);
    Tempo t;
    t.Soll = 40;
    t.Prognose = 120.5;
    // With `Erreicht` assigned, the JSON is expected to say `reicht` false; the second cap has no
    // Tempo at all and says true.
    t.Erreicht = Zeitpunkt{};
    t.TokensRest = 1200;
    // In the second cap the NaN percentage, the missing minutes and the missing Tempo must each
    // come out as null, because JSON has no NaN.
    z.vorschau.Grenzen = {
        {Grenze{"woche:Opus", LimitArt::WocheTeil, "Opus", 97, 3910, Zeitpunkt{}}, "Woche · Opus",
         t, "Limit erreicht gegen Do 16:20 (Reset Fr 09:30)"},
        {Grenze{"extra", LimitArt::Extra, "", std::nan(""), std::nullopt, nullZeit},
         "Extra-Nutzung", std::nullopt, ""}};
    // An index into `Grenzen`: 0 marks the first cap as `bindend` and repeats its title, "Woche ·
    // Opus", after the list.
    z.vorschau.Bindend = 0;
    const std::string json = *alsJson(z);
    // One piece uses the delimiter x because its text contains a closing parenthesis followed by a
    // quote, which would end a plain raw string early.
    const std::string erwartet =
        R"("grenzen":[{"schluessel":"woche:Opus","art":"woche_teil","name":"Opus",)"
        R"("titel":"Woche · Opus","p":97,"rest_min":3910,"soll":40,"prognose":120.5,)"
        R"x("reicht":false,"tempo":"Limit erreicht gegen Do 16:20 (Reset Fr 09:30)",)x"
        R"("tokens_rest":1200,"bindend":true},{"schluessel":"extra","art":"extra",)"
        R"("name":"","titel":"Extra-Nutzung","p":null,"rest_min":null,"soll":null,)"
        R"("prognose":null,"reicht":true,"tempo":"","tokens_rest":null,)"
        R"("bindend":false}],"bindend":"Woche · Opus",)";
    EXPECT_NE(json.find(erwartet), std::string::npos) << json;
    // The display's line is the summary's, byte for byte: the caps stay out of it.
    EXPECT_EQ(*alsJson(z.zusammenfassung), zeileVorher);
    EXPECT_EQ(zeileVorher.find("grenzen"), std::string::npos);
}

TEST_F(AppTest, EachTurnSendsTheSummaryItStored) {
    FalscherZugang zugang(true);
    Display display(zugang);
    App app(verbrauch(), limits, display);
    schreibe(antwortZeile("a", 1000));

    app.runde();  // finds the display; sends nothing yet
    ASSERT_TRUE(display.Status().verbunden);
    EXPECT_TRUE(zugang.geraet()->datenZeilen().empty());
    // The round that finds the display has already counted the first line, so the state holds 1000
    // although nothing was sent.
    const quendrel::Zustand nachFund = app.Zustand();
    EXPECT_EQ(nachFund.zusammenfassung.Heute, 1000);
    EXPECT_EQ(nachFund.Anschluss, "/dev/ttyFALSCH0");
    EXPECT_EQ(nachFund.Firmware, "0.9");

    schreibe(antwortZeile("b", 234));
    app.runde();
    const auto zeilen = zugang.geraet()->datenZeilen();
    // Stops the test before `zeilen[0]` is read from an empty list.
    ASSERT_EQ(zeilen.size(), 1u);
    const quendrel::Zustand z = app.Zustand();
    // Both lines together: 1000 + 234 = 1234.
    EXPECT_EQ(z.zusammenfassung.Heute, 1234);
    // The line on the wire must be the stored summary plus a newline, so page and display cannot
    // show different numbers for the same round.
    EXPECT_EQ(zeilen[0], *alsJson(z.zusammenfassung) + "\n");
}

TEST_F(AppTest, LoopPicksUpAppendedLinesAndStartupDoesTheFirstStart) {
    FalscherZugang zugang(false);
    Display display(zugang);
    App app(verbrauch(), limits, display);
    // Set before startup so that the loop turns quickly from the beginning and the waits below
    // stay short.
    app.setzePause(5ms);
    FalschesFenster fenster;
    schreibe(antwortZeile("a", 40));
    app.startup(fenster);
    EXPECT_TRUE(fs::exists(heim / ".quendrel" / "app.json"));
    EXPECT_TRUE(AutostartAktiv());

    // Waits for the expected total and then reads it afresh, so that a miss reports the number
    // actually reached.
    const auto warteAufHeute = [&](std::int64_t erwartet) {
        test::warteBis([&] { return app.Zustand().zusammenfassung.Heute == erwartet; });
        return app.Zustand().zusammenfassung.Heute;
    };
    EXPECT_EQ(warteAufHeute(40), 40);
    // Written while the loop is already running: 40 + 2 = 42 can only appear if a later round
    // reads the appended part.
    schreibe(antwortZeile("b", 2));
    EXPECT_EQ(warteAufHeute(42), 42);

    // By the end of these three calls each of the four window operations must have run exactly
    // once.
    app.FensterAusblenden();
    app.zweiterStart();
    app.beenden();
    EXPECT_EQ(fenster.ausgeblendet, 1);
    EXPECT_EQ(fenster.gezeigt, 1);
    EXPECT_EQ(fenster.wiederhergestellt, 1);
    EXPECT_EQ(fenster.beendet, 1);
}

// Makes a bridge call synchronous: the callback fulfils the promise and `get` waits for it.
// Capturing the promise by reference works because this function does not return before the result
// is there. A call that was never answered would block the test here.
Ergebnis rufe(Bruecke& bruecke, std::string name, std::string argumente) {
    std::promise<Ergebnis> versprochen;
    auto ergebnis = versprochen.get_future();
    bruecke.Aufrufen(std::move(name), std::move(argumente),
                     [&](Ergebnis e) { versprochen.set_value(std::move(e)); });
    return ergebnis.get();
}

TEST_F(AppTest, BridgeReachesOnlyThePublicOperationsWithCheckedArguments) {
    FalscherZugang zugang(false);
    Display display(zugang);
    App app(verbrauch(), limits, display);
    AppBruecke bruecke(app);

    // Rows with a wrong number or type of arguments, and rows naming the app's internal methods,
    // must fail. A null argument is accepted and counts as false. `ergebnis` is nullptr where the
    // text is not compared word for word. All rows run against the same app, so what one leaves
    // behind reaches the next.
    const struct {
        const char* name;
        const char* argumente;
        bool ok;
        const char* ergebnis;
    } faelle[] = {
        {"SetzeAutostart", "[]", false, nullptr},
        {"SetzeAutostart", "[true,true]", false, nullptr},
        {"SetzeAutostart", R"(["ja"])", false, nullptr},
        {"SetzeAutostart", "[null]", true, "false"},
        {"Zustand", "[1]", false, nullptr},
        {"startup", "[]", false, nullptr},
        {"schleife", "[]", false, nullptr},
        {"runde", "[]", false, nullptr},
        {"Anmelden", "[]", true, "null"},
        {"FensterAusblenden", "[]", true, "null"},
        {"SetzeAutostart", "[true]", true, "true"},
        {"SetzeAutostart", "[false]", true, "false"},
    };
    for (const auto& f : faelle) {
        const Ergebnis e = rufe(bruecke, f.name, f.argumente);
        EXPECT_EQ(e.ok, f.ok) << f.name << f.argumente << ": " << e.text;
        if (f.ergebnis) {
            EXPECT_EQ(e.text, f.ergebnis) << f.name << f.argumente;
        }
        if (!f.ok) {
            EXPECT_FALSE(e.text.empty());
        }
        // The row that switches autostart on is undone directly, past the bridge, so the check
        // below can expect "off" after each row.
        if (std::string_view(f.argumente) == "[true]") SetzeAutostart(false);
        EXPECT_FALSE(AutostartAktiv()) << "only successful calls change autostart";
    }
    const Ergebnis zustand = rufe(bruecke, "Zustand", "[]");
    EXPECT_TRUE(zustand.ok);
    // No loop runs in this test, so the state read directly still equals the one the bridge
    // returned.
    EXPECT_EQ(zustand.text, *alsJson(app.Zustand()));
}

// The page's calls that find no thread are rejected at once and do not keep the bridge from
// going.
TEST_F(AppTest, BridgeRejectsACallThatGetsNoThread) {
    FalscherZugang zugang(false);
    Display display(zugang);
    App app(verbrauch(), limits, display);
    // This starter reports that it could start nothing. The bridge still has to invoke the
    // callback, or `rufe` would wait forever.
    AppBruecke bruecke(app, [](std::function<void()>) { return false; });
    const Ergebnis e = rufe(bruecke, "Zustand", "[]");
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.text, "Kein Faden für den Aufruf");
}

// Page calls from many threads while the loop turns: run under ThreadSanitizer in CI.
TEST_F(AppTest, ConcurrentPageCallsWhileTheLoopTurns) {
    FalscherZugang zugang(true);
    Display display(zugang);
    App app(verbrauch(), limits, display);
    app.setzePause(1ms);
    FalschesFenster fenster;
    app.startup(fenster);
    AppBruecke bruecke(app);

    std::vector<std::jthread> seiten;
    // Failures are counted in the threads and judged once afterwards.
    std::atomic<int> fehlschlaege{0};
    // Six threads with 40 turns each make 240 state queries and 240 autostart calls.
    for (int t = 0; t < 6; ++t)
        seiten.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                if (!rufe(bruecke, "Zustand", "[]").ok) ++fehlschlaege;
                // In the same turn, threads with even and odd `t` ask for opposite values, so the
                // setting is contested.
                const std::string an = (i + t) % 2 ? "[true]" : "[false]";
                if (!rufe(bruecke, "SetzeAutostart", an).ok) ++fehlschlaege;
                // Turns 0, 10, 20 and 30 append a line. As `i` stays below 100, `t * 100 + i`
                // gives no id twice.
                if (i % 10 == 0) schreibe(antwortZeile(std::to_string(t * 100 + i), 1));
            }
        });
    // Destroying the jthreads joins them, so the count read next is final.
    seiten.clear();
    EXPECT_EQ(fehlschlaege, 0);
    EXPECT_TRUE(display.Status().verbunden);
}

}  // namespace
}  // namespace quendrel
