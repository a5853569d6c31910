// The three runs of the Claude Code tool (status, usage, login) and what their answers give.
// Each call runs the tool and waits for its end or time-out; any thread may call. A failed
// run gives the neutral answer (state -1, no readings).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/zeit.hpp"
#include "limits/limit_roh.hpp"
#include "limits/prozess.hpp"

namespace quendrel {

// Login state: -1 undetermined, 0 not logged in, 1 logged in; the plan name with a 1.
struct anmeldeAntwort {
    std::int64_t stand = -1;
    std::string abo;
};

// A run of `programm` in `ordner` with this process's environment and the configuration
// override applied. A stop request on `halt` ends it at once.
Lauf claudeLauf(const std::string& programm, std::vector<std::string> argumente, std::string ordner,
                std::chrono::milliseconds frist, std::stop_token halt = {});

// When QUENDREL_TEST_CONFIG is set and not empty, the run sees CLAUDE_CONFIG_DIR with its
// value instead of any inherited one.
void claudeUmgebung(Lauf& lauf);

// The status answer is a few hundred bytes; a longer one than this is no answer we know, and
// the run is stopped there rather than read on.
inline constexpr std::size_t hoechsteStatusAntwort = 64 * 1024;

// The status answer: one JSON object with loggedIn and subscriptionType.
anmeldeAntwort leseAnmeldeAntwort(std::string_view ausgabe);

// "auth status --json"; -1 when the run or its answer fails, also when the answer grows past
// `hoechsteStatusAntwort`.
anmeldeAntwort anmeldeStatus(const std::string& programm, const std::string& ordner,
                             std::chrono::milliseconds frist = std::chrono::seconds{20},
                             std::stop_token halt = {});

// "-p /usage …": none when the run gave no output at all, else the chosen readings (possibly
// empty), also from a run that failed or timed out. The run is stopped as soon as the reading
// has ended (see nutzungsLeser). `uhr` is the wall clock for the report.
std::optional<limitKarte> nutzungAbfragen(const std::string& programm, const std::string& ordner,
                                          std::chrono::milliseconds frist,
                                          std::function<Zeitpunkt()> uhr,
                                          std::stop_token halt = {});

// "auth login --claudeai" in our own working folder; returns when it ends or is killed.
void anmeldungLaufen(const std::string& programm, std::chrono::milliseconds frist,
                     std::stop_token halt = {});

}  // namespace quendrel
