// Arbitrary bytes as the tool's usage answer. Besides the sanitizers' checks: the answer read
// whole and read in two pieces split anywhere give the same readings, every reading has a
// finite percentage (anything else would leave the summary without a JSON form), and only the
// known keys appear: the two limits of the summary, a named week or month, the month, the
// extra usage.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "limits/ablesungen.hpp"
#include "limits/nutzung.hpp"

using namespace quendrel;

namespace {

const Zeitpunkt jetztFest = Zeitpunkt{std::chrono::seconds{1741706400}};  // 2025-03-11 15:20Z

std::optional<limitKarte> lies(std::string_view teil1, std::string_view teil2) {
    nutzungsLeser leser([] { return jetztFest; });
    if (!teil1.empty()) leser.hinzufuegen(teil1);
    if (!teil2.empty()) leser.hinzufuegen(teil2);
    return leser.ergebnis();
}

bool gleich(const std::optional<limitKarte>& a, const std::optional<limitKarte>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    if (a->size() != b->size()) return false;
    for (const auto& [schluessel, wert] : *a) {
        const auto anderer = b->find(schluessel);
        if (anderer == b->end() || anderer->second.reset != wert.reset) return false;
        if (!(anderer->second.p == wert.p)) return false;
    }
    return true;
}

bool mitName(std::string_view schluessel, std::string_view art) {
    return schluessel.size() > art.size() && schluessel.substr(0, art.size()) == art;
}

bool bekannt(std::string_view schluessel) {
    return schluessel == "h5" || schluessel == "d7" || schluessel == "monat" ||
           schluessel == "extra" || mitName(schluessel, "woche:") || mitName(schluessel, "monat:");
}

void pruefeKarte(const limitKarte& karte) {
    for (const auto& [schluessel, wert] : karte)
        if (!bekannt(schluessel) || !std::isfinite(wert.p)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view text(reinterpret_cast<const char*>(daten), groesse);
    const std::size_t schnitt = groesse == 0 ? 0 : daten[0] % groesse;

    const auto ganz = lies(text, {});
    if (!gleich(ganz, lies(text.substr(0, schnitt), text.substr(schnitt)))) std::abort();
    if (ganz) pruefeKarte(*ganz);

    pruefeKarte(limitsAusText(text, jetztFest));
    resetZeit(text, jetztFest);
    return 0;
}
