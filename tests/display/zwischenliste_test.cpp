#include "display/zwischenliste.hpp"

#include <gtest/gtest.h>

namespace quendrel {
namespace {

using namespace std::chrono;

// Each step: the folder's time, the clock, and whether the ports must be listed anew.
struct schritt {
    std::optional<int> stempel;  // seconds
    int jetzt;                   // seconds
    bool neuGelistet;
};

struct fall {
    const char* name;
    std::vector<schritt> schritte;
    bool listeGelingt = true;
};

const fall faelle[] = {
    {"an unchanged folder keeps the listing",
     {{100, 200, true}, {100, 201, false}, {100, 5000, false}}},
    {"a changed folder lists anew", {{100, 200, true}, {150, 201, true}, {150, 202, false}}},
    {"a listing in the tick of a change is not kept",
     {{100, 101, true}, {100, 102, true}, {100, 103, false}}},
    {"a clock behind the folder's time keeps nothing", {{100, 50, true}, {100, 51, true}}},
    {"an unknown folder time keeps nothing",
     {{std::nullopt, 200, true}, {std::nullopt, 201, true}}},
    {"a failed listing is not kept", {{100, 200, true}, {100, 201, true}}, false},
};

TEST(Zwischenliste, ListsAnewOnlyWhenTheFolderOfDeviceNodesMayHaveChanged) {
    for (const fall& f : faelle) {
        Zwischenliste z;
        int gelistet = 0;
        const auto liste = [&]() -> std::optional<Zwischenliste::Liste> {
            ++gelistet;
            if (!f.listeGelingt) return std::nullopt;
            return Zwischenliste::Liste{{"/dev/ttyACM" + std::to_string(gelistet), true, "303A"}};
        };
        int erwartet = 0;
        std::string zuletzt;
        for (const schritt& s : f.schritte) {
            const auto zeit = [](int sek) { return Zeitpunkt{seconds{sek}}; };
            const auto stempel = s.stempel ? std::optional(zeit(*s.stempel)) : std::nullopt;
            const auto ergebnis = z.hole(stempel, zeit(s.jetzt), liste);
            erwartet += s.neuGelistet;
            EXPECT_EQ(gelistet, erwartet) << f.name << " at " << s.jetzt;
            ASSERT_EQ(ergebnis.has_value(), f.listeGelingt) << f.name;
            // A kept listing is handed out as it was.
            if (ergebnis && !s.neuGelistet) {
                EXPECT_EQ(ergebnis->front().name, zuletzt) << f.name;
            }
            if (ergebnis) zuletzt = ergebnis->front().name;
        }
    }
}

}  // namespace
}  // namespace quendrel
