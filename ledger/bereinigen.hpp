// The cleaned copy of a transcript line that the JSON parser refused for its characters or
// numbers rather than its structure. Claude Code copies tool output into transcripts, so a
// cut-off emoji (invalid UTF-8 or a lone surrogate escape) does occur; dropping the answer
// would lose its tokens. Pure function; any thread.
#pragma once

#include <string>
#include <string_view>

namespace quendrel {

// `zeile` with, inside strings, every byte that is not part of a valid UTF-8 sequence
// replaced by U+FFFD and every lone surrogate escape replaced by \ufffd; and every
// well-formed number that is not an integer within 64 bits (which the parser may refuse as
// out of range) replaced by 0.5, so that it still fails where an integer is required.
// Everything else, including any broken structure, is copied unchanged.
std::string bereinigt(std::string_view zeile);

}  // namespace quendrel
