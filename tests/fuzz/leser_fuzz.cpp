// Arbitrary bytes as the contents of a transcript file. Besides the sanitizers' checks, the
// ledger must read the same entries whether the file arrives whole or in two appends read
// with a tiny block size, and whatever the line cap passes over: a reading fault shows up as a
// difference, not only as a crash.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "ledger/verbrauch.hpp"

namespace fs = std::filesystem;
using namespace quendrel;

namespace {

const Zeitpunkt jetztFest = Zeitpunkt{std::chrono::seconds{1741345200}};  // 2025-03-07 11:00Z

// Two folders made once, holding one file each that every run writes anew.
fs::path ordner(bool ganz) {
    static const fs::path p = [] {
        std::string muster = (fs::temp_directory_path() / "quendrel-fuzz-XXXXXX").string();
        const fs::path wurzel = mkdtemp(muster.data());
        fs::create_directory(wurzel / "ganz");
        fs::create_directory(wurzel / "teile");
        return wurzel;
    }();
    static const bool aufraeumen = std::atexit([] {
                                       std::error_code fehler;
                                       fs::remove_all(ordner(true).parent_path(), fehler);
                                   }) == 0;
    (void)aufraeumen;
    return p / (ganz ? "ganz" : "teile");
}

void schreibe(const fs::path& p, std::string_view text, bool anhaengen) {
    std::ofstream aus(p, std::ios::binary | (anhaengen ? std::ios::app : std::ios::trunc));
    aus.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool gleich(const std::vector<eintrag>& a, const std::vector<eintrag>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].zeit != b[i].zeit || a[i].ein != b[i].ein || a[i].aus != b[i].aus ||
            a[i].cs != b[i].cs || a[i].cl != b[i].cl || a[i].modell != b[i].modell ||
            a[i].projekt != b[i].projekt)
            return false;
    return true;
}

// Reads `inhalt` as one file, either whole or as two appends split at `teilung`.
std::vector<eintrag> lies(std::string_view inhalt, std::size_t teilung, std::size_t block,
                          std::size_t zeilenGrenze) {
    const fs::path unter = ordner(block == Verbrauch::standardBlock);
    Verbrauch v({unter}, block, zeilenGrenze);
    schreibe(unter / "s.jsonl", inhalt.substr(0, teilung), false);
    v.Aktualisieren(jetztFest);
    if (teilung < inhalt.size()) {
        schreibe(unter / "s.jsonl", inhalt.substr(teilung), true);
        v.Aktualisieren(jetztFest);
    }
    if (!alsJson(v.Zusammenfassen(std::nullopt, jetztFest))) std::abort();
    return v.Eintraege();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/Berlin", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    if (groesse < 2) return 0;
    const std::size_t block = 1 + daten[0] % 32;
    // Half the inputs with a line cap small enough that their long lines are passed over.
    const std::size_t zeilenGrenze = daten[0] & 0x80 ? 512 : Verbrauch::standardZeilenGrenze;
    const std::string_view inhalt(reinterpret_cast<const char*>(daten) + 2, groesse - 2);
    const std::size_t teilung = inhalt.empty() ? 0 : daten[1] * inhalt.size() / 255;
    const auto ganz = lies(inhalt, inhalt.size(), Verbrauch::standardBlock, zeilenGrenze);
    const auto teile = lies(inhalt, teilung, block, zeilenGrenze);
    if (!gleich(ganz, teile)) std::abort();
    return 0;
}
