// The Run key value: the exact form that switching on writes, which values count as on, and
// how each start makes a stale value name the running program. Against the registry itself
// (under Wine, the prefix's).
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autostart/autostart.hpp"
#include "base/heim.hpp"
#include "base/utf16_win.hpp"
#include "tests/app/temp_heim.hpp"
#include "tests/hilfen/umgebung.hpp"

namespace quendrel {
namespace {

constexpr wchar_t runSchluessel[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

struct Wert {
    DWORD typ = REG_NONE;
    std::vector<BYTE> daten;
};

// The stored bytes as they are, without the adjustments RegGetValueW makes to strings.
std::optional<Wert> liesWert() {
    HKEY schluessel = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, runSchluessel, 0, KEY_QUERY_VALUE, &schluessel) !=
        ERROR_SUCCESS)
        return std::nullopt;
    Wert wert;
    DWORD groesse = 0;
    LSTATUS fehler =
        RegQueryValueExW(schluessel, L"Quendrel", nullptr, &wert.typ, nullptr, &groesse);
    if (fehler == ERROR_SUCCESS) {
        wert.daten.resize(groesse);
        fehler = RegQueryValueExW(schluessel, L"Quendrel", nullptr, &wert.typ, wert.daten.data(),
                                  &groesse);
        wert.daten.resize(groesse);
    }
    RegCloseKey(schluessel);
    if (fehler != ERROR_SUCCESS) return std::nullopt;
    return wert;
}

void setzeWert(const Wert& wert) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, runSchluessel, L"Quendrel", wert.typ,
                              wert.daten.data(), static_cast<DWORD>(wert.daten.size())),
              ERROR_SUCCESS);
}

// A string value's bytes, with the terminating zero that Windows stores.
std::vector<BYTE> alsDaten(const std::wstring& text) {
    const auto* anfang = reinterpret_cast<const BYTE*>(text.c_str());
    return {anfang, anfang + (text.size() + 1) * sizeof(wchar_t)};
}

Wert text(DWORD typ, const std::wstring& inhalt) {
    return {typ, alsDaten(inhalt)};
}

Wert zahl(DWORD typ, unsigned long long inhalt, std::size_t breite) {
    const auto* anfang = reinterpret_cast<const BYTE*>(&inhalt);
    return {typ, {anfang, anfang + breite}};
}

std::wstring programmPfad() {
    std::wstring pfad(32768, L'\0');
    pfad.resize(GetModuleFileNameW(nullptr, pfad.data(), static_cast<DWORD>(pfad.size())));
    return pfad;
}

class AutostartRun : public TempHeim {
protected:
    void erwarteUnserenWert() {
        const auto wert = liesWert();
        ASSERT_TRUE(wert);
        EXPECT_EQ(wert->typ, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(wert->daten, alsDaten(L"\"" + programmPfad() + L"\" --hintergrund"));
    }
};

TEST_F(AutostartRun, OnWritesTheQuotedProgramPathWithTheHiddenSwitch) {
    ASSERT_FALSE(SetzeAutostart(true));
    erwarteUnserenWert();
    EXPECT_FALSE(SetzeAutostart(false));
    EXPECT_FALSE(liesWert());
    const auto fehler = SetzeAutostart(false);
    ASSERT_TRUE(fehler);
    EXPECT_TRUE(fehler->starts_with("Kein Autostart-Eintrag: ")) << *fehler;
}

std::wstring ordnerVon(const std::wstring& pfad) {
    return pfad.substr(0, pfad.find_last_of(L'\\'));
}

// A string that names an existing program counts, whichever program it is; a value that names
// none, or of another type, is off until switching on replaces it, and switching off removes
// it whatever its type.
TEST_F(AutostartRun, OnlyStringValuesNamingAProgramCountAsOn) {
    const test::Variable ort("QUENDREL_TESTORT", schmal(ordnerVon(programmPfad())));
    const std::wstring datei = programmPfad().substr(ordnerVon(programmPfad()).size() + 1);
    // A copy in the test's home: another program that exists.
    const std::wstring anderes = breit(pfadText(heimOrdner())) + L"\\anderes programm.exe";
    CopyFileW(programmPfad().c_str(), anderes.c_str(), FALSE);
    const struct {
        const char* name;
        Wert wert;
        bool an;
    } faelle[] = {
        {"DWORD", zahl(REG_DWORD, 1, 4), false},
        {"QWORD", zahl(REG_QWORD, 1, 8), false},
        {"binär", text(REG_BINARY, L"\"" + programmPfad() + L"\" --hintergrund"), false},
        {"mehrere Texte", text(REG_MULTI_SZ, programmPfad() + std::wstring(L"\0", 1)), false},
        {"leerer Text", text(REG_SZ, L""), false},
        {"alter Ort", text(REG_SZ, L"\"C:\\alter Ort\\quendrel.exe\" --hintergrund"), false},
        {"ein Ordner", text(REG_SZ, L"\"" + ordnerVon(programmPfad()) + L"\""), false},
        {"ein anderes Programm", text(REG_SZ, L"\"" + anderes + L"\" --hintergrund"), true},
        {"ohne Anführungszeichen", text(REG_SZ, programmPfad() + L" --hintergrund"), true},
        {"erweiterbar", text(REG_EXPAND_SZ, L"\"%QUENDREL_TESTORT%\\" + datei + L"\""), true},
        {"erweiterbar, nirgends", text(REG_EXPAND_SZ, L"%QUENDREL_NIRGENDS%\\quendrel.exe"), false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        setzeWert(f.wert);
        EXPECT_EQ(AutostartAktiv(), f.an);
        EXPECT_FALSE(SetzeAutostart(false));
        EXPECT_FALSE(liesWert());

        setzeWert(f.wert);
        EXPECT_FALSE(SetzeAutostart(true));
        EXPECT_TRUE(AutostartAktiv());
        erwarteUnserenWert();
        EXPECT_FALSE(SetzeAutostart(false));
    }
}

// Each start: a value that names another program, or one that no longer exists, is made to
// name the running one; ours (in any case) and a value that starts nothing stay as they are,
// and without a value nothing is written.
TEST_F(AutostartRun, EachStartMakesAStaleValueNameTheRunningProgram) {
    // A copy in the test's home: another program that exists.
    const std::wstring anderes = breit(pfadText(heimOrdner())) + L"\\anderes programm.exe";
    CopyFileW(programmPfad().c_str(), anderes.c_str(), FALSE);
    std::wstring gross = programmPfad();
    CharUpperBuffW(gross.data(), static_cast<DWORD>(gross.size()));
    const struct {
        const char* name;
        std::optional<Wert> wert;
        bool erneuert;
    } faelle[] = {
        {"verschobener Zip-Ordner",
         text(REG_SZ, L"\"C:\\Alter Ort\\quendrel\\quendrel.exe\" --hintergrund"), true},
        {"anderswo installiert", text(REG_SZ, L"\"" + anderes + L"\" --hintergrund"), true},
        {"ohne den Schalter", text(REG_SZ, L"\"" + programmPfad() + L"\""), true},
        {"unser Wert", text(REG_SZ, L"\"" + programmPfad() + L"\" --hintergrund"), false},
        {"unser Wert, anders geschrieben", text(REG_SZ, L"\"" + gross + L"\" --hintergrund"),
         false},
        {"eine Zahl", zahl(REG_DWORD, 1, 4), false},
        {"kein Wert", std::nullopt, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        SetzeAutostart(false);
        if (f.wert) setzeWert(*f.wert);
        AutostartAuffrischen();
        if (f.erneuert) {
            erwarteUnserenWert();
            EXPECT_TRUE(AutostartAktiv());
        } else if (f.wert) {
            const auto wert = liesWert();
            ASSERT_TRUE(wert);
            EXPECT_EQ(wert->typ, f.wert->typ);
            EXPECT_EQ(wert->daten, f.wert->daten);
        } else {
            EXPECT_FALSE(liesWert());
        }
    }
    SetzeAutostart(false);
}

// A later start (the marker is there) refreshes the value; the first one writes ours anyway.
TEST_F(AutostartRun, ALaterStartRefreshesTheValue) {
    const auto marke = heimOrdner() / ".quendrel" / "app.json";
    std::filesystem::create_directories(marke.parent_path());
    std::ofstream(marke) << "{}";
    setzeWert(text(REG_SZ, L"\"C:\\Alter Ort\\quendrel.exe\" --hintergrund"));
    EXPECT_FALSE(AutostartAktiv());
    ersterStart();
    erwarteUnserenWert();
    EXPECT_TRUE(AutostartAktiv());
    SetzeAutostart(false);
}

}  // namespace
}  // namespace quendrel
