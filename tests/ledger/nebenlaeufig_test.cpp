// The ledger used from several threads while a transcript grows; run under ThreadSanitizer.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "ledger/verbrauch.hpp"
#include "tests/ledger/transkript.hpp"
#include "tests/warten.hpp"

namespace quendrel {
namespace {

using namespace quendrel::test;

// Both ways of finding changes: the watcher is used under the ledger's lock as well.
class VerbrauchNebenlaeufig : public ::testing::TestWithParam<Suchweise> {};

INSTANTIATE_TEST_SUITE_P(Wege, VerbrauchNebenlaeufig,
                         ::testing::Values(Suchweise::durchlauf, Suchweise::benachrichtigung));

TEST_P(VerbrauchNebenlaeufig, ScansSummariesAndReadersOverlapAGrowingFile) {
    TempOrdner tmp;
    Verbrauch v({tmp.pfad()}, 64, Verbrauch::standardZeilenGrenze, GetParam());
    const Zeitpunkt jetzt = utc(2025, 3, 7, 12);
    constexpr int anzahl = 300;
    std::atomic<bool> fertig{false};

    std::thread schreiber([&] {
        for (int i = 0; i < anzahl; ++i)
            haengeAn(tmp / "s.jsonl", antwort{.id = "m" + std::to_string(i)}.json());
        fertig = true;
    });
    std::thread leser([&] {
        std::size_t zuletzt = 0;
        while (!fertig) {
            const std::size_t n = v.Eintraege().size();
            EXPECT_GE(n, zuletzt);
            zuletzt = n;
        }
    });
    while (!fertig) {
        v.Aktualisieren(jetzt);
        const Zusammenfassung s = v.Zusammenfassen(std::nullopt, jetzt);
        EXPECT_LE(s.AnzahlProjekte, 1);
    }
    schreiber.join();
    leser.join();
    // Where the platform tells of changes late, the last lines may take a few more scans.
    EXPECT_TRUE(warteBis([&] {
        v.Aktualisieren(jetzt);
        return v.Eintraege().size() == static_cast<std::size_t>(anzahl);
    }));
    EXPECT_EQ(v.Zusammenfassen(std::nullopt, jetzt).AnfragenHeute, anzahl);
}

}  // namespace
}  // namespace quendrel
