// Finding the WebView2 runtime through the registry and the disk, loading its library and
// calling its creating export, and the check before the window under Wine, where no runtime
// is installed. The registrations live under a private test key, never under Edge Update's.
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
#include "tests/hilfen/temp_ordner.hpp"
#include "tests/hilfen/umgebung.hpp"

namespace quendrel {
namespace {

namespace fs = std::filesystem;

constexpr wchar_t clientId[] = L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

bool unterWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// A key of our own below HKEY_CURRENT_USER, removed with the object.
class TestSchluessel {
public:
    TestSchluessel() {
        std::random_device zufall;
        pfad_ = L"Software\\Quendrel-Test-" + std::to_wstring(zufall());
    }
    ~TestSchluessel() { RegDeleteTreeW(HKEY_CURRENT_USER, pfad_.c_str()); }
    TestSchluessel(const TestSchluessel&) = delete;
    TestSchluessel& operator=(const TestSchluessel&) = delete;

    // The EdgeUpdate key of one registration.
    Registrierung registrierung(const std::wstring& name) const {
        return {HKEY_CURRENT_USER, pfad_ + L"\\" + name + L"\\EdgeUpdate", 0};
    }

    static void schreibe(const Registrierung& r, const wchar_t* unter, const wchar_t* name,
                         const std::string& wert) {
        const std::wstring schluessel = r.schluessel + L"\\" + unter + L"\\" + clientId;
        const std::wstring text = breit(wert);
        ASSERT_EQ(RegSetKeyValueW(r.wurzel, schluessel.c_str(), name, REG_SZ, text.c_str(),
                                  static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

private:
    std::wstring pfad_;
};

// A version folder with the runtime's library in it: a copy of `vorlage`, or an empty file.
std::string legeVersionAn(const fs::path& ort, const std::string& version,
                          const fs::path& vorlage = {}) {
    const auto ordner = ort / pfadAus(version);
    const auto bibliothek = pfadAus(laufzeitBibliothek(pfadText(ordner)));
    fs::create_directories(bibliothek.parent_path());
    if (vorlage.empty()) {
        std::ofstream(bibliothek).put('\0');
    } else {
        fs::copy_file(vorlage, bibliothek, fs::copy_options::overwrite_existing);
    }
    return pfadText(ordner);
}

TEST(LaufzeitSucheTest, FindetDieLaufzeitUeberIhreRegistrierungen) {
    test::TempOrdner temp;
    const auto ort = temp / pfadAus("Jürgen") / "EdgeWebView" / "Application";
    const std::string v120 = legeVersionAn(ort, "120.0.2210.91");
    const std::string v121 = legeVersionAn(ort, "121.0.2277.83");
    legeVersionAn(ort, "93.0.961.52");

    struct Fall {
        const char* name;
        std::vector<std::vector<std::pair<const wchar_t*, std::string>>> werte;  // per place
        LaufzeitBefund befund;
        std::vector<std::string> nutzbar;
    };
    const std::string ortText = pfadText(ort);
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
        TestSchluessel schluessel;
        std::vector<Registrierung> orte;
        for (std::size_t i = 0; i < f.werte.size(); ++i) {
            orte.push_back(schluessel.registrierung(L"ort" + std::to_wstring(i)));
            for (const auto& [name, wert] : f.werte[i]) {
                const wchar_t* unter =
                    std::wstring_view(name) == L"EBWebView" ? L"ClientState" : L"Clients";
                TestSchluessel::schreibe(orte.back(), unter, name, wert);
            }
        }
        const auto lage = findeLaufzeit(orte);
        EXPECT_EQ(lage.befund, f.befund);
        std::vector<std::string> nutzbar;
        for (const auto& o : lage.nutzbar) nutzbar.push_back(o.ordner);
        EXPECT_EQ(nutzbar, f.nutzbar);
    }
}

TEST(LaufzeitSucheTest, UnterWineFehltSieUndDieAbgelehnteFrageEndetMitFehler) {
    if (!unterWine()) GTEST_SKIP() << "a real Windows may well have the runtime";
    const auto lage = findeLaufzeit();
    EXPECT_EQ(lage.befund, LaufzeitBefund::fehlt);
    std::vector<std::string> fragen;
    const Nachfrage ablehnen{[&](const std::string& frage) {
                                 fragen.push_back(frage);
                                 return false;
                             },
                             [](std::string_view) {
                                 ADD_FAILURE() << "declined, yet opened";
                                 return false;
                             }};
    EXPECT_EQ(pruefeLaufzeit(lage, ablehnen), "WebView2-Laufzeit fehlt; Installation abgelehnt");
    EXPECT_EQ(fragen.size(), 1u);
}

TEST(LaufzeitSucheTest, NutzerdatenLiegenUnterLocalAppData) {
    test::TempOrdner temp;
    const auto lokal = temp / pfadAus("Jürgen");
    test::Variable variable("LOCALAPPDATA", pfadText(lokal));
    const auto erwartet = lokal / "Quendrel" / "WebView2";
    EXPECT_EQ(nutzerDatenOrdner(), breit(pfadText(erwartet)));
    EXPECT_TRUE(fs::is_directory(erwartet));
}

// Notes the result the runtime hands over.
class Umgebungsempfang final : public ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler {
public:
    std::vector<HRESULT> ergebnisse;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** objekt) override {
        *objekt = iid == IID_IUnknown || iid == iid_ ? this : nullptr;
        return *objekt ? S_OK : E_NOINTERFACE;
    }
    // Lives on the test's stack.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Invoke(HRESULT fehler, ICoreWebView2Environment* umgebung) override {
        ergebnisse.push_back(umgebung ? S_OK : fehler);
        return S_OK;
    }

private:
    static constexpr const IID& iid_ =
        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler::iid;
};

TEST(LaufzeitLadenTest, RuftDenErzeugerDerNeuestenLadbarenBibliothekAuf) {
    test::TempOrdner temp;
    const auto ort = temp / pfadAus("Jürgen") / "EdgeWebView";
    const fs::path vorlage = pfadAus(QUENDREL_FALSCHE_WEBVIEW2);
    const std::string gut = legeVersionAn(ort, "120.0.2210.91", vorlage);
    legeVersionAn(ort, "121.0.2277.83");  // newer, but its library is no library
    TestSchluessel schluessel;
    const auto registrierung = schluessel.registrierung(L"ort");
    TestSchluessel::schreibe(registrierung, L"Clients", L"pv", "121.0.2277.83");
    TestSchluessel::schreibe(registrierung, L"Clients", L"location", pfadText(ort));
    TestSchluessel::schreibe(registrierung, L"ClientState", L"EBWebView", gut);
    const auto lage = findeLaufzeit(std::vector{registrierung});
    ASSERT_EQ(lage.nutzbar.size(), 2u);

    Umgebungsempfang empfang;
    const std::wstring daten = breit(pfadText(temp / pfadAus("Jürgen") / "Daten"));
    EXPECT_EQ(erzeugeUmgebung(lage, daten, &empfang), S_OK);
    EXPECT_EQ(empfang.ergebnisse, std::vector{test::falscheAntwort});

    const HMODULE modul = GetModuleHandleW(breit(laufzeitBibliothek(gut)).c_str());
    ASSERT_TRUE(modul);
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
    EXPECT_EQ(erzeugeUmgebung(lage, L"", &empfang), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    lage.befund = LaufzeitBefund::bereit;
    lage.nutzbar = {{LaufzeitVersion{{121, 0, 2277, 83}}, kaputt}};
    EXPECT_TRUE(FAILED(erzeugeUmgebung(lage, L"", &empfang)));
    EXPECT_TRUE(empfang.ergebnisse.empty());
}

}  // namespace
}  // namespace quendrel
