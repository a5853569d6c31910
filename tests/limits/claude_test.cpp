#include "limits/claude.hpp"

#include <gtest/gtest.h>

#include "tests/limits/hilfen.hpp"

namespace quendrel {
namespace {

TEST(AnmeldeAntwort, StatusAnswers) {
    const struct {
        std::string ausgabe;
        std::int64_t stand;
        const char* abo;
    } faelle[] = {
        {test::lies(test::testdaten / "daten/status_angemeldet.json"), 1, "max"},
        {test::lies(test::testdaten / "daten/status_abgemeldet.json"), 0, ""},
        {R"({"loggedIn":true})", 1, ""},
        {R"({"loggedIn":false,"subscriptionType":"pro"})", 0, ""},
        {R"({"LoggedIn":true,"SubscriptionType":"pro"})", 1, "pro"},
        {R"({"loggedIn":true,"subscriptionType":null})", 1, ""},
        {R"({"loggedIn":null,"subscriptionType":"pro"})", -1, ""},
        {R"({"subscriptionType":"pro"})", -1, ""},
        {R"({"loggedIn":"true","subscriptionType":"pro"})", -1, ""},
        {R"({"loggedIn":true,"subscriptionType":5})", -1, ""},
        {R"({"loggedIn":false,"subscriptionType":5})", -1, ""},
        {R"([{"loggedIn":true}])", -1, ""},
        {R"({"loggedIn":true} trailing)", -1, ""},
        {"Error: unknown command", -1, ""},
        {"", -1, ""},
    };
    for (const auto& f : faelle) {
        const anmeldeAntwort a = leseAnmeldeAntwort(f.ausgabe);
        EXPECT_EQ(a.stand, f.stand) << f.ausgabe;
        EXPECT_EQ(a.abo, f.abo) << f.ausgabe;
    }
}

TEST(AnmeldeStatus, AnswerPastItsCapFailsAndEndsTheRun) {
    test::TempOrdner platz;
    const auto programm = pfadText(test::stellvertreter(platz.pfad()));
    const std::string antwort = R"({"loggedIn":true,"subscriptionType":"max"})";
    // Blanks after the object keep it valid JSON at any length: read to its time-out, the
    // endless one would count as logged in.
    const struct {
        std::size_t laenge;
        bool endlos;
        std::int64_t stand;
    } faelle[] = {
        {hoechsteStatusAntwort, false, 1},
        {hoechsteStatusAntwort + 1, false, -1},
        {antwort.size(), true, -1},
    };
    for (const auto& f : faelle) {
        test::schreibe(platz / "status", antwort + std::string(f.laenge - antwort.size(), ' '));
        if (f.endlos) test::plan(platz.pfad(), "status.plan", {"zeige status", "flut"});
        const anmeldeAntwort a = anmeldeStatus(programm, {});
        EXPECT_EQ(a.stand, f.stand) << f.laenge << (f.endlos ? " and more" : "");
    }
}

TEST(ClaudeUmgebung, TestConfigOverridesTheInheritedFolder) {
    // The stand-in lists every entry of the name (on Windows in any letter case), so a
    // left-over inherited one would show. On POSIX claude_config_dir is another variable and
    // stays; on Windows it is the same one and has to go.
    test::TempOrdner platz;
    const auto programm = pfadText(test::stellvertreter(platz.pfad()));
    test::plan(platz.pfad(), "plan", {"variable CLAUDE_CONFIG_DIR"});
    const std::string eigener = "/test/J\xC3\xBCrgen \xE6\x97\xA5";
    const struct {
        const char* name;
        std::optional<std::string> geerbt, test;
        std::string gesehen;
    } faelle[] = {
        {"CLAUDE_CONFIG_DIR", "/geerbt", eigener, eigener + "\n"},
        {"claude_config_dir", "/geerbt", eigener, eigener + "\n"},
        {"Claude_Config_Dir", "/geerbt", eigener, eigener + "\n"},
        {"CLAUDE_CONFIG_DIR", std::nullopt, eigener, eigener + "\n"},
        {"CLAUDE_CONFIG_DIR", "/geerbt", "", "/geerbt\n"},
        {"CLAUDE_CONFIG_DIR", "/geerbt", std::nullopt, "/geerbt\n"},
        {"CLAUDE_CONFIG_DIR", std::nullopt, std::nullopt, ""},
    };
    for (const auto& f : faelle) {
        test::Variable geerbt(f.name, f.geerbt);
        test::Variable testKonfig("QUENDREL_TEST_CONFIG", f.test);
        Lauf lauf = claudeLauf(programm, {}, {}, std::chrono::seconds{20});
        std::string ausgabe;
        lauf.ausgabe = [&](std::string_view s) {
            ausgabe.append(s);
            return true;
        };
        fuehreAus(lauf);
        EXPECT_EQ(ausgabe, f.gesehen)
            << f.name << " " << f.geerbt.value_or("-") << " " << f.test.value_or("-");
    }
}

}  // namespace
}  // namespace quendrel
