/*
 * Turns the store's day rows and limit readings into one VerlaufAuszug and writes that as JSON,
 * CSV or text. One verlaufAuszug reads the store and hands the result to the other, which lays out
 * the days of the range first and then adds each row to its day and to the range's totals, so a
 * day without rows still appears, with zeros. Date strings from datumText are the key between rows
 * and days. The three writers only read the finished extract, and its order becomes theirs.
 */
#include "verlauf/auszug.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "base/json_text.hpp"
#include "base/lesbar.hpp"

namespace quendrel {

namespace {

constexpr auto vierzehnTage = std::chrono::hours{24 * 14};

// Zero-padding keeps text order and day order the same: month 3 becomes "03", which sorts before
// "10". The store's range query and the lookup of rows by day both depend on this form.
std::string datumText(Zeitpunkt mitternacht) {
    const LokaleZeit l = lokal(mitternacht);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", l.jahr, l.monat, l.tag);
    return text;
}

// Counts come from files anyone writes: sums wrap rather than overflow.
void addiere(std::int64_t& ziel, std::int64_t wert) {
    ziel = static_cast<std::int64_t>(static_cast<std::uint64_t>(ziel) +
                                     static_cast<std::uint64_t>(wert));
}

std::int64_t tokensVon(const TagesZeile& z) {
    std::int64_t s = z.Ein;
    addiere(s, z.Aus);
    addiere(s, z.Cs);
    addiere(s, z.Cl);
    return s;
}

using summen = std::map<std::string, std::int64_t>;

// The map hands over its entries sorted by name and the stable sort leaves equal counts in that
// order, so the result is repeatable: a 5, b 9, c 5 becomes b 9, a 5, c 5.
std::vector<std::pair<std::string, std::int64_t>> gereiht(const summen& s) {
    std::vector<std::pair<std::string, std::int64_t>> v(s.begin(), s.end());
    std::stable_sort(v.begin(), v.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return v;
}

void schreibePaare(std::string& aus, const std::vector<std::pair<std::string, std::int64_t>>& v) {
    aus += '[';
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) aus += ',';
        aus += '[';
        schreibeText(aus, v[i].first);
        aus += ',';
        schreibeGanzzahl(aus, v[i].second);
        aus += ']';
    }
    aus += ']';
}

// Puts a comma before every member, so the caller must already have written one in the same
// object; alsJson writes "datum" first.
void schreibeZahlen(std::string& aus,
                    std::initializer_list<std::pair<const char*, std::int64_t>> z) {
    for (const auto& [name, wert] : z) {
        aus += ',';
        schreibeSchluessel(aus, name);
        schreibeGanzzahl(aus, wert);
    }
}

// A CSV field: quoted when it holds a comma, a quote or a line break, quotes doubled.
std::string csvFeld(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string aus = "\"";
    for (char c : text) {
        if (c == '"') aus += '"';
        aus += c;
    }
    return aus + '"';
}

}  // namespace

// Derived on each call with the same wrapping sums as tokensVon, so a day's total agrees with the
// sum over its models and over its projects.
std::int64_t VerlaufTag::Tokens() const {
    std::int64_t s = Ein;
    addiere(s, Aus);
    addiere(s, Cs);
    addiere(s, Cl);
    return s;
}

VerlaufAuszug verlaufAuszug(const std::vector<TagesZeile>& zeilen,
                            const std::vector<LimitAblesung>& ablesungen, int tage,
                            Zeitpunkt jetzt) {
    tage = std::clamp(tage, 1, 3660);
    VerlaufAuszug a;
    const Zeitpunkt heute = lokaleMitternacht(jetzt);
    std::unordered_map<std::string, std::size_t> stelle;
    // With tage = 3 this runs i = 2, 1, 0 and appends the day before yesterday, yesterday and
    // today.
    for (int i = tage - 1; i >= 0; --i) {
        VerlaufTag tag;
        tag.Datum = datumText(plusKalendertage(heute, -i));
        // The size before push_back is the index the day is about to get, and the date has to
        // serve as key before it is moved away.
        stelle[tag.Datum] = a.Tage.size();
        a.Tage.push_back(std::move(tag));
    }
    std::vector<summen> tagModelle(a.Tage.size()), tagProjekte(a.Tage.size());
    summen modelle, projekte;
    for (const TagesZeile& z : zeilen) {
        const auto it = stelle.find(z.Tag);
        // A row outside the range is dropped before any sum, so the totals cover exactly the days
        // listed.
        if (it == stelle.end()) continue;
        VerlaufTag& t = a.Tage[it->second];
        addiere(t.Ein, z.Ein);
        addiere(t.Aus, z.Aus);
        addiere(t.Cs, z.Cs);
        addiere(t.Cl, z.Cl);
        addiere(t.Antworten, z.Antworten);
        const std::int64_t tokens = tokensVon(z);
        // Models are summed under their display name, so rows whose raw names map to the same one
        // merge into one entry.
        const std::string modell = modellName(z.Modell);
        addiere(tagModelle[it->second][modell], tokens);
        addiere(tagProjekte[it->second][z.Projekt], tokens);
        addiere(modelle[modell], tokens);
        addiere(projekte[z.Projekt], tokens);
        addiere(a.Ein, z.Ein);
        addiere(a.Aus, z.Aus);
        addiere(a.Cs, z.Cs);
        addiere(a.Cl, z.Cl);
    }
    for (std::size_t i = 0; i < a.Tage.size(); ++i) {
        a.Tage[i].Modelle = gereiht(tagModelle[i]);
        a.Tage[i].Projekte = gereiht(tagProjekte[i]);
    }
    a.Modelle = gereiht(modelle);
    a.Projekte = gereiht(projekte);
    // The 14-day window does not follow tage, and both its ends count. The readings keep their
    // given order, so the caller has to supply them oldest first.
    for (const LimitAblesung& l : ablesungen)
        if (l.Art == "weekly_all" && l.Zeit >= jetzt - vierzehnTage && l.Zeit <= jetzt)
            a.Woche.emplace_back(l.Zeit, l.Prozent);
    return a;
}

VerlaufAuszug verlaufAuszug(Verlauf& verlauf, int tage, Zeitpunkt jetzt) {
    // Clamped here as well, since the first day is worked out before the other overload clamps:
    // tage = 7 reads from six days back, tage = 0 counts as 1 and reads only today.
    tage = std::clamp(tage, 1, 3660);
    const Zeitpunkt erster = plusKalendertage(lokaleMitternacht(jetzt), -(tage - 1));
    VerlaufAuszug a = verlaufAuszug(verlauf.Tage(datumText(erster), datumText(jetzt)),
                                    verlauf.Ablesungen(jetzt - vierzehnTage, jetzt), tage, jetzt);
    a.Hinweis = verlauf.Hinweis();
    return a;
}

std::string alsJson(const VerlaufAuszug& a) {
    std::string aus = "{\"tage\":[";
    for (std::size_t i = 0; i < a.Tage.size(); ++i) {
        const VerlaufTag& t = a.Tage[i];
        if (i) aus += ',';
        aus += "{\"datum\":";
        schreibeText(aus, t.Datum);
        schreibeZahlen(aus, {{"tokens", t.Tokens()},
                             {"ein", t.Ein},
                             {"aus", t.Aus},
                             {"cs", t.Cs},
                             {"cl", t.Cl},
                             {"antworten", t.Antworten}});
        aus += ",\"modelle\":";
        schreibePaare(aus, t.Modelle);
        aus += ",\"projekte\":";
        schreibePaare(aus, t.Projekte);
        aus += '}';
    }
    aus += "],\"modelle\":";
    schreibePaare(aus, a.Modelle);
    aus += ",\"projekte\":";
    schreibePaare(aus, a.Projekte);
    aus += ",\"teile\":[";
    for (const std::int64_t z : {a.Ein, a.Aus, a.Cs, a.Cl}) {
        // After a number the last character is a digit, so only the first value, right behind the
        // bracket, goes without a comma.
        if (aus.back() != '[') aus += ',';
        schreibeGanzzahl(aus, z);
    }
    aus += "],\"woche\":[";
    bool erste = true;
    for (const auto& [zeit, p] : a.Woche) {
        // Each point is built apart and appended only once its percentage could be written, so a
        // skipped one leaves neither half a pair nor a stray comma. For the same reason erste, not
        // an index, decides on the comma.
        std::string punkt = "[";
        schreibeGanzzahl(
            punkt, std::chrono::floor<std::chrono::milliseconds>(zeit).time_since_epoch().count());
        punkt += ',';
        if (!schreibeZahl(punkt, p)) continue;  // a percentage without a number form
        if (!erste) aus += ',';
        aus += punkt + ']';
        erste = false;
    }
    aus += "],\"hinweis\":";
    schreibeText(aus, a.Hinweis);
    return aus + '}';
}

// Day, model and project rows each account for the same tokens, so adding up the whole tokens
// column counts them three times; filter by art first. Model and project rows end in five empty
// fields to keep the nine columns.
std::string alsCsv(const VerlaufAuszug& a) {
    std::string aus = "datum,art,name,tokens,ein,aus,cs,cl,antworten\r\n";
    for (const VerlaufTag& t : a.Tage) {
        aus += t.Datum + ",tag,," + std::to_string(t.Tokens()) + ',' + std::to_string(t.Ein) + ',' +
               std::to_string(t.Aus) + ',' + std::to_string(t.Cs) + ',' + std::to_string(t.Cl) +
               ',' + std::to_string(t.Antworten) + "\r\n";
        for (const auto& [name, tokens] : t.Modelle)
            aus +=
                t.Datum + ",modell," + csvFeld(name) + ',' + std::to_string(tokens) + ",,,,,\r\n";
        for (const auto& [name, tokens] : t.Projekte)
            aus +=
                t.Datum + ",projekt," + csvFeld(name) + ',' + std::to_string(tokens) + ",,,,,\r\n";
    }
    return aus;
}

std::string alsText(const VerlaufAuszug& a) {
    std::string aus;
    for (const VerlaufTag& t : a.Tage) {
        aus += t.Datum + "  " + zahl(t.Tokens()) + " Tokens, " + std::to_string(t.Antworten) +
               " Antworten (Eingabe " + zahl(t.Ein) + ", Ausgabe " + zahl(t.Aus) +
               ", Cache schreiben " + zahl(t.Cs) + ", Cache lesen " + zahl(t.Cl) + ")\n";
        for (const auto& [name, tokens] : t.Modelle)
            aus += "    Modell  " + name + ": " + zahl(tokens) + '\n';
        for (const auto& [name, tokens] : t.Projekte)
            aus += "    Projekt " + name + ": " + zahl(tokens) + '\n';
    }
    if (!a.Hinweis.empty()) aus += a.Hinweis + '\n';
    return aus;
}

}  // namespace quendrel
