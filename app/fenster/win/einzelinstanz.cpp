/*
 * Packs a launch into one byte string and unpacks it again: the mark, the folder, then the
 * arguments in order, each text closed by a zero byte. Writer and reader must agree on this order.
 */
#include "app/fenster/win/einzelinstanz.hpp"

#include <algorithm>
#include <iterator>

namespace quendrel {

namespace {

// Every text ends in a zero byte; the mark keeps bytes from anywhere else from counting.
constexpr std::string_view kennung{"quendrel-start-1\0", 17};

void haengeAn(std::string& nachricht, std::string_view text) {
    // A zero byte inside a text would split it in two on reading, so the text is cut there;
    // without one, npos keeps it whole.
    nachricht += text.substr(0, text.find('\0'));
    nachricht += '\0';
}

}  // namespace

std::string startNachricht(const Start& start) {
    std::string nachricht(kennung);
    haengeAn(nachricht, start.ordner);
    for (const auto& argument : start.argumente) haengeAn(nachricht, argument);
    return nachricht;
}

std::optional<Start> leseStartNachricht(std::string_view nachricht) {
    if (!nachricht.starts_with(kennung)) return std::nullopt;
    nachricht.remove_prefix(kennung.size());
    std::vector<std::string> texte;
    while (!nachricht.empty()) {
        const auto ende = nachricht.find('\0');
        // Bytes after the last zero mean the message was cut short.
        if (ende == std::string_view::npos) return std::nullopt;
        texte.emplace_back(nachricht.substr(0, ende));
        nachricht.remove_prefix(ende + 1);
    }
    // The folder must be there, though it may be empty; the argument list may be missing.
    if (texte.empty()) return std::nullopt;
    Start start;
    start.ordner = std::move(texte.front());
    start.argumente.assign(std::make_move_iterator(texte.begin() + 1),
                           std::make_move_iterator(texte.end()));
    return start;
}

bool bittetUmEnde(const Start& start) {
    const auto& a = start.argumente;
    // The search skips the program's own name, and the size test keeps `begin() + 1` valid for an
    // empty list.
    return a.size() > 1 && std::find(a.begin() + 1, a.end(), "--beenden") != a.end();
}

}  // namespace quendrel
