// The Windows shell with a stand-in web view, and the real program without a web view runtime,
// watched from outside as a user would see them: windows found by process, their size, title
// and visibility, and what each process writes. Under Wine the tests run on a private X server.
//
// Started as "--probe", this program is the program around the shell instead: it runs
// fensterAusfuehren with the stand-in view and a runtime check that passes, and reports on
// standard output, one line each, the stand-in's lines (stellvertreter_ansicht_win.hpp) and
//   start      the start-up callback ran
//   zweiter    another launch handed over (the window is then shown)
//
//   --probe --id ANWENDUNGSID [--versteckt] [--beenden] [--hoehe PIXEL]
//           [--ausfall seite|ansicht] [--freigabe MS]
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/fenster/fenster.hpp"
#include "app/fenster/seitenbruecke.hpp"
#include "app/fenster/win/fenster_win.hpp"
#include "base/faden.hpp"
#include "base/pfad.hpp"
#include "base/utf16_win.hpp"
#include "stellvertreter_ansicht_win.hpp"
#include "tests/hilfen/temp_ordner.hpp"
#include "tests/hilfen/umgebung.hpp"
#include "tests/warten.hpp"

namespace quendrel::test {
namespace {

using namespace std::chrono_literals;

// Generous: every process start under Wine costs a second or more.
constexpr auto frist = std::chrono::milliseconds(60s);
constexpr char zustandJson[] = R"({"heute":123456,"abo":"<b>\"Max\"</b> \\ \u2028 ü 😀"})";

// --- the probe ------------------------------------------------------------------------

std::mutex ausgabeSperre;
std::atomic<FensterSteuerung*> steuerung{nullptr};

void melde(const std::string& zeile) {
    std::lock_guard lock(ausgabeSperre);
    std::fputs((zeile + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// Answers like the program's dispatcher, each call on a thread of its own.
class ProbeBruecke final : public Bruecke {
public:
    void Aufrufen(std::string name, std::string, Antwort fertig) override {
        starteFaden([name = std::move(name), fertig = std::move(fertig)] {
            fertig(name == "Zustand" ? Ergebnis{true, zustandJson}
                                     : Ergebnis{false, "unbekannte Operation " + name});
        });
    }
};

int probe(int argc, char** argv) {
    FensterEinstellungen einstellungen;
    StellvertreterSeite seite;
    seite.melde = melde;
    for (int i = 2; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool mitWert = i + 1 < argc;
        if (argument == "--id" && mitWert) einstellungen.anwendungsId = argv[++i];
        if (argument == "--versteckt") einstellungen.versteckt = true;
        if (argument == "--beenden") einstellungen.nurBeenden = true;
        if (argument == "--hoehe" && mitWert) seite.hoehe = std::stod(argv[++i]);
        if (argument == "--freigabe" && mitWert)
            einstellungen.ansichtFreigabe = std::chrono::milliseconds(std::stoi(argv[++i]));
        if (argument == "--ausfall" && mitWert) {
            seite.ausfall = std::string_view(argv[++i]) == "seite" ? AnsichtAusfall::seite
                                                                   : AnsichtAusfall::ansicht;
        }
    }
    ProbeBruecke bruecke;
    einstellungen.seite = "<!doctype html><title>Stellvertreter</title>";
    einstellungen.bruecke = &bruecke;
    einstellungen.beimStart = [](FensterSteuerung& s) {
        steuerung = &s;
        melde("start");
    };
    einstellungen.zweiterStart = [] {
        melde("zweiter");
        if (auto* s = steuerung.load()) {
            s->Zeigen();
            s->Wiederherstellen();
        }
    };
    einstellungen.beimSitzungsende = [] { melde("sitzungsende"); };
    WinAusstattung ausstattung;
    ausstattung.pruefeLaufzeit = [] { return std::optional<std::string>(); };
    ausstattung.neueAnsicht = [seite](const AnsichtEinstellungen& e, AnsichtRueckrufe r) {
        return neueStellvertreterAnsicht(e, std::move(r), seite);
    };
    if (const auto fehler = fensterAusfuehren(einstellungen, ausstattung)) {
        std::fprintf(stderr, "Fehler: %s\n", fehler->c_str());
    }
    return 0;
}

// --- watching processes and windows from outside --------------------------------------

bool unterWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Under Wine the first program to need a desktop decides its display for every program on it,
// and another test may have done so without one. This test program and all it starts live on a
// desktop of their own, which Wine then opens on this program's X server. Empty elsewhere.
std::wstring& eigenerDesktop() {
    static std::wstring name;
    return name;
}

void nimmEigenenDesktop() {
    if (!unterWine()) return;
    const std::wstring name = L"Quendrel-Test-" + std::to_wstring(GetCurrentProcessId());
    HDESK desktop = CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (desktop && SetThreadDesktop(desktop)) eigenerDesktop() = L"WinSta0\\" + name;
}

std::wstring diesesProgramm() {
    std::wstring pfad(32768, L'\0');
    pfad.resize(GetModuleFileNameW(nullptr, pfad.data(), static_cast<DWORD>(pfad.size())));
    return pfad;
}

std::string liesDatei(const std::wstring& pfad) {
    HANDLE datei = CreateFileW(pfad.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (datei == INVALID_HANDLE_VALUE) return {};
    std::string inhalt;
    char puffer[4096];
    DWORD gelesen = 0;
    while (ReadFile(datei, puffer, sizeof puffer, &gelesen, nullptr) && gelesen > 0) {
        inhalt.append(puffer, gelesen);
    }
    CloseHandle(datei);
    return inhalt;
}

HANDLE neueAusgabe(const std::wstring& pfad) {
    SECURITY_ATTRIBUTES erben{sizeof erben, nullptr, TRUE};
    return CreateFileW(pfad.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &erben,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A program a test starts, its standard output and error going to files of its own. The
// destructor ends it, so nothing a test starts outlives it.
class Prozess {
public:
    Prozess(const std::wstring& befehl, const TempOrdner& ordner) {
        static std::atomic<int> zaehler{0};
        const std::wstring name =
            breit(pfadText(ordner.pfad())) + L"\\p" + std::to_wstring(++zaehler);
        ausgabePfad_ = name + L".out";
        fehlerPfad_ = name + L".err";
        HANDLE ausgabe = neueAusgabe(ausgabePfad_);
        HANDLE fehler = neueAusgabe(fehlerPfad_);
        STARTUPINFOW info{};
        info.cb = sizeof info;
        info.dwFlags = STARTF_USESTDHANDLES;
        info.hStdOutput = ausgabe;
        info.hStdError = fehler;
        std::wstring desktop = eigenerDesktop();
        if (!desktop.empty()) info.lpDesktop = desktop.data();
        std::wstring zeile = befehl;
        PROCESS_INFORMATION prozess{};
        if (CreateProcessW(nullptr, zeile.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                           &info, &prozess)) {
            CloseHandle(prozess.hThread);
            prozess_ = prozess.hProcess;
            pid_ = prozess.dwProcessId;
        }
        CloseHandle(ausgabe);
        CloseHandle(fehler);
    }
    ~Prozess() { beende(); }
    Prozess(const Prozess&) = delete;
    Prozess& operator=(const Prozess&) = delete;

    DWORD pid() const { return pid_; }
    std::string fehlerausgabe() const { return liesDatei(fehlerPfad_); }

    // Standard output's finished lines so far. The C runtime writes text files with "\r\n".
    std::vector<std::string> zeilen() const {
        std::vector<std::string> zeilen;
        const std::string text = liesDatei(ausgabePfad_);
        std::size_t anfang = 0;
        for (auto ende = text.find('\n'); ende != std::string::npos;
             anfang = ende + 1, ende = text.find('\n', anfang)) {
            zeilen.push_back(text.substr(anfang, ende - anfang));
            if (zeilen.back().ends_with('\r')) zeilen.back().pop_back();
        }
        return zeilen;
    }
    std::size_t anzahl(const std::string& zeile) const {
        const auto z = zeilen();
        return static_cast<std::size_t>(std::count(z.begin(), z.end(), zeile));
    }
    bool warteAufZeile(const std::string& zeile, std::size_t mindestens = 1) const {
        return warteBis([&] { return anzahl(zeile) >= mindestens; }, frist);
    }

    // The exit status once the program has ended within `dauer`.
    std::optional<DWORD> warteAufEnde(std::chrono::milliseconds dauer) const {
        if (!prozess_ ||
            WaitForSingleObject(prozess_, static_cast<DWORD>(dauer.count())) != WAIT_OBJECT_0)
            return std::nullopt;
        DWORD status = 0;
        GetExitCodeProcess(prozess_, &status);
        return status;
    }

    void beende() {
        if (!prozess_) return;
        TerminateProcess(prozess_, 99);
        WaitForSingleObject(prozess_, INFINITE);
        CloseHandle(prozess_);
        prozess_ = nullptr;
    }

private:
    HANDLE prozess_ = nullptr;
    DWORD pid_ = 0;
    std::wstring ausgabePfad_;
    std::wstring fehlerPfad_;
};

std::wstring titelVon(HWND fenster) {
    wchar_t titel[256] = {};
    GetWindowTextW(fenster, titel, 256);
    return titel;
}

std::wstring klasseVon(HWND fenster) {
    wchar_t klasse[256] = {};
    GetClassNameW(fenster, klasse, 256);
    return klasse;
}

// The process's top-level window of the given class and title, shown or not.
HWND fensterVon(DWORD pid, const std::wstring& klasse, const std::wstring& titel) {
    struct Suche {
        DWORD pid;
        const std::wstring& klasse;
        const std::wstring& titel;
        HWND gefunden = nullptr;
    } suche{pid, klasse, titel};
    EnumWindows(
        [](HWND fenster, LPARAM daten) -> BOOL {
            auto& s = *reinterpret_cast<Suche*>(daten);
            DWORD pid = 0;
            GetWindowThreadProcessId(fenster, &pid);
            if (pid != s.pid || klasseVon(fenster) != s.klasse || titelVon(fenster) != s.titel)
                return TRUE;
            s.gefunden = fenster;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&suche));
    return suche.gefunden;
}

RECT rechteck(HWND fenster) {
    RECT r{};
    GetWindowRect(fenster, &r);
    return r;
}

// The web view covers the window's client area.
bool fuelltAnsichtDasFenster(HWND fenster) {
    const HWND ansicht = FindWindowExW(fenster, nullptr, stellvertreterKlasse, nullptr);
    RECT innen{}, ansichtInnen{};
    return ansicht && GetClientRect(fenster, &innen) && GetClientRect(ansicht, &ansichtInnen) &&
           ansichtInnen.right == innen.right && ansichtInnen.bottom == innen.bottom;
}

RECT arbeitsflaeche() {
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

// An identifier no other test or test program uses.
std::string neueId() {
    static std::atomic<int> zaehler{0};
    return "de.quendrel.Test.Fenster" + std::to_string(GetCurrentProcessId()) + "." +
           std::to_string(++zaehler);
}

std::string antwortZeile() {
    return "skript " + antwortSkript(1, {true, zustandJson});
}

class FensterWinTest : public ::testing::Test {
protected:
    Prozess& starte(const std::string& id, const std::wstring& schalter = L"") {
        const std::wstring befehl =
            L"\"" + diesesProgramm() + L"\" --probe --id " + breit(id) + L" " + schalter;
        prozesse_.push_back(std::make_unique<Prozess>(befehl, ordner_));
        return *prozesse_.back();
    }

    // The probe's shell window, once it exists.
    HWND fenster(const Prozess& p) {
        HWND gefunden = nullptr;
        warteBis([&] { return (gefunden = fensterVon(p.pid(), klasse, L"Quendrel")) != nullptr; },
                 frist);
        return gefunden;
    }

    // Starts a shell and waits until its page has loaded, answered and the window shows.
    Prozess& starteSichtbar(const std::string& id, const std::wstring& schalter = L"") {
        Prozess& p = starte(id, schalter);
        EXPECT_TRUE(p.warteAufZeile("start")) << p.fehlerausgabe();
        EXPECT_TRUE(p.warteAufZeile(antwortZeile())) << p.fehlerausgabe();
        const HWND f = fenster(p);
        EXPECT_TRUE(f);
        EXPECT_TRUE(warteBis([&] { return IsWindowVisible(f); }, frist));
        return p;
    }

    void TearDown() override {
        for (auto& p : prozesse_) {
            p->beende();
            EXPECT_EQ(p->fehlerausgabe(), "");
        }
    }

    static constexpr const wchar_t* klasse = L"de.quendrel.Quendrel.Fenster";
    TempOrdner ordner_;
    std::vector<std::unique_ptr<Prozess>> prozesse_;
};

TEST_F(FensterWinTest, ErscheintMitTitelGroesseUndRahmenUndDieBrueckeAntwortet) {
    Prozess& p = starteSichtbar(neueId());
    const HWND f = fenster(p);
    ASSERT_TRUE(f);
    // The outer size at 96 DPI, centred on the work area.
    const RECT r = rechteck(f);
    EXPECT_EQ(r.right - r.left, 440);
    EXPECT_EQ(r.bottom - r.top, 640);
    const RECT flaeche = arbeitsflaeche();
    EXPECT_LE(std::abs((r.left + r.right) - (flaeche.left + flaeche.right)), 1);
    EXPECT_LE(std::abs((r.top + r.bottom) - (flaeche.top + flaeche.bottom)), 1);
    // No sizing border, no maximise button; minimising stays possible.
    const LONG stil = GetWindowLongW(f, GWL_STYLE);
    EXPECT_FALSE(stil & WS_THICKFRAME);
    EXPECT_FALSE(stil & WS_MAXIMIZEBOX);
    EXPECT_TRUE(stil & WS_MINIMIZEBOX);
    EXPECT_TRUE(fuelltAnsichtDasFenster(f));
    EXPECT_EQ(p.anzahl("ansicht 1"), 1u);
    EXPECT_EQ(p.anzahl("laden"), 1u);
}

// The page asks for its content's size, which the client area takes; the frame goes around it
// and the whole window stays on the work area.
TEST_F(FensterWinTest, GroesseFolgtDerSeiteInnerhalbDerArbeitsflaeche) {
    const RECT flaeche = arbeitsflaeche();
    struct Fall {
        const wchar_t* wunsch;
        int innen;  // 0: as high as the work area lets it be
    };
    for (const Fall fall :
         {Fall{L"500", 500}, Fall{L"500.2", 501}, Fall{L"50000", 0}, Fall{L"50", 120}}) {
        SCOPED_TRACE(schmal(fall.wunsch));
        Prozess& p = starteSichtbar(neueId(), std::wstring(L"--hoehe ") + fall.wunsch);
        const HWND f = fenster(p);
        ASSERT_TRUE(f);
        const auto passt = [&] {
            const RECT r = rechteck(f);
            RECT innen{};
            GetClientRect(f, &innen);
            return innen.right == 440 &&
                   (fall.innen ? innen.bottom == fall.innen
                               : r.bottom - r.top == flaeche.bottom - flaeche.top);
        };
        EXPECT_TRUE(warteBis(passt, frist));
        const RECT r = rechteck(f);
        EXPECT_GE(r.top, flaeche.top);
        EXPECT_LE(r.bottom, flaeche.bottom);
        EXPECT_TRUE(fuelltAnsichtDasFenster(f));
        p.beende();  // its window must not be taken for the next one's
    }
}

// A hidden window has no web view to cost anything: the first showing makes it, and its page
// answers from then on.
TEST_F(FensterWinTest, VerstecktGestartetBisEinZweiterStartDasFensterZeigt) {
    const std::string id = neueId();
    Prozess& erster = starte(id, L"--versteckt");
    ASSERT_TRUE(erster.warteAufZeile("start")) << erster.fehlerausgabe();
    const HWND f = fenster(erster);
    ASSERT_TRUE(f);
    EXPECT_FALSE(IsWindowVisible(f));
    EXPECT_EQ(erster.anzahl("ansicht 1"), 0u);

    // The second launch asks to start hidden too; that does not matter for a hand-over.
    Prozess& zweiter = starte(id, L"--versteckt");
    EXPECT_EQ(zweiter.warteAufEnde(frist), 0u);
    EXPECT_TRUE(erster.warteAufZeile("zweiter"));
    EXPECT_TRUE(warteBis([&] { return IsWindowVisible(f); }, frist));
    EXPECT_TRUE(erster.warteAufZeile(antwortZeile())) << erster.fehlerausgabe();
    EXPECT_EQ(erster.anzahl("ansicht 1"), 1u);
    EXPECT_TRUE(fuelltAnsichtDasFenster(f));
    EXPECT_TRUE(zweiter.zeilen().empty());
}

// Every hiding and minimising tells the view it is not seen; a window hidden for the given
// while gives its view back, and the next showing makes a new one that loads the page.
TEST_F(FensterWinTest, VersteckteAnsichtWirdFreigegebenUndBeimZeigenNeuGemacht) {
    const std::string id = neueId();
    Prozess& p = starteSichtbar(id, L"--freigabe 300");
    const HWND f = fenster(p);
    ASSERT_TRUE(f);
    EXPECT_EQ(p.anzahl("sichtbar ja"), 1u);

    ShowWindow(f, SW_MINIMIZE);
    EXPECT_TRUE(p.warteAufZeile("sichtbar nein"));
    ShowWindow(f, SW_RESTORE);
    EXPECT_TRUE(p.warteAufZeile("sichtbar ja", 2));
    EXPECT_EQ(p.anzahl("ansicht frei"), 0u) << "a minimised window keeps its view";

    PostMessageW(f, WM_CLOSE, 0, 0);
    EXPECT_TRUE(warteBis([&] { return !IsWindowVisible(f); }, frist));
    EXPECT_TRUE(p.warteAufZeile("sichtbar nein", 2));
    EXPECT_TRUE(p.warteAufZeile("ansicht frei"));
    EXPECT_FALSE(FindWindowExW(f, nullptr, stellvertreterKlasse, nullptr));

    Prozess& zweiter = starte(id);
    EXPECT_EQ(zweiter.warteAufEnde(frist), 0u);
    EXPECT_TRUE(p.warteAufZeile("ansicht 2"));
    EXPECT_TRUE(warteBis([&] { return IsWindowVisible(f); }, frist));
    EXPECT_TRUE(p.warteAufZeile(antwortZeile(), 2));
    EXPECT_TRUE(fuelltAnsichtDasFenster(f));
    EXPECT_EQ(fensterVon(p.pid(), klasse, L"Quendrel"), f) << "the same window";
    EXPECT_FALSE(p.warteAufEnde(0ms));
}

// A launch with --beenden hands over like any other and ends the running one's run; alone, it
// ends at once without a window.
TEST_F(FensterWinTest, BeendenSchalterBeendetDenLaufendenStart) {
    const std::string id = neueId();
    Prozess& erster = starteSichtbar(id);
    Prozess& beenden = starte(id, L"--beenden");
    EXPECT_EQ(beenden.warteAufEnde(frist), 0u);
    EXPECT_EQ(erster.warteAufEnde(frist), 0u);
    EXPECT_EQ(erster.anzahl("zweiter"), 0u);

    Prozess& allein = starte(neueId(), L"--beenden");
    EXPECT_EQ(allein.warteAufEnde(frist), 0u);
    EXPECT_TRUE(allein.zeilen().empty());
}

// Windows ends the process once the window has answered the end of the session: the program's
// end runs before that answer. A session end that was called off changes nothing.
TEST_F(FensterWinTest, SitzungsendeBeendetVorDerAntwort) {
    Prozess& p = starteSichtbar(neueId());
    const HWND f = fenster(p);
    ASSERT_TRUE(f);
    SendMessageW(f, WM_ENDSESSION, FALSE, 0);
    EXPECT_EQ(p.anzahl("sitzungsende"), 0u);
    SendMessageW(f, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(p.warteAufZeile("sitzungsende"));
    EXPECT_EQ(p.anzahl("sitzungsende"), 1u);
}

TEST_F(FensterWinTest, SchliessenVerstecktNurUndEinZweiterStartHoltDasFensterZurueck) {
    const std::string id = neueId();
    Prozess& p = starteSichtbar(id);
    const HWND f = fenster(p);
    ASSERT_TRUE(f);

    PostMessageW(f, WM_CLOSE, 0, 0);
    EXPECT_TRUE(warteBis([&] { return !IsWindowVisible(f); }, frist));
    EXPECT_FALSE(p.warteAufEnde(0ms)) << "the process has ended";

    Prozess& zweiter = starte(id);
    EXPECT_EQ(zweiter.warteAufEnde(frist), 0u);
    EXPECT_TRUE(warteBis([&] { return IsWindowVisible(f); }, frist));
    // The same window with the same page.
    EXPECT_EQ(fensterVon(p.pid(), klasse, L"Quendrel"), f);
    EXPECT_EQ(p.anzahl("laden"), 1u);
}

TEST_F(FensterWinTest, NachEinemAusfallKommtDieSeiteEinmalWieder) {
    struct Fall {
        const wchar_t* ausfall;
        int ansichten;  // views made in all
    };
    for (const Fall fall : {Fall{L"seite", 1}, Fall{L"ansicht", 2}}) {
        SCOPED_TRACE(schmal(fall.ausfall));
        Prozess& p = starteSichtbar(neueId(), std::wstring(L"--ausfall ") + fall.ausfall);
        // The page comes back, and with it a working bridge.
        EXPECT_TRUE(p.warteAufZeile("laden", 2));
        EXPECT_TRUE(warteBis(
            [&] {
                const auto z = p.zeilen();
                const auto zweitesLaden =
                    std::find(std::find(z.begin(), z.end(), "laden") + 1, z.end(), "laden");
                return zweitesLaden != z.end() &&
                       std::find(zweitesLaden, z.end(), antwortZeile()) != z.end();
            },
            frist));
        EXPECT_EQ(p.anzahl("ansicht " + std::to_string(fall.ansichten)), 1u);
        EXPECT_EQ(p.anzahl("laden"), 2u);
        EXPECT_TRUE(IsWindowVisible(fenster(p)));
        p.beende();
    }
}

// The mouse at a point of the screen, with the button changes in `art`, in one input: the
// position travels with the press, so the press cannot land where the pointer was before.
void maus(POINT punkt, DWORD art = 0) {
    const int breite = GetSystemMetrics(SM_CXSCREEN);
    const int hoehe = GetSystemMetrics(SM_CYSCREEN);
    INPUT eingabe{};
    eingabe.type = INPUT_MOUSE;
    eingabe.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | art;
    eingabe.mi.dx = static_cast<LONG>((punkt.x * 65535LL + breite / 2) / (breite - 1));
    eingabe.mi.dy = static_cast<LONG>((punkt.y * 65535LL + hoehe / 2) / (hoehe - 1));
    SendInput(1, &eingabe, sizeof eingabe);
}

TEST_F(FensterWinTest, ZiehbereichBewegtDasFensterUndNurEr) {
    Prozess& p = starteSichtbar(neueId());
    const HWND f = fenster(p);
    ASSERT_TRUE(f);
    const HWND ansicht = FindWindowExW(f, nullptr, stellvertreterKlasse, nullptr);
    ASSERT_TRUE(ansicht);
    const RECT anfang = rechteck(f);

    // Presses at a point of the page, waits until the page has seen the press (the shell has
    // then handled the drag request, which comes first), moves the mouse and lets go.
    const auto ziehe = [&](int x, int y, const std::string& ziel, bool bewegtSich) {
        const RECT vorher = rechteck(f);
        POINT punkt{x, y};
        ClientToScreen(ansicht, &punkt);
        const POINT dahin{punkt.x + 60, punkt.y + 40};
        const std::size_t gesehen = p.anzahl(ziel);
        maus(punkt);
        maus(punkt, MOUSEEVENTF_LEFTDOWN);
        EXPECT_TRUE(p.warteAufZeile(ziel, gesehen + 1)) << ziel;
        int schritt = 0;
        const auto gefolgt = [&] {
            return rechteck(f).left == vorher.left + 60 && rechteck(f).top == vorher.top + 40;
        };
        // Small steps, as a hand makes them, until the window has followed.
        if (bewegtSich) {
            EXPECT_TRUE(warteBis(
                [&] {
                    maus({dahin.x + (++schritt % 2), dahin.y});
                    maus(dahin);
                    return gefolgt();
                },
                frist));
        } else {
            maus(dahin);
        }
        maus(dahin, MOUSEEVENTF_LEFTUP);
    };
    // A press outside the region first: had it moved the window, the drag after it would end
    // 60 pixels further on.
    ziehe(200, 200, "maus seite", false);
    ziehe(200, 20, "maus kopf", true);
    EXPECT_EQ(rechteck(f).left, anfang.left + 60);
    EXPECT_EQ(rechteck(f).top, anfang.top + 40);
}

// Under Wine there is no WebView2 runtime: the program asks whether to open the download
// page, and when told no, ends with one error line and status 0 without making its window.
TEST_F(FensterWinTest, ProgrammOhneLaufzeitFragtUndEndetMitFehlerzeile) {
    if (!unterWine()) GTEST_SKIP() << "a real Windows may well have the runtime";
    // A home of its own, so the program finds no transcripts and leaves nothing behind.
    const auto heim = pfadText(ordner_.pfad());
    const Variable profil("USERPROFILE", heim);
    const Variable lokal("LOCALAPPDATA", heim);
    const Variable roaming("APPDATA", heim);
    Prozess programm(L"\"" + breit(pfadText(pfadAus(QUENDREL_PROGRAMM))) + L"\"", ordner_);

    HWND frage = nullptr;
    ASSERT_TRUE(warteBis(
        [&] { return (frage = fensterVon(programm.pid(), L"#32770", L"Quendrel")) != nullptr; },
        frist))
        << programm.fehlerausgabe();
    EXPECT_FALSE(fensterVon(programm.pid(), klasse, L"Quendrel")) << "window made before asking";
    PostMessageW(frage, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);

    EXPECT_EQ(programm.warteAufEnde(frist), 0u);
    const std::string fehler = programm.fehlerausgabe();
    EXPECT_EQ(fehler.rfind("Fehler: ", 0), 0u) << fehler;
    EXPECT_EQ(std::count(fehler.begin(), fehler.end(), '\n'), 1) << fehler;
    EXPECT_NE(fehler.find("WebView2"), std::string::npos) << fehler;
}

}  // namespace
}  // namespace quendrel::test

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--probe")
        return quendrel::test::probe(argc, argv);
    quendrel::test::nimmEigenenDesktop();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
