#include "ledger/zusammenfassung.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace quendrel {
namespace {

Zusammenfassung beispiel() {
    Zusammenfassung z;
    z.Typ = "daten";
    z.Uhr = "14:05";
    z.Datum = "07.03.";
    z.Heute = 123456;
    z.Teile = {1200, 3400, 20000, 98856};
    z.Woche = 987654;
    z.Tage = std::vector<std::int64_t>{100000, 0, 200000, 150000, 250000, 164198, 123456};
    z.Tagnamen = std::vector<std::string>{"Sa", "So", "Mo", "Di", "Mi", "Do", "Fr"};
    z.Modelle = std::vector<rang>{{"Opus 4.1", 600000}, {"Sonnet 4.5", 387654}};
    z.Projekte = std::vector<rang>{{"webshop", 500000}, {"R&D-tools", 487654}};
    z.AnzahlProjekte = 2;
    z.AnfragenHeute = 42;
    z.MinuteMax = 15000;
    z.Limits = LimitWerte{LimitWert{23, 134}, LimitWert{41.5, 5432}};
    return z;
}

TEST(Zusammenfassung, WorkedExampleByteForByte) {
    EXPECT_EQ(alsJson(beispiel()),
              R"({"typ":"daten","uhr":"14:05","datum":"07.03.","heute":123456,)"
              R"("teile":[1200,3400,20000,98856],"woche":987654,)"
              R"("tage":[100000,0,200000,150000,250000,164198,123456],)"
              R"("tagnamen":["Sa","So","Mo","Di","Mi","Do","Fr"],)"
              R"("modelle":[["Opus 4.1",600000],["Sonnet 4.5",387654]],)"
              R"("projekte":[["webshop",500000],["R\u0026D-tools",487654]],)"
              R"("projekte_rest":0,"anzahl_projekte":2,"anfragen_heute":42,"pro_minute":0,)"
              R"("minute_max":15000,"aktiv":false,)"
              R"("limits":{"h5":{"p":23,"rest_min":134},"d7":{"p":41.5,"rest_min":5432}}})");
}

TEST(Zusammenfassung, NeverFilledRecord) {
    EXPECT_EQ(alsJson(Zusammenfassung{}),
              R"({"typ":"","uhr":"","datum":"","heute":0,"teile":[0,0,0,0],"woche":0,)"
              R"("tage":null,"tagnamen":null,"modelle":null,"projekte":null,"projekte_rest":0,)"
              R"("anzahl_projekte":0,"anfragen_heute":0,"pro_minute":0,"minute_max":0,)"
              R"("aktiv":false,"limits":null})");
}

TEST(Zusammenfassung, LimitsMembersLeftOutWhenAbsent) {
    Zusammenfassung z = beispiel();
    const auto ende = [&] {
        const std::string s = *alsJson(z);
        return s.substr(s.find("\"limits\""));
    };
    z.Limits = LimitWerte{std::nullopt, LimitWert{100, 0}};
    EXPECT_EQ(ende(), R"("limits":{"d7":{"p":100,"rest_min":0}}})");
    z.Limits = LimitWerte{LimitWert{7.25, -3}, std::nullopt};
    EXPECT_EQ(ende(), R"("limits":{"h5":{"p":7.25,"rest_min":-3}}})");
    z.Limits.reset();
    z.Modelle = std::vector<rang>{};
    EXPECT_EQ(ende(), R"("limits":null})");
    EXPECT_NE(alsJson(z)->find(R"("modelle":[],)"), std::string::npos);
}

TEST(Zusammenfassung, NonFinitePercentageHasNoJsonForm) {
    Zusammenfassung z = beispiel();
    z.Limits->D7->P = INFINITY;
    EXPECT_FALSE(alsJson(z));
    std::string aus = "{";
    EXPECT_FALSE(schreibeMitglieder(aus, z));
    EXPECT_EQ(aus, "{");
}

}  // namespace
}  // namespace quendrel
