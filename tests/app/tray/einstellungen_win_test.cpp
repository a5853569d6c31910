// Windows keeps the choices where they have always been, and has no older place to move from.
#include <gtest/gtest.h>

#include "app/tray/einstellungen.hpp"
#include "tests/app/temp_heim.hpp"

namespace quendrel {
namespace {

class EinstellungenOrt : public TempHeim {};

TEST_F(EinstellungenOrt, NebenDerStartmarke) {
    EXPECT_EQ(einstellungsDatei(), heim / ".quendrel" / "einstellungen.json");
    EXPECT_TRUE(alteEinstellungsDatei().empty());
}

}  // namespace
}  // namespace quendrel
