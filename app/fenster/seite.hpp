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

// The page's index.html as embedded when the program is built (app/seite_einbetten.cmake), its
// font included. It carries its own Content-Security-Policy as a meta element: only its own
// style and script blocks, by their SHA-256, so an inline script or style slipped into it is
// refused.
std::string_view eingebetteteSeite();

// What every page the shell serves may do: inline style and script, fonts from data: addresses,
// and nothing else: no fetches, images, frames, forms, plugins or base changes. The embedded
// page narrows this further with its own policy; both apply.
std::string_view sicherheitsRichtlinie();

// The body to serve for an address: `seite` for the page's root and its index.html (with any
// query or fragment), none for every other address. Navigations are allowed exactly where this
// yields a body.
std::optional<std::string_view> seitenInhalt(std::string_view adresse, std::string_view seite);

inline bool istSeitenAdresse(std::string_view adresse) {
    return seitenInhalt(adresse, {}).has_value();
}

}  // namespace quendrel
