#include "display/schonung.hpp"

#include <algorithm>

namespace quendrel {

void Schonung::behalteNur(const std::vector<std::string>& vorhanden) {
    std::erase_if(ports_, [&](const auto& eintrag) {
        return std::find(vorhanden.begin(), vorhanden.end(), eintrag.first) == vorhanden.end();
    });
}

bool Schonung::ruht(const std::string& name, MonoZeit jetzt) const {
    const auto it = ports_.find(name);
    return it != ports_.end() && jetzt < it->second.bis;
}

void Schonung::fehlgeschlagen(const std::string& name, MonoZeit jetzt) {
    auto& r = ports_[name];
    r.dauer =
        r.dauer == Dauer::zero() ? Dauer(ersteRuhe) : std::min<Dauer>(2 * r.dauer, laengsteRuhe);
    r.bis = jetzt + r.dauer;
}

void Schonung::gelungen(const std::string& name) {
    ports_.erase(name);
}

}  // namespace quendrel
