#include "app/fenster/seite.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

namespace quendrel {
namespace {

TEST(SeitenInhaltTest, NurDieStartseiteGehoertZurSeite) {
    const std::string_view seite = "<!doctype html>";
    for (const char* adresse :
         {"quendrel://app/", "quendrel://app/index.html", "quendrel://app/index.html#oben",
          "quendrel://app/?x=1", "quendrel://app/index.html?x=1#y"}) {
        EXPECT_EQ(seitenInhalt(adresse, seite), seite) << adresse;
        EXPECT_TRUE(istSeitenAdresse(adresse)) << adresse;
    }
    for (const char* adresse :
         {"", "quendrel://app", "quendrel://app/andere.html", "quendrel://app/index.htmlx",
          "quendrel://app/../index.html", "quendrel://app/ordner/index.html",
          "quendrel://andere/index.html", "quendrel://app.example/index.html",
          "https://app/index.html", "about:blank", "file:///index.html",
          "data:text/html,quendrel://app/"}) {
        EXPECT_FALSE(seitenInhalt(adresse, seite)) << adresse;
        EXPECT_FALSE(istSeitenAdresse(adresse)) << adresse;
    }
    EXPECT_TRUE(istSeitenAdresse(seitenAdresse));
}

// The policy as directives and their sources.
std::map<std::string, std::set<std::string>> direktiven(std::string_view richtlinie) {
    std::map<std::string, std::set<std::string>> ergebnis;
    std::istringstream teile{std::string(richtlinie)};
    for (std::string teil; std::getline(teile, teil, ';');) {
        std::istringstream woerter(teil);
        std::string name, quelle;
        woerter >> name;
        while (woerter >> quelle) ergebnis[name].insert(quelle);
    }
    return ergebnis;
}

TEST(SicherheitsRichtlinieTest, ErlaubtNurEigenesInlineStilUndSkript) {
    const auto d = direktiven(sicherheitsRichtlinie());
    const std::set<std::string> keine{"'none'"}, inline_{"'unsafe-inline'"};
    EXPECT_EQ(d.at("default-src"), keine);
    EXPECT_EQ(d.at("script-src"), inline_);
    EXPECT_EQ(d.at("style-src"), inline_);
    EXPECT_EQ(d.at("font-src"), std::set<std::string>{"data:"});
    // These do not fall back to default-src.
    EXPECT_EQ(d.at("base-uri"), keine);
    EXPECT_EQ(d.at("form-action"), keine);
    EXPECT_EQ(d.at("frame-ancestors"), keine);
    EXPECT_EQ(d.size(), 7u);
}

}  // namespace
}  // namespace quendrel
