// How the embedded dashboard page is served: its address, which addresses belong to it and the
// Content-Security-Policy it is delivered with. Pure rules; the window backend does the serving.
#pragma once

#include <optional>
#include <string_view>

namespace quendrel {

// The page is served from memory under a scheme of its own; nothing else is ever loaded.
inline constexpr std::string_view seitenSchema = "quendrel";
inline constexpr std::string_view seitenWurzel = "quendrel://app/";
inline constexpr std::string_view seitenAdresse = "quendrel://app/index.html";

// The page's index.html, embedded when the program is built.
std::string_view eingebetteteSeite();

// Allows the page's own inline style and script and nothing else: no fetches, images, fonts,
// frames, forms, plugins or base changes.
std::string_view sicherheitsRichtlinie();

// The body to serve for an address: `seite` for the page's root and its index.html (with any
// query or fragment), none for every other address. Navigations are allowed exactly where this
// yields a body.
std::optional<std::string_view> seitenInhalt(std::string_view adresse, std::string_view seite);

inline bool istSeitenAdresse(std::string_view adresse) {
    return seitenInhalt(adresse, {}).has_value();
}

}  // namespace quendrel
