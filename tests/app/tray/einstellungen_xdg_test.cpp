// Where Linux keeps the choices: the XDG configuration folder, and the older place they move
// from.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/tray/einstellungen.hpp"
#include "tests/app/temp_heim.hpp"
#include "tests/hilfen/umgebung.hpp"

namespace quendrel {
namespace {

class EinstellungenOrt : public TempHeim {};

TEST_F(EinstellungenOrt, ImXdgKonfigurationsordner) {
    EXPECT_EQ(einstellungsDatei(), konfig / "quendrel" / "einstellungen.json");
    EXPECT_EQ(alteEinstellungsDatei(), heim / ".quendrel" / "einstellungen.json");
    // Unset or relative (which the XDG rules call invalid): below the home folder.
    for (const auto& wert : {std::optional<std::string>{}, std::optional<std::string>{"relativ"}}) {
        test::Variable variable("XDG_CONFIG_HOME", wert);
        EXPECT_EQ(einstellungsDatei(), heim / ".config" / "quendrel" / "einstellungen.json");
    }
}

}  // namespace
}  // namespace quendrel
