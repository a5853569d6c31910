#include "app/fenster/win/webansicht.hpp"

#include <string>

#include "app/fenster/seite.hpp"

namespace quendrel {

std::optional<std::string_view> webSeitenInhalt(std::string_view adresse, std::string_view seite) {
    if (!adresse.starts_with(webSeitenWurzel)) return std::nullopt;
    // The page's own rule decides, under its own root, so both shells serve the same addresses.
    std::string alsSeite(seitenWurzel);
    alsSeite += adresse.substr(webSeitenWurzel.size());
    return seitenInhalt(alsSeite, seite);
}

}  // namespace quendrel
