#include <vector>

#include "ledger/verbrauch.hpp"

namespace quendrel {

namespace {

bool nurZiffern(std::string_view s) {
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string_view ohneRand(std::string_view s) {
    constexpr std::string_view leer = " \t\n\v\f\r";
    const auto anfang = s.find_first_not_of(leer);
    if (anfang == std::string_view::npos) return {};
    return s.substr(anfang, s.find_last_not_of(leer) - anfang + 1);
}

}  // namespace

std::string modellName(std::string_view id) {
    std::string_view rest = id;
    if (rest.starts_with("claude-")) rest.remove_prefix(7);
    std::vector<std::string_view> teile;
    for (std::size_t anfang = 0;;) {
        const std::size_t strich = rest.find('-', anfang);
        teile.push_back(rest.substr(anfang, strich - anfang));
        if (strich == std::string_view::npos) break;
        anfang = strich + 1;
    }
    if (teile.front().empty()) return std::string(id);

    std::string name(teile.front());
    if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    name += ' ';
    bool erste = true;
    for (std::size_t i = 1; i < teile.size(); ++i) {
        // Short numeric parts are version numbers; a date or a word is not.
        if (teile[i].size() > 2 || !nurZiffern(teile[i])) continue;
        if (!erste) name += '.';
        name += teile[i];
        erste = false;
    }
    std::string ergebnis(ohneRand(name));
    if (ergebnis.size() > 14) ergebnis.resize(14);
    return ergebnis;
}

}  // namespace quendrel
