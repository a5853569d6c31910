#include "ledger/projektname.hpp"

namespace quendrel {

namespace {

bool trenner(char c) {
    return c == '/' || c == '\\';
}

bool buchstabe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Length of the volume name at the start of `p`: a drive letter with its colon, or two
// separators, a server name, a separator and a share name.
std::size_t volumenLaenge(std::string_view p) {
    if (p.size() >= 2 && buchstabe(p[0]) && p[1] == ':') return 2;
    if (p.size() < 5 || !trenner(p[0]) || !trenner(p[1]) || trenner(p[2])) return 0;
    std::size_t i = 3;
    while (i < p.size() && !trenner(p[i])) ++i;  // server
    if (i + 1 >= p.size() || trenner(p[i + 1])) return 0;
    ++i;
    while (i < p.size() && !trenner(p[i])) ++i;  // share
    return i;
}

}  // namespace

std::string projektName(std::string_view cwd) {
    while (!cwd.empty() && trenner(cwd.back())) cwd.remove_suffix(1);
    if (cwd.empty()) return ".";
    cwd.remove_prefix(volumenLaenge(cwd));
    std::size_t i = cwd.size();
    while (i > 0 && !trenner(cwd[i - 1])) --i;
    cwd.remove_prefix(i);
    if (cwd.empty()) return "\\";
    return std::string(cwd);
}

}  // namespace quendrel
