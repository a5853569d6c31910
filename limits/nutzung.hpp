// Reading the usage answer of the Claude Code tool as it arrives: one JSON object per line,
// a text candidate from the last "result" line and a list candidate from the last line with
// usage_report.rate_limits.limits. Used by one thread at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <simdjson.h>

#include "base/zeit.hpp"
#include "limits/ablesungen.hpp"

namespace quendrel {

// A line must fit, with its line feed, into 8 MiB; a longer one ends the reading, and only
// the lines before it count.
inline constexpr std::size_t hoechsteZeile = 8 * 1024 * 1024;

// The whole answer is a few KiB. Past this much the reading ends as at a line that is too
// long: the lines that ended before count, the one cut there does not. Room for a few lines
// of the longest kind, and a bound on the time a tool that writes without end costs us.
inline constexpr std::size_t hoechsteAntwort = 32 * 1024 * 1024;

class nutzungsLeser {
public:
    // `uhr` gives the current time against which the text report's reset phrases are read.
    explicit nutzungsLeser(std::function<Zeitpunkt()> uhr);

    // Takes the next piece of output; lines may be split anywhere between pieces. False once
    // the reading has ended and further pieces would change nothing.
    bool hinzufuegen(std::string_view stueck);

    // After the last piece: none when there was no output at all, else the list candidate
    // when it holds a reading, else the text candidate (possibly empty); with the extra-usage
    // credits of the list's line added to a map that is not empty.
    std::optional<limitKarte> ergebnis();

private:
    void zeile(std::string_view text);
    void zeileAbschliessen();
    void abbrechen();

    std::function<Zeitpunkt()> uhr_;
    simdjson::dom::parser parser_;
    std::string puffer_;
    bool ausgabe_ = false;
    std::size_t gelesen_ = 0;
    bool abgebrochen_ = false;
    std::optional<limitKarte> liste_;
    std::optional<limitKarte> text_;
    std::optional<limitRoh> extra_;
};

}  // namespace quendrel
