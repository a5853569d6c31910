// The extract of a long transcript line: the same line cut down to the members the ledger
// reads (type, timestamp, requestId, cwd, message with id, model and usage with its four
// counts, each in any letter case), in their order, with every other member left out once
// it has been checked. The DOM parser needs some thirteen bytes for each byte of a line full
// of small values; checking the line value by value on demand needs at most about five
// (simdjson's index of the line), and the extract is small. Reading the extract gives what
// reading the whole line gives. Not thread-safe per parser.
#pragma once

#include <string>
#include <string_view>

#include <simdjson.h>

namespace quendrel {

// Writes the extract of `zeile` to `aus`. SUCCESS, or the error of the first value that is not
// valid JSON, as parsing the whole line would have found it. A line that is not one object
// gives INCORRECT_TYPE, text after the object TRAILING_CONTENT. `zeile` must be followed by
// simdjson::SIMDJSON_PADDING readable bytes.
simdjson::error_code auszug(simdjson::ondemand::parser& parser, std::string_view zeile,
                            std::string& aus);

}  // namespace quendrel
