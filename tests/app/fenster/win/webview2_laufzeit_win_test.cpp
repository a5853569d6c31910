// Finding the WebView2 runtime through the registry and the disk, loading its library and
// calling its creating export, Microsoft's loader beside the program, the overrides through
// the environment and the policies, and the check before the window under Wine, where no
// runtime is installed. Registrations and policies live under a private test key, never under
// Edge Update's or the real policies.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/fenster/win/webview2_lader_win.hpp"
#include "app/fenster/win/webview2_laufzeit.hpp"
#include "base/pfad.hpp"
#include "base/utf16_win.hpp"
#include "tests/app/fenster/win/falsche_webview2_win.hpp"
#include "tests/app/fenster/win/falsches_ladeprogramm_win.hpp"
#include "tests/hilfen/temp_ordner.hpp"
#include "tests/hilfen/umgebung.hpp"

namespace quendrel {
namespace {

namespace fs = std::filesystem;

// The channel test puts this id into one registration in place of the one registrierung() leaves
// at its default. The id is part of the key path, so the two registrations then belong to
// different channels.
constexpr wchar_t canaryKennung[] = L"{65C35B14-6C1D-4122-AC46-7148CC9D6497}";
// Tests that search through testSuche() fix both variables, set or unset, because a value
// inherited from the developer's own environment would take precedence over what the test writes
// to the registry.
constexpr const char* ordnerVariable = "WEBVIEW2_BROWSER_EXECUTABLE_FOLDER";
constexpr const char* kanalVariable = "WEBVIEW2_RELEASE_CHANNEL_PREFERENCE";

// Wine's ntdll exports wine_get_version and the one of Windows does not. The library is mapped
// into every process, so asking for its handle is enough and nothing has to be loaded or freed.
bool unterWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// A key of our own below HKEY_CURRENT_USER, removed with the object.
class TestSchluessel {
public:
    // The random suffix keeps test processes running side by side out of each other's keys.
    // Nothing is created here: the first write creates the key together with its missing parents.
    TestSchluessel() {
        std::random_device zufall;
        pfad_ = L"Software\\Quendrel-Test-" + std::to_wstring(zufall());
    }
    // Deletes the key with everything below it. The result is ignored, since a case that wrote
    // nothing has no key to delete.
    ~TestSchluessel() { RegDeleteTreeW(HKEY_CURRENT_USER, pfad_.c_str()); }
    // A copy would delete the tree of the original when it goes.
    TestSchluessel(const TestSchluessel&) = delete;
    TestSchluessel& operator=(const TestSchluessel&) = delete;

    // The EdgeUpdate key of one registration.
    Registrierung registrierung(const std::wstring& name) const {
        // Only describes the place and writes nothing. A place whose case lists no values
        // therefore stays absent from the registry.
        return {HKEY_CURRENT_USER, pfad_ + L"\\" + name + L"\\EdgeUpdate", 0};
    }

    // The value lands under EdgeUpdate\<unter>\<kennung>, so a test that wants another kennung has
    // to change it in the registration before calling this.
    static void schreibe(const Registrierung& r, const wchar_t* unter, const wchar_t* name,
                         const std::string& wert) {
        schreibeText(r.wurzel, r.schluessel + L"\\" + unter + L"\\" + r.kennung, name, wert);
    }

    // The policy keys of one place ("maschine" or "nutzer").
    std::wstring richtlinien(const std::wstring& name) const {
        return pfad_ + L"\\" + name + L"\\Richtlinien";
    }

    // ASSERT_EQ leaves only the function it stands in, which must return void. After a failed
    // write the test is marked as failed but its caller runs on.
    static void schreibeText(HKEY wurzel, const std::wstring& schluessel, const std::wstring& name,
                             const std::string& wert) {
        const std::wstring text = breit(wert);
        // The size is in bytes and counts the terminating zero: "1" becomes two characters of two
        // bytes each, so 4.
        ASSERT_EQ(RegSetKeyValueW(wurzel, schluessel.c_str(), name.c_str(), REG_SZ, text.c_str(),
                                  static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    // Writes a real REG_DWORD, so that the search can be shown to read a policy given as a number
    // as well as one given as text.
    static void schreibeZahl(HKEY wurzel, const std::wstring& schluessel, const std::wstring& name,
                             DWORD wert) {
        ASSERT_EQ(RegSetKeyValueW(wurzel, schluessel.c_str(), name.c_str(), REG_DWORD, &wert,
                                  sizeof wert),
                  ERROR_SUCCESS);
    }

private:
    std::wstring pfad_;
};

// A version folder with the runtime's library in it: a copy of `vorlage`, or an empty file.
std::string legeVersionAn(const fs::path& ort, const std::string& version,
                          const fs::path& vorlage = {}) {
    const auto ordner = ort / pfadAus(version);
    // The path inside the version folder comes from the same function the tested code offers, so
    // the tests hold no second spelling of it that could drift apart.
    const auto bibliothek = pfadAus(laufzeitBibliothek(pfadText(ordner)));
    fs::create_directories(bibliothek.parent_path());
    if (vorlage.empty()) {
        // One zero byte is enough for the search, which finds the file, but LoadLibrary refuses
        // it. Tests use this to tell finding a runtime from loading one.
        std::ofstream(bibliothek).put('\0');
    } else {
        fs::copy_file(vorlage, bibliothek, fs::copy_options::overwrite_existing);
    }
    return pfadText(ordner);
}

// All three version folders stay on the disk for the whole table and only the registrations
// change. The first case thus shows that a folder nobody registered is not found.
TEST(LaufzeitSucheTest, FindetDieLaufzeitUeberIhreRegistrierungen) {
    test::TempOrdner temp;
    // The umlaut sends every path through the conversions between UTF-8 and UTF-16, where a detour
    // over the ANSI code page could damage it.
    const auto ort = temp / pfadAus("Jürgen") / "EdgeWebView" / "Application";
    const std::string v120 = legeVersionAn(ort, "120.0.2210.91");
    const std::string v121 = legeVersionAn(ort, "121.0.2277.83");
    legeVersionAn(ort, "93.0.961.52");

    struct Fall {
        const char* name;
        // The index in the outer list names the place, ort0 or ort1. An empty inner list is a
        // place that is searched but has no key.
        std::vector<std::vector<std::pair<const wchar_t*, std::string>>> werte;  // per place
        LaufzeitBefund befund;
        std::vector<std::string> nutzbar;
    };
    const std::string ortText = pfadText(ort);
    // The usable folders come newest first, whatever the order of the places: 120 in the first and
    // 121 in the second give {v121, v120}. Version 93 lies on the disk and is reported as too old,
    // while 122 is registered without a folder and counts as missing, as does the version 0.0.0.0.
    const Fall faelle[] = {
        {"nichts registriert", {{}, {}}, LaufzeitBefund::fehlt, {}},
        {"Ort und Version",
         {{{L"pv", "120.0.2210.91"}, {L"location", ortText}}, {}},
         LaufzeitBefund::bereit,
         {v120}},
        {"Ordner in Gebrauch", {{}, {{L"EBWebView", v121}}}, LaufzeitBefund::bereit, {v121}},
        {"beide Orte, der zweite neuer",
         {{{L"pv", "120.0.2210.91"}, {L"location", ortText}}, {{L"EBWebView", v121}}},
         LaufzeitBefund::bereit,
         {v121, v120}},
        {"zu alt",
         {{{L"pv", "93.0.961.52"}, {L"location", ortText}}, {}},
         LaufzeitBefund::zuAlt,
         {}},
        {"registriert, nicht auf der Platte",
         {{{L"pv", "122.0.2365.52"}, {L"location", ortText}}, {}},
         LaufzeitBefund::fehlt,
         {}},
        {"deinstalliert",
         {{{L"pv", "0.0.0.0"}, {L"location", ortText}}, {}},
         LaufzeitBefund::fehlt,
         {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // A new key for each case, removed at the end of the loop body, so no value of one case
        // reaches the next.
        TestSchluessel schluessel;
        std::vector<Registrierung> orte;
        for (std::size_t i = 0; i < f.werte.size(); ++i) {
            orte.push_back(schluessel.registrierung(L"ort" + std::to_wstring(i)));
            for (const auto& [name, wert] : f.werte[i]) {
                // EBWebView holds the whole version folder and belongs under ClientState. The
                // values pv and location go under Clients and give the folder only together, as
                // location\pv. The view is needed for the comparison, since == on two wchar_t
                // pointers would compare addresses.
                const wchar_t* unter =
                    std::wstring_view(name) == L"EBWebView" ? L"ClientState" : L"Clients";
                TestSchluessel::schreibe(orte.back(), unter, name, wert);
            }
        }
        const auto lage = findeLaufzeit(orte);
        EXPECT_EQ(lage.befund, f.befund);
        std::vector<std::string> nutzbar;
        for (const auto& o : lage.nutzbar) nutzbar.push_back(o.ordner);
        // Compares the order too, because the first entry is the one tried first when the
        // environment is created.
        EXPECT_EQ(nutzbar, f.nutzbar);
    }
}

TEST(LaufzeitSucheTest, UnterWineFehltSieUndDieAbgelehnteFrageEndetMitFehler) {
    if (!unterWine()) GTEST_SKIP() << "a real Windows may well have the runtime";
    // Without arguments the search looks in the real places of the machine, which is why the
    // result can be foretold only under Wine.
    const auto lage = findeLaufzeit();
    EXPECT_EQ(lage.befund, LaufzeitBefund::fehlt);
    std::vector<std::string> fragen;
    // The first callback notes the question and answers no. The second would open something and
    // fails the test if it is reached, since a refusal has to end the matter.
    const Nachfrage ablehnen{[&](const std::string& frage) {
                                 fragen.push_back(frage);
                                 return false;
                             },
                             [](std::string_view) {
                                 ADD_FAILURE() << "declined, yet opened";
                                 return false;
                             },
                             nullptr};
    EXPECT_EQ(pruefeLaufzeit(lage, ablehnen), "WebView2-Laufzeit fehlt; Installation abgelehnt");
    // One question only: a refusal must not lead to asking again.
    EXPECT_EQ(fragen.size(), 1u);
}

TEST(LaufzeitSucheTest, NutzerdatenLiegenUnterLocalAppData) {
    test::TempOrdner temp;
    const auto lokal = temp / pfadAus("Jürgen");
    // The folder named here is not created by the test, so the directory check at the end shows
    // that nutzerDatenOrdner() creates the whole chain, missing parents included.
    test::Variable variable("LOCALAPPDATA", pfadText(lokal));
    const auto erwartet = lokal / "Quendrel" / "WebView2";
    EXPECT_EQ(nutzerDatenOrdner(), breit(pfadText(erwartet)));
    EXPECT_TRUE(fs::is_directory(erwartet));
}

// Notes the result the runtime hands over.
class Umgebungsempfang final : public ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler {
public:
    std::vector<HRESULT> ergebnisse;

    // Answers for IUnknown and the handler's own interface. For any other id the out pointer is
    // set to null, as COM demands, and E_NOINTERFACE is returned.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** objekt) override {
        *objekt = iid == IID_IUnknown || iid == iid_ ? this : nullptr;
        return *objekt ? S_OK : E_NOINTERFACE;
    }
    // Lives on the test's stack.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    // The counts are fixed and never reach 0, so a Release destroys nothing. The object must
    // therefore outlive the calls the runtime makes to it.
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Invoke(HRESULT fehler, ICoreWebView2Environment* umgebung) override {
        // Notes S_OK if an environment came and the passed code if none did. The length of the
        // list tells how often the runtime answered, so comparing it with a list of one element
        // also rules out a second answer.
        ergebnisse.push_back(umgebung ? S_OK : fehler);
        return S_OK;
    }

private:
    static constexpr const IID& iid_ =
        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler::iid;
};

// The newest candidate cannot be loaded, so erzeugeUmgebung() has to move on to the next one, 120,
// and start that.
TEST(LaufzeitLadenTest, RuftDenErzeugerDerNeuestenLadbarenBibliothekAuf) {
    test::TempOrdner temp;
    const auto ort = temp / pfadAus("Jürgen") / "EdgeWebView";
    const fs::path vorlage = pfadAus(QUENDREL_FALSCHE_WEBVIEW2);
    const std::string gut = legeVersionAn(ort, "120.0.2210.91", vorlage);
    legeVersionAn(ort, "121.0.2277.83");  // newer, but its library is no library
    TestSchluessel schluessel;
    const auto registrierung = schluessel.registrierung(L"ort");
    // One registration yields two candidates here: pv and location together lead to the 121
    // folder, and EBWebView names the 120 folder directly.
    TestSchluessel::schreibe(registrierung, L"Clients", L"pv", "121.0.2277.83");
    TestSchluessel::schreibe(registrierung, L"Clients", L"location", pfadText(ort));
    TestSchluessel::schreibe(registrierung, L"ClientState", L"EBWebView", gut);
    const auto lage = findeLaufzeit(std::vector{registrierung});
    // The search judges by the disk and keeps the unloadable 121. Without both entries the step
    // from one to the next would go untested.
    ASSERT_EQ(lage.nutzbar.size(), 2u);

    Umgebungsempfang empfang;
    const std::wstring daten = breit(pfadText(temp / pfadAus("Jürgen") / "Daten"));
    EXPECT_EQ(erzeugeUmgebung(lage, daten, &empfang).ergebnis, S_OK);
    EXPECT_EQ(empfang.ergebnisse, std::vector{test::falscheAntwort});

    // Finds a module only if it is already loaded, so this also shows that the library stays
    // loaded after erzeugeUmgebung() has returned.
    const HMODULE modul = GetModuleHandleW(breit(laufzeitBibliothek(gut)).c_str());
    ASSERT_TRUE(modul);
    // The step through void (*)() avoids the warning GCC gives for a direct cast between unlike
    // function types.
    const auto notizen = reinterpret_cast<test::FalscherAufrufZeiger>(
        reinterpret_cast<void (*)()>(GetProcAddress(modul, test::falscherAufrufName)));
    ASSERT_TRUE(notizen);
    const test::FalscherAufruf& aufruf = *notizen();
    EXPECT_EQ(aufruf.anzahl, 1);
    EXPECT_TRUE(aufruf.laufendeNutzen);
    EXPECT_EQ(aufruf.art, 0);  // the installed runtime
    EXPECT_EQ(std::wstring(aufruf.datenOrdner), daten);
    EXPECT_FALSE(aufruf.mitOptionen);
    EXPECT_TRUE(aufruf.mitHandler);
}

TEST(LaufzeitLadenTest, OhneLadbareBibliothekStartetNichts) {
    test::TempOrdner temp;
    const std::string kaputt = legeVersionAn(temp.pfad(), "121.0.2277.83");
    LaufzeitLage lage;
    Umgebungsempfang empfang;
    // The default state has no candidates, and the error comes back as the return value without a
    // call to the handler.
    EXPECT_EQ(erzeugeUmgebung(lage, L"", &empfang).ergebnis,
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    lage.befund = LaufzeitBefund::bereit;
    // Filled in by hand, past the search, so that the only candidate is one whose library cannot
    // be loaded.
    lage.nutzbar = {{LaufzeitVersion{{121, 0, 2277, 83}}, kaputt}};
    const UmgebungsAnfang anfang = erzeugeUmgebung(lage, L"", &empfang);
    EXPECT_TRUE(FAILED(anfang.ergebnis));
    EXPECT_NE(anfang.grund.find("lässt sich nicht laden"), std::string::npos) << anfang.grund;
    // The same handler served both calls, so this covers both failures: an error before the start
    // is told by the return value alone.
    EXPECT_TRUE(empfang.ergebnisse.empty());
}

// A search below the test key: its "maschine" and "nutzer" places for the registrations and the
// policies, the program in `programm`.
LaufzeitSuche testSuche(const TestSchluessel& schluessel, const fs::path& programm) {
    LaufzeitSuche suche;
    // The folder serves two purposes: a relative path in a policy is resolved against it, and
    // Microsoft's loader is looked for in it.
    suche.programmOrdner = breit(pfadText(programm));
    // The order is the precedence, and the policies below follow it as well: the machine's place
    // comes before the user's.
    suche.edgeUpdate = {schluessel.registrierung(L"maschine"), schluessel.registrierung(L"nutzer")};
    suche.richtlinien = {{HKEY_CURRENT_USER, schluessel.richtlinien(L"maschine")},
                         {HKEY_CURRENT_USER, schluessel.richtlinien(L"nutzer")}};
    // Tried in this order within one place, from the most specific name to the star that fits any
    // program.
    suche.namen = {L"de.quendrel.Quendrel", L"quendrel.exe", L"*"};
    return suche;
}

// A folder of its own with the stand-in runtime, whose version record says 120.0.2210.91.
std::string legeFesteLaufzeitAn(const fs::path& ordner) {
    const auto bibliothek = pfadAus(laufzeitBibliothek(pfadText(ordner)));
    fs::create_directories(bibliothek.parent_path());
    fs::copy_file(pfadAus(QUENDREL_FALSCHE_WEBVIEW2), bibliothek);
    return pfadText(ordner);
}

// Zeiger must be the exact function pointer type of the export, as nothing checks it. Yields null
// if the library is not loaded or lacks the name. Takes no reference on the library, so the
// pointer is good only while something else keeps it loaded.
template <typename Zeiger>
Zeiger exportVon(const std::string& bibliothek, const char* name) {
    const HMODULE modul = GetModuleHandleW(breit(bibliothek).c_str());
    return modul
               ? reinterpret_cast<Zeiger>(reinterpret_cast<void (*)()>(GetProcAddress(modul, name)))
               : nullptr;
}

TEST(LaufzeitVorgabenTest, OrdnerAusUmgebungOderRichtlinieInDokumentierterReihenfolge) {
    test::TempOrdner temp;
    const auto programm = temp / "programm";
    const std::string fest = legeFesteLaufzeitAn(temp / pfadAus("Jürgen") / "fest");
    const std::string daneben = legeFesteLaufzeitAn(programm / "laufzeit");
    // An existing folder without a runtime. Given as the losing value, it betrays a wrong
    // precedence, because the search would then report it and end in fehlt.
    const std::string leer = pfadText(temp / "leer");
    fs::create_directories(pfadAus(leer));
    struct Wert {
        const wchar_t* ort;  // "maschine" or "nutzer"
        const wchar_t* name;
        std::string ordner;
    };
    struct Fall {
        const char* name;
        // Tells an unset variable, nullopt, from one set to empty text. The difference matters:
        // unset lets the policy apply, and empty cancels it.
        std::optional<std::string> umgebung;
        std::vector<Wert> werte;
        std::string vorgabe;
        LaufzeitBefund befund;
    };
    // The place outranks the name: the machine's star wins over the user's quendrel.exe. Within
    // one place the application id comes before the program name and the star. In the last case
    // vorgabe still names the folder although no runtime was found in it, so the given folder is
    // known even on failure.
    const Fall faelle[] = {
        {"Umgebung", fest, {}, fest, LaufzeitBefund::bereit},
        {"Umgebung vor Richtlinie",
         fest,
         {{L"maschine", L"*", leer}},
         fest,
         LaufzeitBefund::bereit},
        {"leere Umgebung hebt die Richtlinie auf",
         "",
         {{L"maschine", L"*", leer}},
         "",
         LaufzeitBefund::fehlt},
        {"Maschine vor Nutzer",
         std::nullopt,
         {{L"maschine", L"*", fest}, {L"nutzer", L"quendrel.exe", leer}},
         fest,
         LaufzeitBefund::bereit},
        {"Nutzer, neben dem Programm",
         std::nullopt,
         {{L"nutzer", L"quendrel.exe", "laufzeit"}},
         daneben,
         LaufzeitBefund::bereit},
        {"Anwendungskennung vor Programmname vor Stern",
         std::nullopt,
         {{L"maschine", L"*", leer},
          {L"maschine", L"quendrel.exe", leer},
          {L"maschine", L"de.quendrel.Quendrel", fest}},
         fest,
         LaufzeitBefund::bereit},
        {"ein anderes Programm",
         std::nullopt,
         {{L"maschine", L"anderes.exe", fest}},
         "",
         LaufzeitBefund::fehlt},
        {"Ordner ohne Laufzeit", leer, {}, leer, LaufzeitBefund::fehlt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        TestSchluessel schluessel;
        const test::Variable ordner(ordnerVariable, f.umgebung);
        const test::Variable kanal(kanalVariable, std::nullopt);
        for (const auto& w : f.werte) {
            // The policy is a subkey, and the program it applies to is the name of a value in it.
            TestSchluessel::schreibeText(
                HKEY_CURRENT_USER, schluessel.richtlinien(w.ort) + L"\\BrowserExecutableFolder",
                w.name, w.ordner);
        }
        const auto lage = findeLaufzeit(testSuche(schluessel, programm));
        EXPECT_EQ(lage.vorgabe, f.vorgabe);
        EXPECT_EQ(lage.befund, f.befund);
        if (f.befund == LaufzeitBefund::bereit) {
            // The given folder is the only candidate, with the version taken from the library's
            // record.
            EXPECT_EQ(lage.nutzbar,
                      (std::vector<LaufzeitOrt>{{{{120, 0, 2210, 91}}, f.vorgabe, true}}));
        }
    }
}

// The canary build is the newer one, 121 against 120, and yet comes second without a preference:
// the channel counts before the version. The preference only turns the order round, and both
// runtimes stay usable.
TEST(LaufzeitVorgabenTest, DieKanalvorgabeSuchtDieVorschauKanaeleZuerst) {
    test::TempOrdner temp;
    const std::string stabil = legeVersionAn(temp / "stabil", "120.0.2210.91");
    const std::string canary = legeVersionAn(temp / "canary", "121.0.2277.4");
    struct Fall {
        const char* name;
        std::optional<std::string> umgebung;
        std::optional<std::string> text;  // the policy value, as text
        // At most one of text and zahl is set in a case, since both would go to the same registry
        // value.
        std::optional<DWORD> zahl;        // or as a number
        bool umgekehrt;
    };
    // In the last case the variable says 0 and the policy 1, and the order stays stable first, so
    // the variable wins even when it asks for the default.
    const Fall faelle[] = {
        {"keine Vorgabe", std::nullopt, std::nullopt, std::nullopt, false},
        {"Richtlinie als Text", std::nullopt, "1", std::nullopt, true},
        {"Richtlinie als Zahl", std::nullopt, std::nullopt, 1, true},
        {"Umgebung", "1", std::nullopt, std::nullopt, true},
        {"Umgebung vor Richtlinie", "0", "1", std::nullopt, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        TestSchluessel schluessel;
        const test::Variable ordner(ordnerVariable, std::nullopt);
        const test::Variable kanal(kanalVariable, f.umgebung);
        const auto maschine = schluessel.registrierung(L"maschine");
        TestSchluessel::schreibe(maschine, L"ClientState", L"EBWebView", stabil);
        auto nutzer = schluessel.registrierung(L"nutzer");
        // Has to come before the write, which builds the key path from kennung.
        nutzer.kennung = canaryKennung;
        TestSchluessel::schreibe(nutzer, L"ClientState", L"EBWebView", canary);
        const std::wstring richtlinie =
            schluessel.richtlinien(L"nutzer") + L"\\ReleaseChannelPreference";
        if (f.text) TestSchluessel::schreibeText(HKEY_CURRENT_USER, richtlinie, L"*", *f.text);
        if (f.zahl) TestSchluessel::schreibeZahl(HKEY_CURRENT_USER, richtlinie, L"*", *f.zahl);

        const auto lage = findeLaufzeit(testSuche(schluessel, temp / "programm"));
        std::vector<std::string> nutzbar;
        for (const auto& o : lage.nutzbar) nutzbar.push_back(o.ordner);
        EXPECT_EQ(nutzbar,
                  (f.umgekehrt ? std::vector{canary, stabil} : std::vector{stabil, canary}));
    }
}

TEST(LaufzeitLadenTest, MicrosoftsLadeprogrammNebenDemProgrammKommtZuerst) {
    test::TempOrdner temp;
    const auto programm = temp / pfadAus("Jürgen") / "programm";
    fs::create_directories(programm);
    const std::string lader = pfadText(programm / "WebView2Loader.dll");
    fs::copy_file(pfadAus(QUENDREL_FALSCHES_LADEPROGRAMM), pfadAus(lader));
    // Held loaded, so the answers set here last while the search loads and frees it.
    const HMODULE gehalten = LoadLibraryW(breit(lader).c_str());
    ASSERT_TRUE(gehalten);
    // Both pointers lead into the held copy of the loader. Its call count therefore runs on
    // through the blocks below: 1 after the second, 2 after the third.
    const auto antworte =
        exportVon<test::FalscheLaderAntwortSetzer>(lader, test::falscheLaderAntwortName);
    const auto notizen =
        exportVon<test::FalscherLaderAufrufZeiger>(lader, test::falscherLaderAufrufName);
    ASSERT_TRUE(antworte && notizen);
    TestSchluessel schluessel;
    const test::Variable kanal(kanalVariable, std::nullopt);
    const std::wstring daten = breit(pfadText(temp / "Daten"));

    {
        SCOPED_TRACE("das Ladeprogramm findet keine Laufzeit");
        const test::Variable ordner(ordnerVariable, std::nullopt);
        // No version although the call succeeds: this is how the loader reports that it found no
        // runtime. The search must then not name the loader as the way to start.
        antworte({nullptr, S_OK});
        const auto lage = findeLaufzeit(testSuche(schluessel, programm));
        EXPECT_EQ(lage.befund, LaufzeitBefund::fehlt);
        EXPECT_EQ(lage.ladeprogramm, "");
    }
    {
        SCOPED_TRACE("das Ladeprogramm startet sie");
        const test::Variable ordner(ordnerVariable, std::nullopt);
        // The text behind the number names the channel and must not keep the version from being
        // read.
        antworte({L"121.0.2277.4 beta", S_OK});
        const auto lage = findeLaufzeit(testSuche(schluessel, programm));
        EXPECT_EQ(lage.befund, LaufzeitBefund::bereit);
        EXPECT_EQ(lage.ladeprogramm, lader);
        Umgebungsempfang empfang;
        EXPECT_EQ(erzeugeUmgebung(lage, daten, &empfang).ergebnis, S_OK);
        EXPECT_EQ(empfang.ergebnisse, std::vector{test::falscheAntwort});
        const test::FalscherLaderAufruf& aufruf = *notizen();
        EXPECT_EQ(aufruf.anzahl, 1);
        EXPECT_FALSE(aufruf.mitBrowserOrdner) << "the loader applies the overrides itself";
        EXPECT_EQ(std::wstring(aufruf.datenOrdner), daten);
        EXPECT_FALSE(aufruf.mitOptionen);
        EXPECT_TRUE(aufruf.mitHandler);
    }
    {
        SCOPED_TRACE("scheitert es, startet der eigene Lader den vorgegebenen Ordner");
        const std::string fest = legeFesteLaufzeitAn(temp / "fest");
        const test::Variable ordner(ordnerVariable, fest);
        // The loader reports a version, so the search picks it, but creating the environment
        // fails. Only then does erzeugeUmgebung() turn to the folder given by the variable, and
        // the handler still gets a single answer.
        antworte({L"120.0.2210.91", E_FAIL});
        const auto lage = findeLaufzeit(testSuche(schluessel, programm));
        ASSERT_EQ(lage.befund, LaufzeitBefund::bereit);
        Umgebungsempfang empfang;
        EXPECT_EQ(erzeugeUmgebung(lage, daten, &empfang).ergebnis, S_OK);
        EXPECT_EQ(empfang.ergebnisse, std::vector{test::falscheAntwort});
        // The second call shows that the loader was tried first here too, before the runtime's own
        // library was started.
        EXPECT_EQ(notizen()->anzahl, 2);
        const auto laufzeit = exportVon<test::FalscherAufrufZeiger>(laufzeitBibliothek(fest),
                                                                    test::falscherAufrufName);
        ASSERT_TRUE(laufzeit);
        EXPECT_EQ(laufzeit()->anzahl, 1);
        EXPECT_EQ(laufzeit()->art, 1);  // a runtime in a folder of its own
    }
    // Comes last, because antworte and notizen point into this library and must not be used once
    // it is unloaded.
    FreeLibrary(gehalten);
}

// A runtime whose library lacks the export we start it with: the failure names the export.
TEST(LaufzeitLadenTest, DerFehlendeErzeugerWirdBeimNamenGenannt) {
    test::TempOrdner temp;
    const std::string ordner =
        legeVersionAn(temp.pfad(), "130.0.1.2", pfadAus(QUENDREL_FALSCHES_LADEPROGRAMM));
    LaufzeitLage lage;
    lage.befund = LaufzeitBefund::bereit;
    lage.nutzbar = {{LaufzeitVersion{{130, 0, 1, 2}}, ordner}};
    Umgebungsempfang empfang;
    const UmgebungsAnfang anfang = erzeugeUmgebung(lage, L"", &empfang);
    EXPECT_EQ(anfang.ergebnis, HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(anfang.grund, fehlendeFunktion(lage.nutzbar[0]));
    EXPECT_TRUE(empfang.ergebnisse.empty());
}

}  // namespace
}  // namespace quendrel
