// The page's side of the call bridge: the script every page gets before its own runs, the
// messages that script posts to the window shell and the script that settles a page call.
// Pure text work, the same for every window backend.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/fenster/fenster.hpp"

namespace quendrel {

// window.App.<name>(…): the call `id` of the current page, its arguments as a JSON array text.
struct SeitenAufruf {
    std::uint64_t id = 0;
    std::string name;
    std::string argumenteJson;
};
// window.Fenster.setzeGroesse(breite, hoehe), as the page passed them.
struct GroessenWunsch {
    double breite = 0;
    double hoehe = 0;
};
// The primary button went down on an element marked `--fenster-ziehen: drag`.
struct ZiehWunsch {};

using SeitenNachricht = std::variant<SeitenAufruf, GroessenWunsch, ZiehWunsch>;

// Reads one message the bridge script posted. None for anything else: not a JSON object, an
// unknown kind, a member missing or of the wrong type, arguments that are not a JSON array.
std::optional<SeitenNachricht> leseSeitenNachricht(std::string_view json);

// The script that settles call `id` on the page: resolves it with the decoded JSON result, or
// rejects it with the error text. The text travels as a string literal, never as code.
std::string antwortSkript(std::uint64_t id, const Ergebnis& ergebnis);

// The script added to the page before the page's own: window.App with its four operations,
// window.Fenster.setzeGroesse and the drag regions. `kanal` is a JavaScript expression,
// evaluated once when the script runs, that yields a function posting one text to the shell.
std::string brueckenSkript(std::string_view kanal);

}  // namespace quendrel
