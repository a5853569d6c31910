// One transcript line read as JSON: the members the ledger uses, by the strict rules (exact
// member names, else regardless of ASCII case; a member of the wrong type fails the line;
// token counts are JSON integers within 64 signed bits). Not thread-safe per parser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <simdjson.h>

namespace quendrel {

struct nutzung {
    std::int64_t Input = 0, Output = 0, CacheCreation = 0, CacheRead = 0;
};

struct nachricht {
    std::string_view ID, Model;
    std::optional<nutzung> Usage;
};

// Texts point into the parser (or the cleaned copy): valid until its next parse.
struct jsonZeile {
    std::string_view Type, Timestamp, RequestID, Cwd;
    std::optional<nachricht> Message;
};

class zeilenLeser {
public:
    // From this length on a line is read through its extract (ledger/auszug.hpp), whose peak
    // memory is a fraction of the DOM parser's: a line of 200 MB must not take gigabytes.
    static constexpr std::size_t standardAuszugAb = std::size_t{1} << 20;

    explicit zeilenLeser(std::size_t auszugAb = standardAuszugAb) : auszugAb_(auszugAb) {}

    // The members of `zeile`, or none when the line is not a single JSON object or a member
    // has the wrong type. `zeile` must be followed by simdjson::SIMDJSON_PADDING readable bytes
    // (their content does not matter). A line refused for invalid UTF-8, a lone surrogate or
    // an out-of-range number is read again as its cleaned copy.
    std::optional<jsonZeile> lies(std::string_view zeile);

    // Gives back the parser's memory after an unusually long line.
    void begrenzeSpeicher(std::size_t grenze);

private:
    std::optional<jsonZeile> liesAuszug(std::string_view zeile);

    std::size_t auszugAb_;
    simdjson::dom::parser parser_;
    simdjson::ondemand::parser auszugParser_;
    std::string auszug_;
    simdjson::padded_string ersatz_;
};

}  // namespace quendrel
