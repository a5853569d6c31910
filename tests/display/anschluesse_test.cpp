#include <gtest/gtest.h>

#include <algorithm>

#include "display/display.hpp"
#include "display/feste_anschluesse.hpp"
#include "display/seriell.hpp"

namespace quendrel {
namespace {

using liste = std::vector<AnschlussAngaben>;
using namen = std::vector<std::string>;

TEST(SucheAnschluesse, OrdersEspressifFirstAndFiltersBridges) {
    const struct {
        const char* was;
        std::optional<liste> ports;
        namen erwartet;
    } faelle[] = {
        {"enumeration fails", std::nullopt, {}},
        {"no ports", liste{}, {}},
        {"303A before bridges, order kept in each group",
         liste{{"/dev/ttyUSB0", true, "1A86"},
               {"/dev/ttyACM1", true, "303A"},
               {"/dev/ttyUSB1", true, "0403"},
               {"/dev/ttyACM0", true, "303A"},
               {"/dev/ttyUSB2", true, "10C4"}},
         {"/dev/ttyACM1", "/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"}},
        {"vendor ids in any letter case",
         liste{{"COM4", true, "10c4"}, {"COM3", true, "303a"}},
         {"COM3", "COM4"}},
        {"/dev/tty. names only barred for bridges",
         liste{{"/dev/tty.usbserial", true, "0403"},
               {"/dev/cu.usbserial", true, "0403"},
               {"/dev/tty.usbmodem1", true, "303A"}},
         {"/dev/tty.usbmodem1", "/dev/cu.usbserial"}},
        {"not USB, other vendors, odd ids",
         liste{{"/dev/ttyS0", false, "303A"},
               {"/dev/ttyUSB3", true, "2341"},
               {"/dev/ttyUSB4", true, ""},
               {"/dev/ttyUSB5", true, "303A0"},
               {"/dev/ttyUSB6", true, "0x303A"}},
         {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        FesteAnschluesse zugang(f.ports, echterSeriellZugang());
        EXPECT_EQ(sucheAnschluesse(zugang), f.erwartet);
        const auto kandidaten = sucheKandidaten(zugang);
        ASSERT_EQ(kandidaten.has_value(), f.ports.has_value());
        for (const auto& k : kandidaten.value_or(std::vector<Kandidat>{})) {
            const auto& p = *std::find_if(f.ports->begin(), f.ports->end(),
                                          [&](const auto& p) { return p.name == k.name; });
            EXPECT_EQ(k.bruecke, p.herstellerId != "303A" && p.herstellerId != "303a") << k.name;
        }
    }
}

TEST(Display, WithoutCandidatesStaysUnconnectedAndSendsNothing) {
    FesteAnschluesse leer(liste{{"/dev/ttyS0", false, ""}}, echterSeriellZugang());
    FesteAnschluesse fort(liste{alsDisplayAnschluss("/nicht/vorhanden")}, echterSeriellZugang());
    for (FesteAnschluesse* zugang : {&leer, &fort}) {
        Display display(*zugang);
        EXPECT_FALSE(display.Verbinden());
        EXPECT_FALSE(display.Senden(Zusammenfassung{}));
        const auto s = display.Status();
        EXPECT_FALSE(s.verbunden);
        EXPECT_EQ(s.name, "");
        EXPECT_EQ(s.firmware, "");
    }
}

// The platform's own listing (libserialport, SetupAPI) works here and gives well-formed ports;
// which devices it finds is for a real machine to show.
TEST(SeriellZugang, ThePlatformListingGivesWellFormedPorts) {
    const auto ports = echterSeriellZugang().Aufzaehlen();
    ASSERT_TRUE(ports);
    for (const auto& p : *ports) {
        EXPECT_FALSE(p.name.empty());
        if (!p.usb) {
            EXPECT_EQ(p.herstellerId, "");
        } else if (!p.herstellerId.empty()) {
            EXPECT_EQ(p.herstellerId.size(), 4u);
        }
    }
}

}  // namespace
}  // namespace quendrel
