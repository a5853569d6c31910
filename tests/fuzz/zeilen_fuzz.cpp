// Arbitrary bytes as transcript files (split at the byte 0x1E), read by the ledger's first scan
// and by the plain reading of tests/ledger/referenz.hpp: every line the ledger passes over
// without parsing, or reads by a shortcut, must leave the same entries as parsing it whole.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/verbrauch.hpp"
#include "tests/ledger/referenz.hpp"

namespace fs = std::filesystem;
using namespace quendrel;

namespace {

const Zeitpunkt jetztFest = Zeitpunkt{std::chrono::seconds{1741345200}};  // 2025-03-07 11:00Z

// A folder made once, emptied by every run.
fs::path ordner() {
    static const fs::path p = [] {
        std::string muster = (fs::temp_directory_path() / "quendrel-zeilen-XXXXXX").string();
        return fs::path(mkdtemp(muster.data()));
    }();
    static const bool aufraeumen = std::atexit([] {
                                       std::error_code fehler;
                                       fs::remove_all(ordner(), fehler);
                                   }) == 0;
    (void)aufraeumen;
    return p;
}

bool gleich(const eintrag& a, const eintrag& b) {
    return a.zeit == b.zeit && a.ein == b.ein && a.aus == b.aus && a.cs == b.cs && a.cl == b.cl &&
           a.modell == b.modell && a.projekt == b.projekt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    if (groesse < 1) return 0;
    const std::size_t block = daten[0] & 0x80 ? Verbrauch::standardBlock : 1 + daten[0] % 64;
    const std::string_view alles(reinterpret_cast<const char*>(daten) + 1, groesse - 1);
    std::vector<std::string> dateien;
    for (std::size_t anfang = 0; anfang <= alles.size() && dateien.size() < 8;) {
        const std::size_t ende = std::min(alles.find('\x1e', anfang), alles.size());
        dateien.emplace_back(alles.substr(anfang, ende - anfang));
        anfang = ende + 1;
    }
    const fs::path unter = ordner();
    std::error_code fehler;
    for (const auto& e : fs::directory_iterator(unter, fehler)) fs::remove(e.path(), fehler);
    for (std::size_t i = 0; i < dateien.size(); ++i) {
        std::ofstream aus(unter / ("d" + std::to_string(i) + ".jsonl"), std::ios::binary);
        aus.write(dateien[i].data(), static_cast<std::streamsize>(dateien[i].size()));
    }
    Verbrauch v({unter}, block);
    v.Aktualisieren(jetztFest);
    const auto ist = v.Eintraege();
    const auto soll = test::referenzEintraege(dateien, jetztFest);
    if (ist.size() != soll.size()) std::abort();
    for (std::size_t i = 0; i < ist.size(); ++i)
        if (!gleich(ist[i], soll[i])) std::abort();
    return 0;
}
