#include "ledger/schluesselmenge.hpp"

#include <algorithm>
#include <cstring>
#include <functional>

namespace quendrel {

namespace {

// Blocks start small, for ledgers with few answers, and double up to this size.
constexpr std::size_t groessterBlock = 1 << 20;

// A key in its block: its values, its length, its bytes. Read and written by memcpy, as
// records are packed without regard to alignment.
constexpr std::size_t kopf = sizeof(schluesselMenge::angaben) + sizeof(std::uint32_t);

std::string_view gespeicherterText(const char* p) {
    std::uint32_t laenge;
    std::memcpy(&laenge, p + sizeof(schluesselMenge::angaben), sizeof laenge);
    return {p + kopf, laenge};
}

}  // namespace

std::size_t schluesselMenge::suche(std::string_view text, std::uint64_t hash) const {
    const std::size_t maske = plaetze_.size() - 1;
    for (std::size_t i = hash & maske;; i = (i + 1) & maske) {
        const platz& p = plaetze_[i];
        if (!p.text || (p.hash == hash && gespeicherterText(p.text) == text)) return i;
    }
}

char* schluesselMenge::ablegen(std::string_view text) {
    const std::size_t bedarf = kopf + text.size();
    char* ziel;
    if (bedarf > groessterBlock) {
        // A key longer than a block gets one of its own; the current block stays in use.
        bloecke_.push_back(std::make_unique_for_overwrite<char[]>(bedarf));
        blockBytes_ += bedarf;
        ziel = bloecke_.back().get();
    } else {
        if (bedarf > frei_) {
            naechsterBlock_ = std::min(2 * naechsterBlock_, groessterBlock);
            bloecke_.push_back(std::make_unique_for_overwrite<char[]>(naechsterBlock_));
            blockBytes_ += naechsterBlock_;
            naechster_ = bloecke_.back().get();
            frei_ = naechsterBlock_;
        }
        ziel = naechster_;
        naechster_ += bedarf;
        frei_ -= bedarf;
    }
    const auto laenge = static_cast<std::uint32_t>(text.size());
    std::memcpy(ziel + sizeof(angaben), &laenge, sizeof laenge);
    if (!text.empty()) std::memcpy(ziel + kopf, text.data(), text.size());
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

std::pair<std::size_t, bool> schluesselMenge::einfuegen(std::string_view text, angaben neu) {
    // Keys longer than 4 GiB cannot occur: no line that long is ever parsed.
    if ((anzahl_ + 1) * 4 > plaetze_.size() * 3) vergroessern();
    const std::uint64_t hash = std::hash<std::string_view>{}(text);
    const std::size_t i = suche(text, hash);
    if (plaetze_[i].text) return {i, false};
    plaetze_[i] = platz{hash, ablegen(text)};
    ++anzahl_;
    setze(i, neu);
    return {i, true};
}

schluesselMenge::angaben schluesselMenge::werte(std::size_t i) const {
    angaben a;
    std::memcpy(&a, plaetze_[i].text, sizeof a);
    return a;
}

void schluesselMenge::setze(std::size_t i, angaben a) {
    std::memcpy(plaetze_[i].text, &a, sizeof a);
    aeltester_ = std::min(aeltester_, a.stempel);
}

bool schluesselMenge::enthaelt(std::string_view text) const {
    if (plaetze_.empty()) return false;
    return plaetze_[suche(text, std::hash<std::string_view>{}(text))].text != nullptr;
}

std::size_t schluesselMenge::bytes() const {
    return plaetze_.capacity() * sizeof(platz) + blockBytes_ +
           bloecke_.capacity() * sizeof(bloecke_[0]);
}

void schluesselMenge::vergiss(std::int64_t grenze) {
    if (aeltester_ >= grenze) return;
    schluesselMenge rest;
    for (const platz& p : plaetze_) {
        if (!p.text) continue;
        angaben a;
        std::memcpy(&a, p.text, sizeof a);
        if (a.stempel >= grenze) rest.einfuegen(gespeicherterText(p.text), a);
    }
    *this = std::move(rest);
}

}  // namespace quendrel
