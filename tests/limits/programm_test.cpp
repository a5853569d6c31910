// The shared part of finding the tool: folder patterns and the choice among candidates.
#include "limits/programm.hpp"

#include <gtest/gtest.h>

#include "tests/limits/hilfen.hpp"

namespace quendrel {
namespace {

namespace fs = std::filesystem;

TEST(MusterTreffer, EachStarIsOneFolderLevelAndMatchesComeInDescendingByteOrder) {
    test::TempOrdner platz;
    const fs::path basis = platz / pfadAus("J\xC3\xBCrgen");
    for (const char* datei :
         {"v/1.0.100/claude.exe", "v/1.0.93/claude.exe", "v/2.0.1/claude.exe", "v/1.9.9/claude.exe",
          "v/.versteckt/claude.exe", "v/\xC3\xA4/claude.exe", "v/leer/anderes.exe",
          "v/tief/1/claude.exe", "v/ordner/claude.exe/innen"})
        test::schreibe(basis / pfadAus(datei), "");
    test::schreibe(basis / "v" / "datei", "");  // no folder: nothing below it
    auto mit = [&](const char* ordner) {
        return pfadText(basis / "v" / pfadAus(ordner) / "claude.exe");
    };

    // A folder named like the program matches too; telling files from folders is the
    // candidates' choice.
    EXPECT_EQ(musterTreffer(basis, {"v", "*", "claude.exe"}),
              (std::vector<std::string>{mit("\xC3\xA4"), mit("ordner"), mit("2.0.1"), mit("1.9.9"),
                                        mit("1.0.93"), mit("1.0.100"), mit(".versteckt")}));
    EXPECT_EQ(musterTreffer(basis, {"v", "*", "*", "claude.exe"}),
              (std::vector<std::string>{pfadText(basis / "v" / "tief" / "1" / "claude.exe")}));
    EXPECT_EQ(musterTreffer(basis, {"v", "2.0.1", "claude.exe"}),
              (std::vector<std::string>{mit("2.0.1")}));
    EXPECT_EQ(musterTreffer(basis, {"v", "3.0.0", "claude.exe"}), std::vector<std::string>{});
    EXPECT_EQ(musterTreffer(basis / "fehlt", {"*", "claude.exe"}), std::vector<std::string>{});
}

TEST(MusterTreffer, ARelativeBaseGivesNothing) {
    test::TempOrdner platz;
    test::schreibe(platz / "heim" / "a" / "claude.exe", "");
    test::Ordnerwechsel hier(platz.pfad());
    const struct {
        const char* basis;
        std::vector<std::string_view> teile;
    } faelle[] = {
        {"", {"heim", "a", "claude.exe"}},
        {".", {"heim", "a", "claude.exe"}},
        {"heim", {"a", "claude.exe"}},
        {"heim", {"*", "claude.exe"}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(musterTreffer(pfadAus(f.basis), f.teile), std::vector<std::string>{}) << f.basis;
}

TEST(MusterText, StarRunsBecomeOneEllipsis) {
    const std::string t(1, static_cast<char>(fs::path::preferred_separator));
    EXPECT_EQ(musterText("~", {"a", "claude"}), "~" + t + "a" + t + "claude");
    EXPECT_EQ(musterText("%APPDATA%", {"a", "*", "claude"}),
              "%APPDATA%" + t + "a" + t + "\xE2\x80\xA6" + t + "claude");
    EXPECT_EQ(musterText("~", {"*", "*", "b", "*", "claude"}),
              "~" + t + "\xE2\x80\xA6" + t + "b" + t + "\xE2\x80\xA6" + t + "claude");
}

TEST(ErsterKandidat, FirstThatExistsAndIsNoFolder) {
    test::TempOrdner platz;
    const fs::path ordner = platz / pfadAus(
                                        "\xC3\xBC"
                                        "ber");
    test::schreibe(ordner / "datei", "");
    test::schreibe(ordner / "ordner" / "x", "");
    const std::string fehlt = pfadText(ordner / "fehlt"), datei = pfadText(ordner / "datei"),
                      folder = pfadText(ordner / "ordner");
    EXPECT_EQ(ersterKandidat({fehlt, folder, datei, fehlt}), datei);
    EXPECT_EQ(ersterKandidat({fehlt, folder}), "");
    EXPECT_EQ(ersterKandidat({}), "");
}

}  // namespace
}  // namespace quendrel
