#include <gtest/gtest.h>

#include "ledger/projektname.hpp"
#include "ledger/verbrauch.hpp"

namespace quendrel {
namespace {

TEST(ProjektName, LastElementOfWindowsAndPosixPaths) {
    const std::pair<const char*, const char*> faelle[] = {
        {"C:\\Users\\anna\\webshop\\", "webshop"},
        {"/home/anna/webshop", "webshop"},
        {"/home/anna/webshop///", "webshop"},
        {"C:\\", "\\"},
        {"C:", "\\"},
        {"c:relativ", "relativ"},
        {"\\\\server\\share", "\\"},
        {"\\\\server\\share\\projekt\\", "projekt"},
        {"//server/share/projekt", "projekt"},
        {"\\\\server", "server"},
        {"/", "."},
        {"\\/\\", "."},
        {"webshop", "webshop"},
        {"a/b\\c", "c"},
        {"/home/anna/caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& [cwd, name] : faelle) EXPECT_EQ(projektName(cwd), name) << cwd;
}

TEST(ModellName, DisplayNames) {
    const std::pair<const char*, const char*> faelle[] = {
        {"claude-sonnet-4-5-20250929", "Sonnet 4.5"},
        {"claude-opus-4-1", "Opus 4.1"},
        {"claude-opus-4", "Opus 4"},
        {"claude-opus-123", "Opus"},
        {"claude-3-5-haiku", "3 5"},
        {"claude-opus--4", "Opus .4"},
        {"claude-verylongname-10", "Verylongname 1"},
        {"gpt-4o", "Gpt"},
        {"claude-", "claude-"},
        {"", ""},
        {"claude--4", "claude--4"},
        {"claude", "Claude"},
        {"haiku", "Haiku"},
    };
    for (const auto& [id, name] : faelle) EXPECT_EQ(modellName(id), name) << id;
}

TEST(Sortiert, LargestFirstEachOnce) {
    const std::unordered_map<std::string, std::int64_t> summen = {
        {"a", 5}, {"b", -1}, {"c", 70}, {"d", 5}, {"e", 0}};
    const std::vector<rang> liste = sortiert(summen);
    ASSERT_EQ(liste.size(), summen.size());
    for (std::size_t i = 1; i < liste.size(); ++i) EXPECT_GE(liste[i - 1].wert, liste[i].wert);
    for (const rang& r : liste) EXPECT_EQ(summen.at(r.name), r.wert);
    EXPECT_TRUE(sortiert({}).empty());
}

}  // namespace
}  // namespace quendrel
