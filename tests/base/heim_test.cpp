#include "base/heim.hpp"

#include <gtest/gtest.h>

#include "base/pfad.hpp"
#include "tests/hilfen/umgebung.hpp"

namespace quendrel {
namespace {

// HOME on POSIX, USERPROFILE on Windows; a letter outside ASCII (and outside many an ANSI
// code page) survives on both.
TEST(Heim, ProfileFolderFromTheEnvironment) {
    for (const char* ordner : {"C:\\Users\\J\xC3\xBCrgen", "/home/\xE5\xB0\x8F\xE6\x9E\x97"}) {
        const test::Variable home("HOME", ordner), profil("USERPROFILE", ordner);
        EXPECT_EQ(pfadText(heimOrdner()), ordner);
    }
}

// A path below a folder names the folder by a word; anything else stays as it is.
TEST(PfadTextMit, NamesTheBaseOnlyForPathsBelowIt) {
    const bool windows = std::filesystem::path::preferred_separator == '\\';
    const std::string t(1, static_cast<char>(std::filesystem::path::preferred_separator));
    const std::string wurzel = windows ? "C:" + t + "Users" : t + "home";
    const auto basis = pfadAus(wurzel + t + "J\xC3\xBCrgen");
    const auto unten = basis / ".claude" / "projects";
    EXPECT_EQ(pfadTextMit(unten, basis, "~"), "~" + t + ".claude" + t + "projects");
    EXPECT_EQ(pfadTextMit(basis, basis, "~"), "~");
    const auto daneben = pfadAus(wurzel + t + "J\xC3\xBCrgen2" + t + "x");
    EXPECT_EQ(pfadTextMit(daneben, basis, "~"), pfadText(daneben));
    EXPECT_EQ(pfadTextMit(unten, {}, "~"), pfadText(unten));  // no home folder known
}

}  // namespace
}  // namespace quendrel
