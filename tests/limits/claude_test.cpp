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

TEST(ClaudeUmgebung, TestConfigOverridesTheInheritedFolder) {
    // printenv, run directly, lists every entry of the name, so a left-over inherited one
    // would show; a shell in between would keep only one of them.
    const struct {
        std::optional<std::string> geerbt, test;
        const char* gesehen;
    } faelle[] = {
        {"/geerbt", "/test", "/test\n"},  {std::nullopt, "/test", "/test\n"},
        {"/geerbt", "", "/geerbt\n"},     {"/geerbt", std::nullopt, "/geerbt\n"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& f : faelle) {
        test::Variable geerbt("CLAUDE_CONFIG_DIR", f.geerbt);
        test::Variable testKonfig("QUENDREL_TEST_CONFIG", f.test);
        Lauf lauf =
            claudeLauf("/usr/bin/printenv", {"CLAUDE_CONFIG_DIR"}, {}, std::chrono::seconds{20});
        std::string ausgabe;
        lauf.ausgabe = [&](std::string_view s) { ausgabe.append(s); };
        fuehreAus(lauf);
        EXPECT_EQ(ausgabe, f.gesehen) << f.geerbt.value_or("-") << " " << f.test.value_or("-");
    }
}

}  // namespace
}  // namespace quendrel
