// Transcripts below project folders deeper than MAX_PATH: the walk finds them, the ledger
// reads them, the watcher reports them. The test makes and writes them in the extended form
// itself, as neither the C runtime nor std::filesystem reaches that deep on Windows. Wine lets
// every path pass MAX_PATH, so one folder's name ends in a dot as well: a path in the usual
// form loses that dot on its way to the disk, under Wine as on Windows, and only the extended
// form reaches the folder. Either way the fixture is found only through the extended form.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ledger/ordner.hpp"
#include "ledger/verbrauch.hpp"
#include "ledger/waechter.hpp"
#include "tests/ledger/transkript.hpp"
#include "tests/warten.hpp"

namespace quendrel {
namespace {

using namespace quendrel::test;

std::wstring lang(const fs::path& p) {
    return L"\\\\?\\" + p.native();
}

void legeAn(const fs::path& ordner) {
    std::vector<fs::path> kette;
    for (fs::path p = ordner; !fs::exists(p); p = p.parent_path()) kette.push_back(p);
    for (auto p = kette.rbegin(); p != kette.rend(); ++p)
        ASSERT_TRUE(CreateDirectoryW(lang(*p).c_str(), nullptr)) << GetLastError();
}

void haengeLangAn(const fs::path& datei, const std::string& text, Zeitpunkt zeit) {
    const HANDLE h = CreateFileW(lang(datei).c_str(), FILE_APPEND_DATA | FILE_WRITE_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD geschrieben = 0;
    const bool ok =
        WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &geschrieben, nullptr);
    constexpr std::int64_t von1601bis1970 = 116'444'736'000'000'000;  // in 100 ns
    const auto zehntel =
        static_cast<std::uint64_t>(zeit.time_since_epoch().count() / 100 + von1601bis1970);
    const FILETIME f{static_cast<DWORD>(zehntel), static_cast<DWORD>(zehntel >> 32)};
    const bool gestellt = SetFileTime(h, nullptr, nullptr, &f);
    CloseHandle(h);
    ASSERT_TRUE(ok && geschrieben == text.size() && gestellt);
}

class LangerPfad : public ::testing::Test {
protected:
    TempOrdner tmp;
    fs::path wurzel = tmp / "projects";
    fs::path tief = wurzel;  // a project folder far below MAX_PATH
    fs::path datei;
    Zeitpunkt jetzt = utc(2025, 3, 7, 12);
    std::string zeile = antwort{}.json();

    void SetUp() override {
        // Claude Code names a project folder after the project's path, so deep projects make
        // long names; each stays below the 255 characters one name may have.
        for (int i = 0; pfadText(tief).size() < 390; ++i)
            tief /= "-C-Users-anna-arbeit-kunde-" + std::to_string(i) + std::string(60, 'x');
        tief /= "-C-Users-anna-v2.";
        datei = tief / "sitzung.jsonl";
        ASSERT_GE(pfadText(datei).size(), 400u);
        ASSERT_NO_FATAL_FAILURE(legeAn(tief));
        ASSERT_NO_FATAL_FAILURE(haengeLangAn(datei, zeile, jetzt - std::chrono::minutes{1}));
    }

    // The temporary folder's own removal would not reach this deep.
    void TearDown() override {
        DeleteFileW(lang(datei).c_str());
        for (fs::path p = tief; p != wurzel.parent_path(); p = p.parent_path())
            RemoveDirectoryW(lang(p).c_str());
    }
};

TEST_F(LangerPfad, TheWalkFindsTheTranscriptAndTheLedgerCountsIt) {
    std::vector<std::pair<std::string, std::int64_t>> gefunden;
    durchlaufe(wurzel, ".jsonl", [&](const std::string& pfad, const dateiStand& stand) {
        gefunden.emplace_back(pfad, stand.groesse);
    });
    const std::vector<std::pair<std::string, std::int64_t>> erwartet{
        {pfadText(datei), static_cast<std::int64_t>(zeile.size())}};
    EXPECT_EQ(gefunden, erwartet);
    const auto stand = dateiStandVon(pfadText(datei));
    ASSERT_TRUE(stand);
    EXPECT_EQ(stand->groesse, static_cast<std::int64_t>(zeile.size()));

    Verbrauch v({wurzel});
    v.Aktualisieren(jetzt);
    const std::vector<eintrag> eintraege = v.Eintraege();
    ASSERT_EQ(eintraege.size(), 1u);
    EXPECT_EQ(eintraege[0].ein + eintraege[0].aus + eintraege[0].cs + eintraege[0].cl, 10);
}

// The root itself lies beyond MAX_PATH here, and the file is appended to while watched.
TEST_F(LangerPfad, TheWatcherWatchesADeepRootAndReportsAnAppend) {
    const std::unique_ptr<ordnerWaechter> waechter = neuerWaechter(".jsonl");
    ASSERT_TRUE(waechter);
    ASSERT_TRUE(waechter->beobachte({tief}));
    ASSERT_NO_FATAL_FAILURE(haengeLangAn(datei, antwort{.id = "m2"}.json(), jetzt));
    bool vollstaendig = true;
    std::vector<std::string> gemeldet;
    EXPECT_TRUE(warteBis([&] {
        aenderungen a = waechter->abholen();
        vollstaendig = vollstaendig && a.vollstaendig;
        gemeldet.insert(gemeldet.end(), a.pfade.begin(), a.pfade.end());
        return !gemeldet.empty();
    }));
    EXPECT_TRUE(vollstaendig);
    EXPECT_EQ(gemeldet, std::vector{pfadText(datei)});
}

}  // namespace
}  // namespace quendrel
