// When a limit warning is due: each limit warns once when its figure reaches 80 % and once
// when it reaches 95 %, per reset period. A period is known by its reset time; it ends when
// that time has passed or the limit reports a clearly different one. The first reading of a
// period that stands above a mark already counts as its crossing. Pure: the time is passed in.
// One object per program, fed by one thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/zeit.hpp"
#include "ledger/zusammenfassung.hpp"

namespace quendrel {

enum class Limit { Stunden5, Woche };

struct Warnung {
    Limit limit = Limit::Stunden5;
    int schwelle = 0;          // 80 or 95: the highest mark the figure has reached
    long long prozent = 0;     // the figure as the page shows it
    std::int64_t restMin = 0;  // minutes until the reset
    bool operator==(const Warnung&) const = default;
};

inline constexpr std::array<int, 2> warnSchwellen{80, 95};

class Warnungen {
public:
    // Looks at one set of readings taken at `jetzt`. Yields at most one warning per limit:
    // where a figure has passed both marks since the last look, only the higher one.
    std::vector<Warnung> Pruefen(const std::optional<LimitWerte>& werte, Zeitpunkt jetzt);

private:
    struct Periode {
        Zeitpunkt reset{};
        int gewarnt = 0;  // the highest mark already warned of in this period; 0: none
    };
    std::optional<Warnung> pruefe(Limit limit, const std::optional<LimitWert>& wert,
                                  Zeitpunkt jetzt);

    std::array<std::optional<Periode>, 2> perioden_;
};

// The notification's German texts: "5-Stunden-Limit bei 80 %" and
// "82 % verbraucht · Reset in 1 Std 12 Min".
std::string warnTitel(const Warnung& w);
std::string warnText(const Warnung& w);

}  // namespace quendrel
