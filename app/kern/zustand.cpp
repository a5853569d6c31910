/*
 * Writes a state record as one JSON object by appending to a single string. alsJson lets
 * schreibeMitglieder put the summary's members directly into the outer object, then adds the
 * remaining fields, each with its own leading comma, and the limits through schreibeVorschau. Each
 * limit becomes a nested object written by objektSchreiber, which handles braces and commas
 * itself. The keys and the kind words are what a reader of the JSON depends on.
 */
#include "app/kern/zustand.hpp"

#include "base/json_text.hpp"

namespace quendrel {

namespace {

// These words differ from those stored in the history, where Sitzung is "session"; the two sets
// are not interchangeable.
std::string_view artWort(LimitArt art) {
    switch (art) {
        case LimitArt::Sitzung:
            return "sitzung";
        case LimitArt::Woche:
            return "woche";
        case LimitArt::WocheTeil:
            return "woche_teil";
        case LimitArt::Monat:
            return "monat";
        case LimitArt::Extra:
            return "extra";
    }
    return {};
}

// The constructor opens the object and the destructor closes it, so the writer must go out of
// scope before anything is appended behind the object. It only refers to the string, which must
// outlive it.
class objektSchreiber {
public:
    explicit objektSchreiber(std::string& aus) : aus_(aus) { aus_ += '{'; }
    ~objektSchreiber() { aus_ += '}'; }
    void schluessel(std::string_view s) {
        if (!erstes_) aus_ += ',';
        erstes_ = false;
        schreibeSchluessel(aus_, s);
    }
    void text(std::string_view s, std::string_view wert) {
        schluessel(s);
        schreibeText(aus_, wert);
    }
    // A figure without a JSON form (not finite) is written null: one odd figure should not
    // cost the page its whole state.
    void zahl(std::string_view s, std::optional<double> wert) {
        schluessel(s);
        if (!wert || !schreibeZahl(aus_, *wert)) aus_ += "null";
    }
    void ganz(std::string_view s, std::optional<std::int64_t> wert) {
        schluessel(s);
        if (wert)
            schreibeGanzzahl(aus_, *wert);
        else
            aus_ += "null";
    }
    void wahr(std::string_view s, bool wert) {
        schluessel(s);
        schreibeWahrheit(aus_, wert);
    }

private:
    std::string& aus_;
    bool erstes_ = true;
};

void schreibeGrenze(std::string& aus, const GrenzeVorschau& g, bool bindend) {
    objektSchreiber o(aus);
    // Without a tempo, soll, prognose and tokens_rest are written null, and reicht is true.
    const auto& t = g.tempo;
    o.text("schluessel", g.grenze.Schluessel);
    o.text("art", artWort(g.grenze.Art));
    o.text("name", g.grenze.Name);
    o.text("titel", g.Titel);
    o.zahl("p", g.grenze.P);
    o.ganz("rest_min", g.grenze.RestMin);
    o.zahl("soll", t ? std::optional(t->Soll) : std::nullopt);
    o.zahl("prognose", t ? std::optional(t->Prognose) : std::nullopt);
    o.wahr("reicht", !t || !t->Erreicht);
    o.text("tempo", g.TempoText);
    o.ganz("tokens_rest", t ? t->TokensRest : std::nullopt);
    o.wahr("bindend", bindend);
}

void schreibeVorschau(std::string& aus, const Vorschau& v) {
    // Starts with a comma, so at least one member must already stand in the object.
    aus += ",\"grenzen\":[";
    for (std::size_t i = 0; i < v.Grenzen.size(); ++i) {
        if (i) aus += ',';
        // An empty Bindend equals no index, so no limit is then marked.
        schreibeGrenze(aus, v.Grenzen[i], v.Bindend == i);
    }
    aus += "],\"bindend\":";
    // An index past the end yields null instead of a read outside the list.
    if (v.Bindend && *v.Bindend < v.Grenzen.size())
        schreibeText(aus, v.Grenzen[*v.Bindend].Titel);
    else
        aus += "null";
}

}  // namespace

std::optional<std::string> alsJson(const Zustand& z) {
    std::string aus = "{";
    // On failure the half-written text is dropped with `aus`, and the caller gets no JSON at all.
    if (!schreibeMitglieder(aus, z.zusammenfassung)) return std::nullopt;
    auto text = [&](std::string_view schluessel, std::string_view wert) {
        aus += ',';
        schreibeSchluessel(aus, schluessel);
        schreibeText(aus, wert);
    };
    auto wahr = [&](std::string_view schluessel, bool wert) {
        aus += ',';
        schreibeSchluessel(aus, schluessel);
        schreibeWahrheit(aus, wert);
    };
    wahr("displayVerbunden", z.DisplayVerbunden);
    text("anschluss", z.Anschluss);
    text("firmware", z.Firmware);
    wahr("claudeGefunden", z.ClaudeGefunden);
    aus += ",\"angemeldet\":";
    schreibeGanzzahl(aus, z.Angemeldet);
    text("abo", z.Abo);
    wahr("anmeldungLaeuft", z.AnmeldungLaeuft);
    wahr("autostart", z.Autostart);
    text("version", z.Version);
    text("system", z.System);
    schreibeVorschau(aus, z.vorschau);
    // An empty list is written as [], not null, so the key holds an array in either case.
    auto texte = [&](std::string_view schluessel, const std::vector<std::string>& werte) {
        aus += ',';
        schreibeSchluessel(aus, schluessel);
        aus += '[';
        for (std::size_t i = 0; i < werte.size(); ++i) {
            if (i > 0) aus += ',';
            schreibeText(aus, werte[i]);
        }
        aus += ']';
    };
    texte("transkriptOrdner", z.TranskriptOrdner);
    aus += ",\"transkriptDateien\":";
    schreibeGanzzahl(aus, z.TranskriptDateien);
    texte("claudeSuchorte", z.ClaudeSuchorte);
    aus += '}';
    return aus;
}

}  // namespace quendrel
