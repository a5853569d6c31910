#include "ledger/schluesselmenge.hpp"

#include <algorithm>
#include <cstring>
#include <functional>

namespace quendrel {

namespace {

// Blocks start small, for ledgers with few answers, and double up to this size.
constexpr std::size_t groessterBlock = 1 << 20;

std::string_view gespeicherterText(const char* p) {
    std::uint32_t laenge;
    std::memcpy(&laenge, p, sizeof laenge);
    return {p + sizeof laenge, laenge};
}

}  // namespace

std::size_t schluesselMenge::suche(std::string_view text, std::uint64_t hash) const {
    const std::size_t maske = plaetze_.size() - 1;
    for (std::size_t i = hash & maske;; i = (i + 1) & maske) {
        const platz& p = plaetze_[i];
        if (!p.text || (p.hash == hash && gespeicherterText(p.text) == text)) return i;
    }
}

const char* schluesselMenge::ablegen(std::string_view text) {
    const std::size_t bedarf = sizeof(std::uint32_t) + text.size();
    char* ziel;
    if (bedarf > groessterBlock) {
        // A key longer than a block gets one of its own; the current block stays in use.
        bloecke_.push_back(std::make_unique_for_overwrite<char[]>(bedarf));
        ziel = bloecke_.back().get();
    } else {
        if (bedarf > frei_) {
            naechsterBlock_ = std::min(2 * naechsterBlock_, groessterBlock);
            bloecke_.push_back(std::make_unique_for_overwrite<char[]>(naechsterBlock_));
            naechster_ = bloecke_.back().get();
            frei_ = naechsterBlock_;
        }
        ziel = naechster_;
        naechster_ += bedarf;
        frei_ -= bedarf;
    }
    const auto laenge = static_cast<std::uint32_t>(text.size());
    std::memcpy(ziel, &laenge, sizeof laenge);
    if (!text.empty()) std::memcpy(ziel + sizeof laenge, text.data(), text.size());
    return ziel;
}

void schluesselMenge::vergroessern() {
    std::vector<platz> alt(plaetze_.empty() ? 1024 : plaetze_.size() * 2);
    alt.swap(plaetze_);
    const std::size_t maske = plaetze_.size() - 1;
    for (const platz& p : alt) {
        if (!p.text) continue;
        std::size_t i = p.hash & maske;
        while (plaetze_[i].text) i = (i + 1) & maske;
        plaetze_[i] = p;
    }
}

bool schluesselMenge::einfuegen(std::string_view text) {
    // Keys longer than 4 GiB cannot occur: no line that long is ever parsed.
    if ((anzahl_ + 1) * 4 > plaetze_.size() * 3) vergroessern();
    const std::uint64_t hash = std::hash<std::string_view>{}(text);
    const std::size_t i = suche(text, hash);
    if (plaetze_[i].text) return false;
    plaetze_[i] = platz{hash, ablegen(text)};
    ++anzahl_;
    return true;
}

bool schluesselMenge::enthaelt(std::string_view text) const {
    if (plaetze_.empty()) return false;
    return plaetze_[suche(text, std::hash<std::string_view>{}(text))].text != nullptr;
}

}  // namespace quendrel
