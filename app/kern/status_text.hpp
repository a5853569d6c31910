// quendrel-status without its platform: the options, the usage and version texts, and the
// readable form of a state record. Pure functions, callable from any thread; they never fail.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/kern/zustand.hpp"
#include "base/lesbar.hpp"
#include "verlauf/auszug.hpp"

namespace quendrel {

// The readable form of a record, one line per fact, UTF-8, ending in a newline.
// `limitsAbgefragt` says whether the Claude tool was asked: without it the limits and the
// login state are unknown rather than missing.
std::string alsText(const Zustand& z, bool limitsAbgefragt);

// What one run of quendrel-status writes and returns.
struct StatusErgebnis {
    int status = 0;
    std::string aus;     // standard output
    std::string fehler;  // standard error
};

// One run with the given arguments (without the program's name). `zustand` is asked for the
// record only when one is to be printed; its argument says whether to ask the Claude tool first.
// With --verlauf, `verlauf` is asked instead for the history of the last days.
StatusErgebnis statusLauf(const std::vector<std::string_view>& argumente,
                          const std::function<Zustand(bool limits)>& zustand,
                          const std::function<VerlaufAuszug(int tage)>& verlauf = {});

}  // namespace quendrel
