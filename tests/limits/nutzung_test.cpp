#include "limits/nutzung.hpp"

#include <gtest/gtest.h>

#include "tests/limits/hilfen.hpp"

namespace quendrel {
namespace {

using test::utc;

class NutzungsLeser : public ::testing::Test {
protected:
    std::optional<limitKarte> lies(std::initializer_list<std::string_view> stuecke) {
        nutzungsLeser leser([this] { return jetzt; });
        for (auto s : stuecke) leser.hinzufuegen(s);
        return leser.ergebnis();
    }

    test::Zeitzone berlin{"Europe/Berlin"};
    Zeitpunkt jetzt = utc(2025, 3, 11, 15, 20);
};

bool gleich(const limitKarte& a, const limitKarte& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [k, w] : a)
        if (!b.contains(k) || b.at(k).p != w.p || b.at(k).reset != w.reset) return false;
    return true;
}

TEST_F(NutzungsLeser, ListBeatsTextAsAWholeAndPiecesMayEndAnywhere) {
    const std::string antwort = test::lies(test::testdaten / "daten/nutzung_liste_und_text.jsonl");
    const auto ganz = lies({antwort});
    ASSERT_TRUE(ganz);
    ASSERT_EQ(ganz->size(), 2u);
    EXPECT_EQ(ganz->at("h5").p, 23);
    EXPECT_EQ(ganz->at("d7").p, 41.5);
    for (std::size_t schnitt = 0; schnitt <= antwort.size(); ++schnitt) {
        const std::string_view s(antwort);
        const auto geteilt = lies({s.substr(0, schnitt), s.substr(schnitt)});
        ASSERT_TRUE(geteilt && gleich(*geteilt, *ganz)) << "cut at " << schnitt;
    }
}

TEST_F(NutzungsLeser, TextWhenTheListGivesNothingAndTheLastResultLineDecides) {
    const auto text = lies({test::lies(test::testdaten / "daten/nutzung_nur_text.jsonl")});
    ASSERT_TRUE(text);
    ASSERT_EQ(text->size(), 2u);
    EXPECT_EQ(text->at("h5").reset, utc(2025, 3, 12, 14));
    EXPECT_EQ(text->at("d7").p, 41.5);

    const auto mehrere =
        lies({test::lies(test::testdaten / "daten/nutzung_mehrere_ergebnisse.jsonl")});
    ASSERT_TRUE(mehrere);
    EXPECT_TRUE(mehrere->empty());
}

TEST_F(NutzungsLeser, EveryCapOfTheToolsAnswerWithItsScopeAndTheCredits) {
    const auto karte = lies({test::lies(test::testdaten / "daten/nutzung_teilgrenzen.jsonl")});
    ASSERT_TRUE(karte);
    // The Sonnet cap has no reset yet (nothing used this week): it is left out.
    EXPECT_EQ(karte->size(), 5u);
    EXPECT_EQ(karte->at("h5").p, 23);
    EXPECT_EQ(karte->at("d7").art, LimitArt::Woche);
    const limitRoh& opus = karte->at("woche:Opus");
    EXPECT_EQ(opus.art, LimitArt::WocheTeil);
    EXPECT_EQ(opus.name, "Opus");
    EXPECT_EQ(opus.p, 97);
    EXPECT_EQ(opus.reset, utc(2025, 3, 14, 8, 30));
    EXPECT_EQ(karte->at("monat").p, 12.5);
    EXPECT_EQ(karte->at("monat").art, LimitArt::Monat);
    EXPECT_DOUBLE_EQ(karte->at("extra").p, 30.5);
    EXPECT_EQ(karte->at("extra").art, LimitArt::Extra);
}

TEST_F(NutzungsLeser, CreditsAloneAreNoAnswerAndGoWithTheTextToo) {
    const std::string credits =
        R"("extra_usage":{"is_enabled":true,"monthly_limit":100,"used_credits":5,"utilization":5})";
    const auto allein = lies({R"({"usage_report":{"rate_limits":{"limits":[],)" + credits + "}}}"});
    ASSERT_TRUE(allein);
    EXPECT_TRUE(allein->empty());

    const auto mitText =
        lies({R"({"usage_report":{"rate_limits":{"limits":[],)" + credits + "}}}\n" +
              R"({"type":"result","result":"Current session: 10% used · resets 3pm"})"});
    ASSERT_TRUE(mitText);
    EXPECT_EQ(mitText->size(), 2u);
    EXPECT_EQ(mitText->at("extra").p, 5);
}

TEST_F(NutzungsLeser, NoOutputIsNoneAndUnreadableOutputIsEmpty) {
    EXPECT_FALSE(lies({}));
    EXPECT_FALSE(lies({"", ""}));
    const auto muell = lies({"Error: not a tty\r\n[1,2]\n{\"type\":\"result\",\"result\":7}\n{"});
    ASSERT_TRUE(muell);
    EXPECT_TRUE(muell->empty());
}

TEST_F(NutzungsLeser, LineLongerThanEightMebibytesEndsTheReading) {
    const std::string frueher =
        R"({"type":"result","result":"Current session: 10% used · resets 3pm"})";
    const std::string spaeter =
        R"({"type":"result","result":"Current session: 20% used · resets 3pm"})";
    // JSON allows trailing blanks, so padding keeps a line readable at any length.
    const auto aufgefuellt = [](const std::string& zeile, std::size_t laenge) {
        return zeile + std::string(laenge - zeile.size(), ' ');
    };

    // Content plus line feed exactly fill the 8 MiB: the line counts.
    const auto passt = lies({frueher, "\n", aufgefuellt(spaeter, hoechsteZeile - 1), "\n"});
    ASSERT_TRUE(passt);
    EXPECT_EQ(passt->at("h5").p, 20);

    // One byte more ends the reading there; only the lines before it count.
    const auto zuLang =
        lies({frueher, "\n", aufgefuellt(spaeter, hoechsteZeile), "\n", spaeter, "\n"});
    ASSERT_TRUE(zuLang);
    EXPECT_EQ(zuLang->at("h5").p, 10);
}

TEST_F(NutzungsLeser, ReadingEndsPastTheCapOfTheWholeAnswerAndSaysItIsDone) {
    const std::string frueher =
        R"({"type":"result","result":"Current session: 10% used · resets 3pm"})";
    const std::string spaeter =
        R"({"type":"result","result":"Current session: 20% used · resets 3pm"})";
    // An early result line, lines of blanks (no JSON) as long as a line may be, and a later
    // result line padded to end at `ende`, its line feed included.
    const auto antwort = [&](std::size_t ende) {
        std::string text = frueher + "\n";
        const std::size_t fuellung = hoechsteZeile - 1;
        while (ende - text.size() > fuellung) text += std::string(fuellung - 1, ' ') + "\n";
        return text + spaeter + std::string(ende - text.size() - spaeter.size() - 1, ' ') + "\n";
    };
    const struct {
        const char* fall;
        std::string text;
        bool weiter;
        double h5;
    } faelle[] = {
        {"ends at the cap", antwort(hoechsteAntwort), true, 20},
        {"one byte past it", antwort(hoechsteAntwort + 1), false, 10},
        {"a line too long", frueher + "\n" + std::string(hoechsteZeile, ' ') + "\n", false, 10},
    };
    for (const auto& f : faelle) {
        nutzungsLeser leser([this] { return jetzt; });
        EXPECT_EQ(leser.hinzufuegen(f.text), f.weiter) << f.fall;
        // Whatever comes after is past the cap, or after the end of the reading.
        EXPECT_FALSE(leser.hinzufuegen(frueher + "\n")) << f.fall;
        const auto karte = leser.ergebnis();
        ASSERT_TRUE(karte && karte->contains("h5")) << f.fall;
        EXPECT_EQ(karte->at("h5").p, f.h5) << f.fall;
    }
}

}  // namespace
}  // namespace quendrel
