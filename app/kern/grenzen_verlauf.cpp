/*
 * Turns one refresh's limits into history rows, and history rows back into series of time and
 * percentage. Both directions look up the same table of kind words, so what alsAblesungen writes,
 * alsMessreihen can read again.
 */
#include "app/kern/grenzen_verlauf.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace quendrel {

namespace {

// Stored rows carry these words: changing one makes alsMessreihen skip the rows already written
// with it.
constexpr std::array<std::pair<LimitArt, std::string_view>, 5> artWorte{{
    {LimitArt::Sitzung, "session"},
    {LimitArt::Woche, "weekly_all"},
    {LimitArt::WocheTeil, "weekly_scoped"},
    {LimitArt::Monat, "monthly"},
    {LimitArt::Extra, "extra_usage"},
}};

std::string_view wort(LimitArt art) {
    for (const auto& [a, w] : artWorte)
        if (a == art) return w;
    return {};
}

std::optional<LimitArt> art(std::string_view wort) {
    for (const auto& [a, w] : artWorte)
        if (w == wort) return a;
    return std::nullopt;
}

}  // namespace

std::vector<LimitAblesung> alsAblesungen(Zeitpunkt zeit, const limitKarte& werte) {
    std::vector<LimitAblesung> zeilen;
    for (const auto& [schluessel, roh] : werte) {
        LimitAblesung a;
        a.Zeit = zeit;
        a.Art = std::string(wort(roh.art));
        a.Name = roh.name;
        a.Prozent = roh.p;
        // An extra-usage row leaves Reset at its default.
        if (roh.art != LimitArt::Extra) a.Reset = roh.reset;
        zeilen.push_back(std::move(a));
    }
    return zeilen;
}

Messreihen alsMessreihen(const std::vector<LimitAblesung>& zeilen) {
    Messreihen reihen;
    for (const LimitAblesung& z : zeilen) {
        const auto a = art(z.Art);
        if (!a) continue;
        // Points keep the order of the rows within their limit's series.
        reihen[limitSchluessel(*a, z.Name)].push_back({z.Zeit, z.Prozent});
    }
    return reihen;
}

}  // namespace quendrel
