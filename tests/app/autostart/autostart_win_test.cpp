// The Run key value: the exact form that switching on writes, and which values count as on.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autostart/autostart.hpp"
#include "tests/app/temp_heim.hpp"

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

// Any string counts, whatever it names; a value of another type is off until switching on
// replaces it, and switching off removes it whatever its type.
TEST_F(AutostartRun, OnlyStringValuesCountAsOn) {
    const struct {
        const char* name;
        Wert wert;
        bool an;
    } faelle[] = {
        {"DWORD", zahl(REG_DWORD, 1, 4), false},
        {"QWORD", zahl(REG_QWORD, 1, 8), false},
        {"binär", text(REG_BINARY, L"\"C:\\q.exe\" --hintergrund"), false},
        {"mehrere Texte", text(REG_MULTI_SZ, std::wstring(L"C:\\q.exe\0", 9)), false},
        {"leerer Text", text(REG_SZ, L""), true},
        {"alter Ort", text(REG_SZ, L"\"C:\\alter Ort\\quendrel.exe\" --hintergrund"), true},
        {"erweiterbar", text(REG_EXPAND_SZ, L"%LOCALAPPDATA%\\Quendrel\\quendrel.exe"), true},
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

}  // namespace
}  // namespace quendrel
