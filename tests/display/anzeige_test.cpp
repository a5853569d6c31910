#include "tools/displaysimulator/anzeige.hpp"

#include <gtest/gtest.h>

namespace quendrel {
namespace {

TEST(SimulatorAnzeige, ShowsTimeTokensAndLimits) {
    const Zeitpunkt t = jetzt();
    const std::string vorn = lesbar("", t).substr(0, 10);  // "hh:mm:ss  "
    const std::pair<const char*, const char*> faelle[] = {
        {R"({"typ":"daten","uhr":"14:05","datum":"07.03.","heute":123456,"anfragen_heute":42,)"
         R"("limits":{"h5":{"p":23,"rest_min":134},"d7":{"p":41.5,"rest_min":5432}}})",
         "Daten von 14:05 07.03.  heute 123.456 Tokens (42 Anfragen)  5 h: 23 % (Reset in 2:14 "
         "h)  Woche: 41.5 % (Reset in 90:32 h)"},
        {R"({"typ":"daten","uhr":"09:00","datum":"01.01.","heute":7,"limits":{"d7":{"p":100,)"
         R"("rest_min":5}}})",
         "Daten von 09:00 01.01.  heute 7 Tokens (0 Anfragen)  Woche: 100 % (Reset in 0:05 h)"},
        {R"({"typ":"daten","uhr":"","datum":"","heute":1000,"limits":null})",
         "Daten von    heute 1.000 Tokens (0 Anfragen)  keine Limits"},
        {"", "leere Datenzeile (Zusammenfassung ohne JSON-Form)"},
        {"{kaputt", "unlesbare Zeile: {kaputt"},
    };
    for (const auto& [zeile, erwartet] : faelle) EXPECT_EQ(lesbar(zeile, t), vorn + erwartet);
}

}  // namespace
}  // namespace quendrel
