#include "display/zwischenliste.hpp"

namespace quendrel {

std::optional<Zwischenliste::Liste> Zwischenliste::hole(
    std::optional<Zeitpunkt> stempel, Zeitpunkt jetzt,
    const std::function<std::optional<Liste>()>& liste) {
    if (letzte_ && stempel && *stempel == stempel_) return letzte_;
    std::optional<Liste> neu = liste();
    // A clock behind the folder's time is no proof that the tick has passed.
    const bool sicher = stempel && neu && jetzt >= *stempel + unsicher;
    letzte_ = sicher ? neu : std::nullopt;
    if (sicher) stempel_ = *stempel;
    return neu;
}

}  // namespace quendrel
