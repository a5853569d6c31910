/*
 * Decides by text comparison alone which addresses get the page body, and supplies the policy
 * text.
 */
#include "app/fenster/seite.hpp"

namespace quendrel {

std::string_view sicherheitsRichtlinie() {
    // form-action, base-uri and frame-ancestors do not fall back to default-src.
    return "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
           "font-src data:; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

std::optional<std::string_view> seitenInhalt(std::string_view adresse, std::string_view seite) {
    if (!adresse.starts_with(seitenWurzel)) return std::nullopt;
    auto pfad = adresse.substr(seitenWurzel.size());
    // "index.html?x=1#a" becomes "index.html"; with neither sign present the search yields npos
    // and the whole rest is kept.
    pfad = pfad.substr(0, pfad.find_first_of("?#"));
    if (pfad.empty() || pfad == "index.html") return seite;
    return std::nullopt;
}

}  // namespace quendrel
