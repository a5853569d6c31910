/*
 * Collects output pieces into lines and keeps the latest candidates found in them. hinzufuegen
 * splits the pieces at line feeds, zeileAbschliessen hands each finished line to zeile, and zeile
 * replaces the stored text or list candidate. ergebnis is called last, since it also closes a
 * final line without a line feed and then picks between the candidates.
 */
#include "limits/nutzung.hpp"

#include "base/json_lesen.hpp"

namespace quendrel {

namespace {

std::optional<simdjson::dom::object> objektMitglied(simdjson::dom::object objekt,
                                                    std::string_view name) {
    simdjson::dom::object innen;
    const auto wert = mitglied(objekt, name);
    if (!wert || wert->get_object().get(innen)) return std::nullopt;
    return innen;
}

// Unlike an empty view, nullopt marks a missing or non-string member, so an empty "result" text
// still replaces the earlier text candidate.
std::optional<std::string_view> textMitglied(simdjson::dom::object objekt, std::string_view name) {
    std::string_view text;
    const auto wert = mitglied(objekt, name);
    if (!wert || wert->get_string().get(text)) return std::nullopt;
    return text;
}

}  // namespace

nutzungsLeser::nutzungsLeser(std::function<Zeitpunkt()> uhr) : uhr_(std::move(uhr)) {}

bool nutzungsLeser::hinzufuegen(std::string_view stueck) {
    if (abgebrochen_ || stueck.empty()) return !abgebrochen_;
    ausgabe_ = true;
    // gelesen_ never exceeds hoechsteAntwort, so the subtraction cannot wrap around.
    const bool zuViel = stueck.size() > hoechsteAntwort - gelesen_;
    if (zuViel) stueck = stueck.substr(0, hoechsteAntwort - gelesen_);
    gelesen_ += stueck.size();
    while (!abgebrochen_ && !stueck.empty()) {
        const auto ende = stueck.find('\n');
        const std::size_t laenge = ende == std::string_view::npos ? stueck.size() : ende;
        // Checked before appending, which bounds the buffer. With >= one byte is left for the line
        // feed: a line of hoechsteZeile - 1 bytes still passes.
        if (puffer_.size() + laenge >= hoechsteZeile) {
            abbrechen();
            break;
        }
        puffer_.append(stueck.substr(0, laenge));
        // The unfinished rest stays in the buffer and is continued by the next piece.
        if (ende == std::string_view::npos) break;
        zeileAbschliessen();
        stueck.remove_prefix(ende + 1);
    }
    if (zuViel) abbrechen();
    return !abgebrochen_;
}

// The line in the buffer is cut off and does not count; nothing after it is read.
void nutzungsLeser::abbrechen() {
    abgebrochen_ = true;
    puffer_.clear();
    puffer_.shrink_to_fit();
}

std::optional<limitKarte> nutzungsLeser::ergebnis() {
    if (!ausgabe_) return std::nullopt;
    if (!abgebrochen_ && !puffer_.empty()) zeileAbschliessen();
    limitKarte gewaehlt = liste_ && !liste_->empty() ? *liste_ : text_ ? *text_ : limitKarte{};
    // The credits stand beside the list; the text report has none of its own. Alone they are
    // no answer about the limits, and the previous readings stay.
    if (extra_ && !gewaehlt.empty())
        gewaehlt.insert_or_assign(limitSchluessel(LimitArt::Extra, {}), *extra_);
    return gewaehlt;
}

void nutzungsLeser::zeileAbschliessen() {
    if (!puffer_.empty() && puffer_.back() == '\r') puffer_.pop_back();
    zeile(puffer_);
    puffer_.clear();
}

void nutzungsLeser::zeile(std::string_view text) {
    simdjson::dom::object objekt;
    // A line that is not a JSON object is skipped and leaves the candidates as they were.
    if (parser_.parse(text.data(), text.size()).get_object().get(objekt)) return;

    const auto art = textMitglied(objekt, "type");
    const auto bericht = textMitglied(objekt, "result");
    if (art == "result" && bericht) text_ = limitsAusText(*bericht, uhr_());

    simdjson::dom::array liste;
    const auto nutzung = objektMitglied(objekt, "usage_report");
    const auto grenzen = nutzung ? objektMitglied(*nutzung, "rate_limits") : std::nullopt;
    const auto eintraege = grenzen ? mitglied(*grenzen, "limits") : std::nullopt;
    if (!eintraege || eintraege->get_array().get(liste)) return;
    // List and credits are replaced together, even by an empty list or by none, so credits never
    // come from a different line than the list.
    liste_ = limitsAusListe(liste);
    const auto extra = objektMitglied(*grenzen, "extra_usage");
    extra_ = extra ? limitsAusExtra(*extra) : std::nullopt;
}

}  // namespace quendrel
