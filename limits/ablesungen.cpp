/*
 * Turns usage data into limit readings, either from parsed JSON or from a plain-text report. For
 * text, a pattern cuts out the percentage and the reset phrase, prozent and resetZeit turn them
 * into values, and a reading is stored only if both succeed. For JSON, small helpers look up a
 * member and check its type, so a missing member and one of the wrong type end the same way. Both
 * paths build their map keys with limitSchluessel, so a limit has the same key whichever source it
 * came from.
 */
#include "limits/ablesungen.hpp"

#include <re2/re2.h>

#include <charconv>
#include <cmath>

#include "base/json_lesen.hpp"

namespace quendrel {

namespace {

using namespace std::chrono_literals;

// Latin-1 makes every byte one character: a stray invalid UTF-8 byte in a report line is
// then just another character of `[^\n]`, and the letter classes stay ASCII.
RE2::Options musterOptionen() {
    RE2::Options o;
    o.set_encoding(RE2::Options::EncodingLatin1);
    o.set_log_errors(false);
    return o;
}

// Group 1 is the percentage, group 2 the rest of the line after "resets ". The pattern is compiled
// on the first call and then shared; initialisation of a local static is thread-safe.
const RE2& sitzungsMuster() {
    static const RE2 muster(R"(Current session:\s*(\d+(?:\.\d+)?)% used[^\n]*?resets ([^\n]+))",
                            musterOptionen());
    return muster;
}

const RE2& wochenMuster() {
    static const RE2 muster(
        R"(Current week \(all models\):\s*(\d+(?:\.\d+)?)% used[^\n]*?resets ([^\n]+))",
        musterOptionen());
    return muster;
}

// The per-model lines: "Current week (Sonnet only): 62% used · resets 3am". The name stops
// at the closing parenthesis; "all models" is the line above.
const RE2& teilMuster() {
    static const RE2 muster(
        R"(Current week \(([^()\n]+?)(?: only)?\):\s*(\d+(?:\.\d+)?)% used[^\n]*?resets ([^\n]+))",
        musterOptionen());
    return muster;
}

// The tool writes "Mar 14 at 9:30am" as well as "Dec 19, 9:30am" and "Jan 2, 2027, 3:05pm".
const RE2& zeitMuster() {
    // resetZeit reads the groups by number: 1 month, 2 day, 3 year, 4 hour, 5 minute, 6 am or pm.
    // The date part is optional as a whole, so groups 1 to 3 are empty for "3pm".
    static const RE2 muster(R"((?i)(?:([A-Za-z]{3})[a-z]*\.? (\d{1,2})(?:,? (\d{4}))?(?: at|,) )?)"
                            R"((\d{1,2})(?::(\d{2}))?\s*(am|pm))",
                            musterOptionen());
    return muster;
}

// Both conversions only re-wrap pointer and length. Groups a pattern returns therefore point into
// the caller's text and must not outlive it.
re2::StringPiece stueck(std::string_view text) {
    return {text.data(), text.size()};
}
std::string_view sicht(re2::StringPiece text) {
    return {text.data(), text.size()};
}

// At most four ASCII digits, as the patterns guarantee.
int zahl(re2::StringPiece ziffern) {
    int wert = 0;
    for (const char c : ziffern) wert = wert * 10 + (c - '0');
    return wert;
}

// Needs at least three letters, which group 1 of zeitMuster guarantees. Setting bit 0x20 lowers an
// ASCII letter, so "Mar" and "MAR" both find "mar".
std::optional<int> monat(re2::StringPiece name) {
    char klein[3];
    for (int i = 0; i < 3; ++i) klein[i] = static_cast<char>(name[i] | 0x20);
    for (const auto& [kurz, nummer] : monate)
        if (kurz == std::string_view(klein, 3)) return nummer;
    return std::nullopt;
}

// Digits with an optional decimal part. Too many digits for a double give no percentage
// (infinity has no JSON form); too many zeros after the point give 0.
std::optional<double> prozent(std::string_view text) {
    double wert = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    if (fehler == std::errc::result_out_of_range) {
        // from_chars reports the same error for too large and too small, so the digits before the
        // point decide: only zeros there means a tiny value, anything else a huge one.
        const std::string_view ganz = text.substr(0, text.find('.'));
        if (ganz.find_first_not_of('0') == std::string_view::npos) return 0.0;
        return std::nullopt;
    }
    if (fehler != std::errc{} || !std::isfinite(wert)) return std::nullopt;
    return wert;
}

// Takes the first match only. If its percentage or phrase cannot be read, the key stays absent and
// no later line is tried.
void ausText(limitKarte& karte, LimitArt art, const RE2& muster, std::string_view text,
             Zeitpunkt jetzt) {
    re2::StringPiece gruppen[3];
    if (!muster.Match(stueck(text), 0, text.size(), RE2::UNANCHORED, gruppen, 3)) return;
    const auto p = prozent(sicht(gruppen[1]));
    const auto reset = resetZeit(sicht(gruppen[2]), jetzt);
    if (p && reset) karte.insert_or_assign(limitSchluessel(art, {}), limitRoh{*p, *reset, art, {}});
}

void teileAusText(limitKarte& karte, std::string_view text, Zeitpunkt jetzt) {
    re2::StringPiece rest = stueck(text);
    re2::StringPiece name, zahlText, phrase;
    // Each match is consumed up to the end of its line, so the next search starts behind it and
    // the loop ends when no further line fits.
    while (RE2::FindAndConsume(&rest, teilMuster(), &name, &zahlText, &phrase)) {
        if (name == "all models") continue;
        const auto p = prozent(sicht(zahlText));
        const auto reset = resetZeit(sicht(phrase), jetzt);
        if (!p || !reset) continue;
        const std::string teil(sicht(name));
        // The first line of a name counts, as for the two lines above.
        karte.try_emplace(limitSchluessel(LimitArt::WocheTeil, teil),
                          limitRoh{*p, *reset, LimitArt::WocheTeil, teil});
    }
}

std::optional<LimitArt> artAusKind(std::string_view kind) {
    if (kind == "session") return LimitArt::Sitzung;
    if (kind == "weekly_all") return LimitArt::Woche;
    if (kind == "weekly_scoped") return LimitArt::WocheTeil;
    if (kind == "monthly") return LimitArt::Monat;
    return std::nullopt;
}

// The view points into the parser's document and is valid only until that parser parses again or
// is destroyed. An empty result can mean missing, not a string, or really empty.
std::string_view textMitglied(simdjson::dom::object objekt, std::string_view name) {
    std::string_view text;
    const auto wert = mitglied(objekt, name);
    if (!wert || wert->get_string().get(text)) return {};
    return text;
}

std::optional<simdjson::dom::object> objektMitglied(simdjson::dom::object objekt,
                                                    std::string_view name) {
    simdjson::dom::object innen;
    const auto wert = mitglied(objekt, name);
    if (!wert || wert->get_object().get(innen)) return std::nullopt;
    return innen;
}

std::optional<double> zahlMitglied(simdjson::dom::object objekt, std::string_view name) {
    double zahl = 0;
    const auto wert = mitglied(objekt, name);
    // Integers count as numbers too and are converted, so 62 and 62.5 are both accepted, while the
    // string "62" is not.
    if (!wert || !wert->is_number() || wert->get_double().get(zahl)) return std::nullopt;
    return zahl;
}

// scope.model.display_name, else scope.surface.display_name (or scope.surface as text).
std::string bereichsName(simdjson::dom::object objekt) {
    const auto bereich = objektMitglied(objekt, "scope");
    if (!bereich) return {};
    // The model comes first; without a usable display name there, the surface is tried. If surface
    // is itself a string, both rounds find nothing and the last line returns it.
    for (const char* teil : {"model", "surface"}) {
        if (const auto innen = objektMitglied(*bereich, teil)) {
            const std::string_view name = textMitglied(*innen, "display_name");
            if (!name.empty()) return std::string(name);
        }
    }
    return std::string(textMitglied(*bereich, "surface"));
}

}  // namespace

std::string limitSchluessel(LimitArt art, std::string_view name) {
    switch (art) {
        case LimitArt::Sitzung:
            return "h5";
        case LimitArt::Woche:
            return "d7";
        case LimitArt::WocheTeil:
            return "woche:" + std::string(name);
        case LimitArt::Monat:
            return name.empty() ? "monat" : "monat:" + std::string(name);
        case LimitArt::Extra:
            return "extra";
    }
    return {};
}

limitKarte limitsAusListe(simdjson::dom::array liste) {
    limitKarte karte;
    for (const simdjson::dom::element element : liste) {
        simdjson::dom::object objekt;
        if (element.get_object().get(objekt)) continue;
        const auto art = artAusKind(textMitglied(objekt, "kind"));
        const auto p = zahlMitglied(objekt, "percent");
        if (!art || !p) continue;
        const auto reset = leseRfc3339(textMitglied(objekt, "resets_at"));
        if (!reset) continue;
        // The session and the all-models week have fixed keys, so any scope in the entry is
        // ignored for them. A monthly entry without a scope name gets the key "monat".
        std::string name = *art == LimitArt::Sitzung || *art == LimitArt::Woche
                               ? std::string{}
                               : bereichsName(objekt);
        karte.insert_or_assign(limitSchluessel(*art, name), limitRoh{*p, *reset, *art, name});
    }
    return karte;
}

std::optional<limitRoh> limitsAusExtra(simdjson::dom::object extra) {
    bool an = false;
    const auto schalter = mitglied(extra, "is_enabled");
    if (!schalter || schalter->get_bool().get(an) || !an) return std::nullopt;
    auto p = zahlMitglied(extra, "utilization");
    if (!p) {
        const auto genutzt = zahlMitglied(extra, "used_credits");
        const auto grenze = zahlMitglied(extra, "monthly_limit");
        // Requiring a positive limit keeps the division below away from zero. With 5 credits used
        // of 20 the share is 5 / 20 * 100 = 25 percent.
        if (!genutzt || !grenze || *grenze <= 0) return std::nullopt;
        p = *genutzt / *grenze * 100;
    }
    return limitRoh{*p, nullZeit, LimitArt::Extra, {}};
}

limitKarte limitsAusText(std::string_view text, Zeitpunkt jetzt) {
    limitKarte karte;
    ausText(karte, LimitArt::Sitzung, sitzungsMuster(), text, jetzt);
    ausText(karte, LimitArt::Woche, wochenMuster(), text, jetzt);
    teileAusText(karte, text, jetzt);
    return karte;
}

// Reads the clock once, so all lines of one report are measured against the same instant.
limitKarte limitsAusText(std::string_view text) {
    return limitsAusText(text, jetzt());
}

std::optional<Zeitpunkt> resetZeit(std::string_view phrase, Zeitpunkt jetzt) {
    re2::StringPiece g[7];
    // Unanchored, so text before or after the time is passed over.
    if (!zeitMuster().Match(stueck(phrase), 0, phrase.size(), RE2::UNANCHORED, g, 7))
        return std::nullopt;
    const bool nachmittags = (g[6][0] | 0x20) == 'p';
    // The remainder maps 12 to 0 before the afternoon is added: 12am gives 0, 12pm gives 12, 3pm
    // gives 15.
    const int stunde = zahl(g[4]) % 12 + (nachmittags ? 12 : 0);
    const int minute = g[5].empty() ? 0 : zahl(g[5]);
    const LokaleZeit heute = lokal(jetzt);

    if (g[1].empty()) {
        const auto kandidat = ausLokal(heute.jahr, heute.monat, heute.tag, stunde, minute, 0);
        if (!kandidat) return std::nullopt;
        // Elapsed hours, not a calendar day: across a daylight-saving change the clock
        // time of the result moves by that hour.
        return *kandidat < jetzt ? *kandidat + 24h : *kandidat;
    }
    const auto m = monat(g[1]);
    if (!m) return std::nullopt;
    const int tag = zahl(g[2]);
    const int jahr = g[3].empty() ? heute.jahr : zahl(g[3]);
    // A year beyond what Zeitpunkt holds gives no reading.
    const auto zeit = ausLokal(jahr, *m, tag, stunde, minute, 0);
    // The 24-hour margin keeps a reset that has just passed in this year instead of moving it a
    // year ahead. Read on Dec 30, "Jan 2, 3pm" lies almost a year back and becomes next January; a
    // phrase with its own year is never moved.
    if (zeit && g[3].empty() && *zeit < jetzt - 24h)
        return ausLokal(jahr + 1, *m, tag, stunde, minute, 0);
    return zeit;
}

std::optional<Zeitpunkt> resetZeit(std::string_view phrase) {
    return resetZeit(phrase, jetzt());
}

}  // namespace quendrel
