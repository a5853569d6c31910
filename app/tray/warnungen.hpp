// When a limit warning is due: each limit warns once when its figure reaches 80 % and once
// when it reaches 95 %, per reset period. A period is known by its reset time; it ends when
// that time has passed or the limit reports a clearly different one. The first reading of a
// period that stands above a mark already counts as its crossing. Pure: the time is passed in.
// Besides: once per window of any cap when its forecast says it runs out before the reset,
// and once when a cap whose window brought a warning has reset. One object per program, fed
// by one thread.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/zeit.hpp"
#include "ledger/zusammenfassung.hpp"
#include "limits/vorschau.hpp"

namespace quendrel {

enum class Limit { Stunden5, Woche };

// A mark reached (80 %, 95 %), a forecast that the cap runs out before its reset, or a cap
// that has reset after a warning.
enum class WarnArt { Schwelle, Prognose, Reset };

struct Warnung {
    Limit limit = Limit::Stunden5;
    int schwelle = 0;          // 80 or 95: the highest mark the figure has reached
    long long prozent = 0;     // the figure as the page shows it
    std::int64_t restMin = 0;  // minutes until the reset
    WarnArt art = WarnArt::Schwelle;
    std::string schluessel{};  // forecast and reset: the cap's key ("woche:Opus"), its title and
    std::string titel{};       // the forecast's text
    std::string tempo{};
    bool operator==(const Warnung&) const = default;
};

// A forecast warns only once this share of the window has passed: in its first minutes a
// single burst would promise an early end that the rest of the window rarely keeps.
inline constexpr double prognoseAbSoll = 10;

inline constexpr std::array<int, 2> warnSchwellen{80, 95};

class Warnungen {
public:
    // Looks at one set of readings taken at `jetzt`. Yields at most one warning per limit:
    // where a figure has passed both marks since the last look, only the higher one.
    std::vector<Warnung> Pruefen(const std::optional<LimitWerte>& werte, Zeitpunkt jetzt);

    // Looks at one turn's forecasts: a forecast warning per cap and window, a reset warning
    // when a warned cap's window has ended (its reset passed, or a clearly later one shows).
    std::vector<Warnung> PruefenVorschau(const Vorschau& vorschau, Zeitpunkt jetzt);

private:
    struct Periode {
        Zeitpunkt reset{};
        int gewarnt = 0;  // the highest mark already warned of in this period; 0: none
    };
    std::optional<Warnung> pruefe(Limit limit, const std::optional<LimitWert>& wert,
                                  Zeitpunkt jetzt);

    struct Fenster {
        Zeitpunkt reset{};
        std::string titel;
        long long prozent = 0;  // the last figure seen
        bool gewarnt = false;   // a mark or the forecast was warned of in this window
        bool prognose = false;  // the forecast was warned of in this window
    };
    std::array<std::optional<Periode>, 2> perioden_;
    std::map<std::string, Fenster, std::less<>> fenster_;
};

// The notification's German texts: "5-Stunden-Limit bei 80 %" and
// "82 % verbraucht · Reset in 1 Std 12 Min"; "Woche · Opus: Limit vor dem Reset erreicht" and
// "Limit erreicht gegen 16:20 (Reset 17:00) · 64 % verbraucht"; "Woche · Opus zurückgesetzt"
// and "Das Limit ist wieder frei (zuletzt 97 %)".
std::string warnTitel(const Warnung& w);
std::string warnText(const Warnung& w);

}  // namespace quendrel
