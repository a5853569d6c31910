// Which addresses of the Windows web view are the page: the same as under the GTK shell's own
// scheme, and nothing under any other scheme or host.
#include "app/fenster/win/webansicht.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/fenster/seite.hpp"

namespace quendrel {
namespace {

TEST(WebSeitenInhaltTest, NurDieSeiteUnterIhrerWurzel) {
    constexpr std::string_view seite = "<!doctype html><title>Q</title>";
    struct Fall {
        const char* adresse;
        bool istSeite;
    };
    const Fall faelle[] = {
        {"https://quendrel.invalid/", true},
        {"https://quendrel.invalid/index.html", true},
        {"https://quendrel.invalid/index.html?x=1", true},
        {"https://quendrel.invalid/?x=1#oben", true},
        {"https://quendrel.invalid/andere.html", false},
        {"https://quendrel.invalid/index.html/mehr", false},
        {"https://quendrel.invalid/favicon.ico", false},
        {"https://quendrel.invalid.example/", false},
        {"https://quendrel.invalid", false},  // the runtime always adds the root's slash
        {"http://quendrel.invalid/", false},
        {"quendrel://app/index.html", false},  // the GTK shell's address is not this view's
        {"about:blank", false},
        {"", false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.adresse);
        const auto inhalt = webSeitenInhalt(f.adresse, seite);
        ASSERT_EQ(inhalt.has_value(), f.istSeite);
        if (inhalt) {
            EXPECT_EQ(*inhalt, seite);
        }
        EXPECT_EQ(istWebSeitenAdresse(f.adresse), f.istSeite);
    }
    EXPECT_TRUE(istWebSeitenAdresse(webSeitenAdresse));
    // Both shells take the same paths as the page.
    EXPECT_EQ(webSeitenInhalt(webSeitenAdresse, seite),
              seitenInhalt(std::string(seitenAdresse), seite));
}

}  // namespace
}  // namespace quendrel
