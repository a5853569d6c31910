#include "limits/ablesungen.hpp"

#include <gtest/gtest.h>

#include "tests/limits/hilfen.hpp"

namespace quendrel {
namespace {

using namespace std::chrono;
using test::utc;

struct Fall {
    const char* phrase;
    std::optional<Zeitpunkt> erwartet;
};

void pruefe(const std::vector<Fall>& faelle, Zeitpunkt jetzt) {
    for (const auto& f : faelle) {
        const auto ergebnis = resetZeit(f.phrase, jetzt);
        EXPECT_EQ(ergebnis.has_value(), f.erwartet.has_value()) << f.phrase;
        if (ergebnis && f.erwartet) {
            EXPECT_EQ(*ergebnis, *f.erwartet) << f.phrase << " gave " << rfc3339Lokal(*ergebnis);
        }
    }
}

class ResetZeit : public ::testing::Test {
protected:
    test::Zeitzone berlin{"Europe/Berlin"};
    // Tuesday 11 March 2025, 16:20 in Berlin (CET, UTC+1).
    const Zeitpunkt dienstag = utc(2025, 3, 11, 15, 20);
};

TEST_F(ResetZeit, WorkedExamples) {
    pruefe({{"3pm (Europe/Berlin)", utc(2025, 3, 12, 14)},
            {"5:45pm", utc(2025, 3, 11, 16, 45)},
            {"12am", utc(2025, 3, 11, 23)},
            {"12pm", utc(2025, 3, 12, 11)},
            {"12:30am", utc(2025, 3, 11, 23, 30)},
            {"Sat 9am", utc(2025, 3, 12, 8)},
            {"Mar 14 at 9:30am", utc(2025, 3, 14, 8, 30)},
            {"Sept. 3 at 8 PM", utc(2025, 9, 3, 18)},
            {"March 14, 2026 at 9am", utc(2026, 3, 14, 8)},
            {"Jan 2 at 10am", utc(2026, 1, 2, 9)},
            {"Mar 10 at 5pm", utc(2025, 3, 10, 16)},
            {"Apr 31 at 9:75am", utc(2025, 5, 1, 8, 15)},
            {"Tue 11 at 9am", std::nullopt},
            {"in 4 hours", std::nullopt},
            {"15:00", std::nullopt}},
           dienstag);
}

TEST_F(ResetZeit, SpellingsHoursAndTheCurrentToolsCommaForm) {
    pruefe({{"September 3 at 8pm", utc(2025, 9, 3, 18)},
            {"SEP 3 at 8pm", utc(2025, 9, 3, 18)},
            {"3 PM", utc(2025, 3, 12, 14)},
            {"13pm", utc(2025, 3, 12, 12)},
            {"13am", utc(2025, 3, 12, 0)},
            // Exactly now is not moved to tomorrow.
            {"4:20pm", dienstag},
            {"Dec 16, 4am (Europe/Berlin)", utc(2025, 12, 16, 3)},
            {"Dec 19, 9:30am", utc(2025, 12, 19, 8, 30)},
            {"Mar 14, 9:30am (Europe/Berlin)", utc(2025, 3, 14, 8, 30)},
            {"Jan 2, 2027, 3:05pm", utc(2027, 1, 2, 14, 5)},
            // Without the comma form a weekly reset days away would read as hours away.
            {"Mar 10, 5pm", utc(2025, 3, 10, 16)}},
           dienstag);
}

TEST_F(ResetZeit, YearWithoutYearRollsOverAtTheTurnOfTheYear) {
    pruefe({{"Jan 1 at 10am", utc(2026, 1, 1, 9)}, {"Dec 31 at 11pm", utc(2025, 12, 31, 22)}},
           utc(2025, 12, 31, 22));
}

// A year the time type cannot hold gives no reading: it once wrapped round to a reset some
// months away. The last years it holds still read.
TEST_F(ResetZeit, YearBeyondWhatTheTimeHoldsGivesNoReading) {
    pruefe({{"Jan 2, 2612, 3:05pm", std::nullopt},
            {"Jan 2, 0000, 3:05pm", std::nullopt},
            {"Dec 31, 9999 at 11pm", std::nullopt},
            {"Jan 2, 2262, 3:05pm", utc(2262, 1, 2, 14, 5)},
            {"Jan 2, 1677, 3:05pm", std::nullopt},
            {"Jan 2, 1900, 3:05pm", utc(1900, 1, 2, 14, 5)}},
           dienstag);
}

TEST_F(ResetZeit, ClockTimeMovesWithDaylightSavingChange) {
    // 24 elapsed hours after a passed 15:00 on the day before a change are 16:00 in spring
    // and 14:00 in autumn; a date in the phrase keeps its clock time.
    const Zeitpunkt fruehling = utc(2025, 3, 29, 15);  // Saturday 16:00 CET
    pruefe({{"3pm", utc(2025, 3, 30, 14)}, {"Mar 30 at 3pm", utc(2025, 3, 30, 13)}}, fruehling);
    EXPECT_EQ(lokal(*resetZeit("3pm", fruehling)).stunde, 16);

    const Zeitpunkt herbst = utc(2025, 10, 25, 14);  // Saturday 16:00 CEST
    pruefe({{"3pm", utc(2025, 10, 26, 13)}, {"Oct 26 at 3pm", utc(2025, 10, 26, 14)}}, herbst);
    EXPECT_EQ(lokal(*resetZeit("3pm", herbst)).stunde, 14);
}

class LimitsAusText : public ResetZeit {};

TEST_F(LimitsAusText, WorkedExample) {
    const auto karte = limitsAusText(
        "Your usage\n"
        "Current session: 23% used · resets 3pm (Europe/Berlin)\n"
        "Current week (all models): 41.5% used · resets Mar 14 at 9:30am (Europe/Berlin)\n",
        dienstag);
    ASSERT_EQ(karte.size(), 2u);
    EXPECT_EQ(karte.at("h5").p, 23);
    EXPECT_EQ(karte.at("h5").reset, utc(2025, 3, 12, 14));
    EXPECT_EQ(karte.at("d7").p, 41.5);
    EXPECT_EQ(karte.at("d7").reset, utc(2025, 3, 14, 8, 30));
}

TEST_F(LimitsAusText, SessionLineForms) {
    const std::string riesig = std::string(400, '9');
    const std::string winzig = "0." + std::string(400, '0') + "1";
    const struct {
        std::string text;
        std::optional<double> p;
    } faelle[] = {
        {"Current session: 7.25% used · resets 3pm\r\nnext", 7.25},
        {"Current session:\n\t 23% used · resets 3pm", 23},
        {"Current session: 10% used · resets 3pm\nCurrent session: 20% used · resets 4pm", 10},
        {"Current session: 23 % used · resets 3pm", std::nullopt},
        {"Current session: 23% used", std::nullopt},
        {"Current session: 23% used\nresets 3pm", std::nullopt},
        {"Current session: 23% used · resets 15:00", std::nullopt},
        {"Current session: 23% used · resets in 4 hours", std::nullopt},
        {"current session: 23% used · resets 3pm", std::nullopt},
        {"Current session: " + riesig + "% used · resets 3pm", std::nullopt},
        {"Current session: " + winzig + "% used · resets 3pm", 0.0},
        {"Current session: 5% used \xff\xfe resets 3pm", 5},
    };
    for (const auto& f : faelle) {
        const auto karte = limitsAusText(f.text, dienstag);
        EXPECT_EQ(karte.contains("h5"), f.p.has_value()) << f.text.substr(0, 60);
        if (f.p && karte.contains("h5")) {
            EXPECT_EQ(karte.at("h5").p, *f.p) << f.text.substr(0, 60);
            EXPECT_EQ(karte.at("h5").reset, utc(2025, 3, 12, 14)) << f.text.substr(0, 60);
        }
        EXPECT_FALSE(karte.contains("d7"));
    }
}

TEST_F(LimitsAusText, LinesOfTheCurrentTool) {
    const auto karte = limitsAusText(
        "Current session: 23% used · resets Dec 16, 4am (Europe/Berlin)\n"
        "Current week (all models): 41% used · resets Dec 19, 9:30am (Europe/Berlin)\n",
        utc(2025, 12, 15, 9));
    ASSERT_EQ(karte.size(), 2u);
    EXPECT_EQ(karte.at("h5").reset, utc(2025, 12, 16, 3));
    EXPECT_EQ(karte.at("d7").p, 41);
    EXPECT_EQ(karte.at("d7").reset, utc(2025, 12, 19, 8, 30));
}

TEST_F(LimitsAusText, PerModelWeekLines) {
    const auto karte = limitsAusText(
        "Current session: 23% used · resets 3pm\n"
        "Current week (all models): 41% used · resets Mar 14 at 9:30am\n"
        "Current week (Sonnet only): 62% used · resets Mar 14 at 9:30am (Europe/Berlin)\n"
        "Current week (Sonnet only): 70% used · resets Mar 14 at 9:30am\n"
        "Current week (Opus): 5.5% used · resets 3am\n"
        "Current week (Haiku only): 1% used\n"
        "Current week (Claude Code only): 9% used · resets 15:00\n",
        dienstag);
    ASSERT_EQ(karte.size(), 4u);
    EXPECT_EQ(karte.at("d7").p, 41);
    const limitRoh& sonnet = karte.at("woche:Sonnet");
    EXPECT_EQ(sonnet.p, 62);  // the first line of a name counts
    EXPECT_EQ(sonnet.name, "Sonnet");
    EXPECT_EQ(sonnet.art, LimitArt::WocheTeil);
    EXPECT_EQ(sonnet.reset, utc(2025, 3, 14, 8, 30));
    EXPECT_EQ(karte.at("woche:Opus").p, 5.5);
    EXPECT_EQ(karte.at("woche:Opus").reset, utc(2025, 3, 12, 2));
}

limitKarte ausJson(const std::string& json) {
    simdjson::dom::parser parser;
    return limitsAusListe(parser.parse(json).get_array().value());
}

TEST(LimitsAusListe, WorkedExample) {
    const auto karte = ausJson(R"([
        {"kind":"session","percent":23,"resets_at":"2025-03-12T14:00:00Z"},
        {"kind":"weekly_all","percent":41.5,"resets_at":"2025-03-14T09:30:00.25+01:00"},
        {"kind":"weekly_opus","percent":10,"resets_at":"2025-03-14T09:30:00Z"},
        {"kind":"session","percent":"30","resets_at":"2025-03-12T14:00:00Z"},
        {"kind":"weekly_all","percent":50,"resets_at":"next Friday"}])");
    ASSERT_EQ(karte.size(), 2u);
    EXPECT_EQ(karte.at("h5").p, 23);
    EXPECT_EQ(karte.at("h5").reset, utc(2025, 3, 12, 14));
    EXPECT_EQ(karte.at("d7").p, 41.5);
    EXPECT_EQ(karte.at("d7").reset, utc(2025, 3, 14, 8, 30) + milliseconds{250});
}

TEST(LimitsAusListe, ElementForms) {
    const auto sitzung = [](const std::string& rest) {
        return R"([{"kind":"session",)" + rest + "}]";
    };
    const struct {
        std::string json;
        std::optional<double> p;
    } faelle[] = {
        {"[]", std::nullopt},
        {R"([1,"session",null,[],true])", std::nullopt},
        {R"([{"kind":"weekly_opus","percent":1,"resets_at":"2025-03-12T14:00:00Z"}])",
         std::nullopt},
        {R"([{"kind":"Session","percent":1,"resets_at":"2025-03-12T14:00:00Z"}])", std::nullopt},
        {R"([{"percent":1,"resets_at":"2025-03-12T14:00:00Z"}])", std::nullopt},
        {sitzung(R"("percent":0,"resets_at":"2025-03-12T14:00:00Z")"), 0.0},
        {sitzung(R"("percent":"30","resets_at":"2025-03-12T14:00:00Z")"), std::nullopt},
        {sitzung(R"("percent":null,"resets_at":"2025-03-12T14:00:00Z")"), std::nullopt},
        {sitzung(R"("percent":130,"resets_at":"2025-03-12T14:00:00,5Z")"), 130},
        {sitzung(R"("percent":-2,"resets_at":"2025-03-12T14:00:00.123456789012Z")"), -2},
        {sitzung(R"("percent":1,"resets_at":"2025-03-12T14:00:00")"), std::nullopt},
        {sitzung(R"("percent":1,"resets_at":"2025-03-12t14:00:00Z")"), std::nullopt},
        {sitzung(R"("percent":1,"resets_at":"2025-03-12T14:00:00z")"), std::nullopt},
        {sitzung(R"("percent":1,"resets_at":null)"), std::nullopt},
        {sitzung(R"("percent":1)"), std::nullopt},
        {R"([{"KIND":"session","Percent":4,"Resets_At":"2025-03-12T14:00:00Z"}])", 4},
        {R"([{"kind":"session","percent":1,"resets_at":"2025-03-12T14:00:00Z"},
             {"kind":"session","percent":2,"resets_at":"2025-03-12T15:00:00Z"}])",
         2},
        {R"([{"kind":"session","percent":1,"resets_at":"2025-03-12T14:00:00Z"},
             {"kind":"session","percent":"2","resets_at":"2025-03-12T15:00:00Z"}])",
         1},
    };
    for (const auto& f : faelle) {
        const auto karte = ausJson(f.json);
        EXPECT_EQ(karte.contains("h5"), f.p.has_value()) << f.json;
        if (f.p && karte.contains("h5")) {
            EXPECT_EQ(karte.at("h5").p, *f.p) << f.json;
        }
        EXPECT_FALSE(karte.contains("d7")) << f.json;
    }
}

TEST(LimitsAusListe, ScopedMonthlyAndUnknownKinds) {
    const auto karte = ausJson(R"([
        {"kind":"session","percent":5,"resets_at":"2025-03-12T14:00:00Z","scope":null},
        {"kind":"weekly_scoped","percent":97,"resets_at":"2025-03-14T08:30:00Z",
         "scope":{"model":{"id":null,"display_name":"Opus"},"surface":null}},
        {"kind":"weekly_scoped","percent":33,"resets_at":"2025-03-14T08:30:00Z",
         "scope":{"model":null,"surface":{"display_name":"Claude Code"}}},
        {"kind":"weekly_scoped","percent":8,"resets_at":"2025-03-14T08:30:00Z",
         "scope":{"surface":"Desktop"}},
        {"kind":"weekly_scoped","percent":1,"resets_at":null,
         "scope":{"model":{"display_name":"Sonnet"}}},
        {"kind":"weekly_scoped","percent":"4","resets_at":"2025-03-14T08:30:00Z",
         "scope":{"model":{"display_name":"Haiku"}}},
        {"kind":"monthly","percent":12.5,"resets_at":"2025-04-01T00:00:00Z"},
        {"kind":"monthly","percent":3,"resets_at":"2025-04-01T00:00:00Z",
         "scope":{"model":{"display_name":"Opus"}}},
        {"kind":"weekly_scoped","percent":98,"resets_at":"2025-03-14T08:30:00Z",
         "scope":{"model":{"display_name":"Opus"}}},
        {"kind":"quarterly","percent":50,"resets_at":"2025-06-01T00:00:00Z"}])");
    const struct {
        const char* schluessel;
        LimitArt art;
        const char* name;
        double p;
    } erwartet[] = {
        {"h5", LimitArt::Sitzung, "", 5},
        {"monat", LimitArt::Monat, "", 12.5},
        {"monat:Opus", LimitArt::Monat, "Opus", 3},
        {"woche:Claude Code", LimitArt::WocheTeil, "Claude Code", 33},
        {"woche:Desktop", LimitArt::WocheTeil, "Desktop", 8},
        {"woche:Opus", LimitArt::WocheTeil, "Opus", 98},  // the later one of a name wins
    };
    ASSERT_EQ(karte.size(), std::size(erwartet));
    for (const auto& e : erwartet) {
        ASSERT_TRUE(karte.contains(e.schluessel)) << e.schluessel;
        const limitRoh& r = karte.at(e.schluessel);
        EXPECT_EQ(r.art, e.art) << e.schluessel;
        EXPECT_EQ(r.name, e.name) << e.schluessel;
        EXPECT_EQ(r.p, e.p) << e.schluessel;
    }
}

TEST(LimitsAusExtra, EnabledCreditsWithAShare) {
    const struct {
        const char* json;
        std::optional<double> p;
    } faelle[] = {
        {R"({"is_enabled":true,"monthly_limit":5000,"used_credits":1525,"utilization":30.5})",
         30.5},
        {R"({"is_enabled":true,"monthly_limit":5000,"used_credits":1525.0,"utilization":null})",
         30.5},
        {R"({"is_enabled":true,"monthly_limit":10000,"used_credits":0.0})", 0.0},
        {R"({"is_enabled":false,"utilization":0})", std::nullopt},
        {R"({"is_enabled":true,"monthly_limit":null,"used_credits":12})", std::nullopt},
        {R"({"is_enabled":true,"monthly_limit":0,"used_credits":12})", std::nullopt},
        {R"({"is_enabled":"yes","utilization":3})", std::nullopt},
        {R"({"utilization":3})", std::nullopt},
    };
    simdjson::dom::parser parser;
    for (const auto& f : faelle) {
        const auto r = limitsAusExtra(parser.parse(std::string(f.json)).get_object().value());
        EXPECT_EQ(r.has_value(), f.p.has_value()) << f.json;
        if (r && f.p) {
            EXPECT_DOUBLE_EQ(r->p, *f.p) << f.json;
            EXPECT_EQ(r->art, LimitArt::Extra);
        }
    }
}

}  // namespace
}  // namespace quendrel
