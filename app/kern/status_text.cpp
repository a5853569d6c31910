/*
 * Builds the output of quendrel-status as strings. statusLauf walks the options, rejects
 * combinations that do not fit, and only then calls one of its two callbacks, for the state or for
 * the history. A state goes on to alsText, which appends line after line to one string through
 * helpers that measure in terminal columns. Names of models and projects, the plan, the firmware
 * and the port pass through sichtbar before they are printed. Text and exit status travel back in
 * a StatusErgebnis; nothing is written to a stream here.
 */
#include "app/kern/status_text.hpp"

#include <charconv>
#include <optional>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "base/lesbar.hpp"
#include "base/version.hpp"

namespace quendrel {

namespace {

// Characters as a terminal counts them: UTF-8 continuation bytes take no column.
std::size_t spalten(std::string_view text) {
    // The top two bits of a continuation byte are 10, so "nötig" with its six bytes counts as
    // five.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Pads by columns, not bytes, so that umlauts and block characters do not shift what follows. A
// text already as wide as `breite` comes back unchanged, without a separating space.
std::string links(std::string_view text, std::size_t breite) {
    std::string aus(text);
    const std::size_t n = spalten(text);
    if (n < breite) aus.append(breite - n, ' ');
    return aus;
}

// A name from outside (a transcript's folder and model, the plan, the device's answers) as
// the terminal may show it: each control character (C0, DEL, C1) as a visible \u00XX, so that
// none can move the cursor, retitle or clear the window, or start a line of its own.
std::string sichtbar(std::string_view text) {
    std::string aus;
    aus.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        // UTF-8 encodes the C1 controls U+0080 to U+009F as C2 followed by 80 to 9F, which is what
        // the mask 0xE0 selects. C2 A0 and above are printable and pass through; a C2 at the very
        // end has no partner and is copied as it is.
        const bool c1 = b == 0xC2 && i + 1 < text.size() &&
                        (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
        if (b >= 0x20 && b != 0x7F && !c1) {
            aus += text[i];
            continue;
        }
        if (c1) b = static_cast<unsigned char>(text[++i]);
        // A byte needs six characters in this form, plus the terminating zero.
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", b);
        aus += escape;
    }
    return aus;
}

// The longest label, "5-Stunden-Limit", takes 15 columns and so keeps three spaces before its
// value.
constexpr std::size_t etikettBreite = 18;

void zeile(std::string& aus, std::string_view etikett, std::string_view wert) {
    aus += links(etikett, etikettBreite);
    aus += wert;
    aus += '\n';
}

// Percentages are rounded with halves upward, as the page does. Printed from the double, so
// that no reported figure, however wild, overflows an integer.
std::string prozent(double p) {
    if (!std::isfinite(p)) return "–";
    // The largest double has 309 digits before the point; sign, space and percent sign fit beside
    // them.
    char text[400];
    std::snprintf(text, sizeof text, "%.0f %%", std::floor(p + 0.5) + 0.0);
    return text;
}

// `ohne` is the reason shown after the dash when there is no value; an empty one leaves the dash
// alone.
std::string limitText(const std::optional<LimitWert>& wert, std::string_view ohne) {
    if (!wert) return ohne.empty() ? "–" : "–  " + std::string(ohne);
    return prozent(wert->P) + "  " + rest(wert->RestMin);
}

void limitsZeilen(std::string& aus, const Zustand& z, bool abgefragt) {
    if (!abgefragt) {
        zeile(aus, "Wochenlimit", "–  nicht abgefragt (mit --limits)");
        zeile(aus, "5-Stunden-Limit", "–  nicht abgefragt (mit --limits)");
        return;
    }
    const auto& l = z.zusammenfassung.Limits;
    // A record without any limits and one lacking just this limit are treated alike from here on.
    const std::optional<LimitWert> d7 = l ? l->D7 : std::nullopt;
    const std::optional<LimitWert> h5 = l ? l->H5 : std::nullopt;
    zeile(aus, "Wochenlimit",
          limitText(d7, z.Angemeldet == 0 ? "Anmeldung nötig" : "wird abgefragt …"));
    // The missing window is given as the reason only when the weekly figure is there, which shows
    // that limits did arrive. Without it the line stays a bare dash, as the line above already
    // gives the reason.
    zeile(aus, "5-Stunden-Limit", limitText(h5, d7 ? "Gerade kein 5-Std-Fenster aktiv" : ""));
}

// Eight heights of block, the lowest for an empty day, as the page's bars never vanish.
std::string_view saeule(std::int64_t t, std::int64_t max) {
    static constexpr std::array<std::string_view, 8> bloecke{"▁", "▂", "▃", "▄",
                                                             "▅", "▆", "▇", "█"};
    // `max` must be above zero; tageZeilen starts it at 1 for that.
    const double a = static_cast<double>(t) / static_cast<double>(max);
    // Rounds to the nearest eighth: 30 of 100 gives 2.4, plus 0.5 is 2.9, so step 2 and the second
    // block. A zero gives step 0, which the clamp lifts to 1, and the maximum itself gives 8.
    const auto stufe = static_cast<std::int64_t>(std::floor(a * 8 + 0.5));
    return bloecke[static_cast<std::size_t>(std::clamp<std::int64_t>(stufe, 1, 8) - 1)];
}

void tageZeilen(std::string& aus, const Zusammenfassung& s) {
    const std::vector<std::int64_t> tage = s.Tage.value_or(std::vector<std::int64_t>{});
    const std::vector<std::string> namen = s.Tagnamen.value_or(std::vector<std::string>{});
    if (tage.empty()) return;
    std::int64_t max = 1;
    std::size_t breite = 0;
    for (std::size_t i = 0; i < tage.size(); ++i) {
        max = std::max(max, tage[i]);
        // One width serves all three rows, so a day's name, bar and number stand in the same
        // column; it is the widest name or number plus a gap of two.
        breite = std::max(breite, spalten(zahl(tage[i])));
        if (i < namen.size()) breite = std::max(breite, spalten(namen[i]));
    }
    breite += 2;
    std::string namenZeile = "  ", balkenZeile = "  ", zahlenZeile = "  ";
    for (std::size_t i = 0; i < tage.size(); ++i) {
        // Days beyond the end of the names get a blank heading but keep their bar and number.
        namenZeile += links(i < namen.size() ? namen[i] : "", breite);
        balkenZeile += links(saeule(tage[i], max), breite);
        zahlenZeile += links(zahl(tage[i]), breite);
    }
    for (std::string* z : {&namenZeile, &balkenZeile, &zahlenZeile}) {
        // Drops the padding at the end of the row. For a row of spaces alone the search yields
        // npos, and npos + 1 wraps to 0, so the whole row is erased.
        z->erase(z->find_last_not_of(' ') + 1);
        // The text so far ends in a newline, so the first of these leaves an empty line above the
        // names.
        aus += "\n" + *z;
    }
    aus += '\n';
}

// `rest`, when given, is one more row below the list ("und 2 weitere"), in the same columns.
void rangZeilen(std::string& aus, std::string_view titel,
                const std::optional<std::vector<rang>>& liste,
                const std::optional<rang>& rest = std::nullopt) {
    aus += '\n';
    aus += titel;
    aus += '\n';
    if (!liste || liste->empty()) {
        aus += "  –\n";
        return;
    }
    std::vector<std::string> namen;
    std::size_t breite = rest ? spalten(rest->name) : 0;
    for (const rang& r : *liste) {
        // Escaped before measuring: one control character takes six columns once visible, and the
        // width has to include them.
        namen.push_back(sichtbar(r.name));
        breite = std::max(breite, spalten(namen.back()));
    }
    for (std::size_t i = 0; i < liste->size(); ++i)
        aus += "  " + links(namen[i], breite + 2) + zahl((*liste)[i].wert) + '\n';
    if (rest) aus += "  " + links(rest->name, breite + 2) + zahl(rest->wert) + '\n';
}

// The plan name's first letter upper-cased; plan names are ASCII words such as "max".
std::string aboZusatz(std::string_view abo) {
    if (abo.empty()) return "";
    std::string name = sichtbar(abo);
    if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return " (" + name + ")";
}

std::string claudeText(const Zustand& z, bool abgefragt) {
    if (!abgefragt) return "nicht abgefragt (mit --limits)";
    // The order matters: without the program the login state is not looked at. A state other than
    // 0 or 1 reads as still being checked.
    std::string text = !z.ClaudeGefunden   ? "nicht gefunden"
                       : z.Angemeldet == 1 ? "✓ angemeldet" + aboZusatz(z.Abo)
                       : z.Angemeldet == 0 ? "nicht angemeldet"
                                           : "wird geprüft …";
    if (z.ClaudeGefunden && z.AnmeldungLaeuft) text += " · Anmeldung im Browser abschließen …";
    return text;
}

std::string displayText(const Zustand& z) {
    if (!z.DisplayVerbunden) return "nicht verbunden";
    std::string text = z.zusammenfassung.Aktiv ? "Claude arbeitet" : "bereit";
    text += " · Firmware " + (z.Firmware.empty() ? std::string("?") : sichtbar(z.Firmware));
    if (!z.Anschluss.empty()) text += " · " + sichtbar(z.Anschluss);
    return text;
}

constexpr std::string_view hilfe =
    "Aufruf: quendrel-status [--limits] [--json]\n"
    "       quendrel-status --verlauf [--tage N] [--json|--csv]\n"
    "Zeigt, was das Quendrel-Fenster zeigt: Verbrauch heute und an den letzten sieben Tagen,\n"
    "Modelle, Projekte, die beiden Limits, Display und Anmeldung.\n"
    "  --limits   fragt vorher das claude-Programm nach den Limits und der Anmeldung\n"
    "  --json     eine JSON-Zeile für Skripte statt des lesbaren Texts\n"
    "  --verlauf  der Verlauf je Tag, Modell und Projekt, vorher aus den Transkripten\n"
    "             auf den neuesten Stand gebracht\n"
    "  --tage N   die letzten N Tage des Verlaufs (1 bis 3660, sonst 30)\n"
    "  --csv      der Verlauf als CSV\n"
    "  --help     diese Hilfe\n"
    "  --version  die Version\n";

}  // namespace

std::string alsText(const Zustand& z, bool limitsAbgefragt) {
    const Zusammenfassung& s = z.zusammenfassung;
    std::string aus = "Quendrel " + z.Version;
    if (!s.Uhr.empty()) aus += " · Stand " + s.Uhr + ", " + s.Datum;
    aus += "\n\n";
    zeile(aus, "Heute", zahl(s.Heute));
    zeile(aus, "Letzte 7 Tage", zahl(s.Woche));
    tageZeilen(aus, s);
    rangZeilen(aus, "Modelle", s.Modelle);
    const auto gezeigt = static_cast<std::int64_t>(s.Projekte ? s.Projekte->size() : 0);
    std::optional<rang> weitere;
    // With eight projects counted and five listed, the extra row reads "und 3 weitere" and carries
    // the sum in ProjekteRest.
    if (s.AnzahlProjekte > gezeigt)
        weitere =
            rang{"und " + std::to_string(s.AnzahlProjekte - gezeigt) + " weitere", s.ProjekteRest};
    rangZeilen(aus, "Projekte", s.Projekte, weitere);
    aus += '\n';
    limitsZeilen(aus, z, limitsAbgefragt);
    zeile(aus, "Display", displayText(z));
    zeile(aus, "Claude Code", claudeText(z, limitsAbgefragt));
    zeile(aus, "Autostart", z.Autostart ? "an" : "aus");
    return aus;
}

namespace {

// A usage error: status 2, nothing on standard output, so a script reading that gets no half
// answer.
StatusErgebnis falsch(std::string text) {
    return {2, "", "quendrel-status: " + text + " (--help zeigt die Optionen)\n"};
}

std::optional<int> tageAus(std::string_view text) {
    int tage = 0;
    // from_chars skips no spaces and takes no plus sign, and it reports an overflow as an error.
    // Comparing `ende` with the end of the text also rejects "30x", where the number itself would
    // parse.
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), tage);
    if (fehler != std::errc{} || ende != text.data() + text.size() || tage < 1 || tage > 3660)
        return std::nullopt;
    return tage;
}

}  // namespace

StatusErgebnis statusLauf(const std::vector<std::string_view>& argumente,
                          const std::function<Zustand(bool limits)>& zustand,
                          const std::function<VerlaufAuszug(int tage)>& verlauf) {
    bool json = false, limits = false, mitVerlauf = false, csv = false;
    std::optional<int> tage;
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string_view a = argumente[i];
        // Help and version end the run at once, so options after them are not looked at, while a
        // wrong option before them is still reported.
        if (a == "--help" || a == "-h") return {0, std::string(hilfe), ""};
        if (a == "--version")
            return {0, "quendrel-status " + std::string(programmVersion) + '\n', ""};
        if (a == "--json") {
            json = true;
        } else if (a == "--limits") {
            limits = true;
        } else if (a == "--verlauf") {
            mitVerlauf = true;
        } else if (a == "--csv") {
            csv = true;
        } else if (a == "--tage") {
            // The check for a last argument comes first, since ++i then reads the next one and
            // takes it out of the loop. When --tage is repeated, the last value counts.
            if (i + 1 == argumente.size() || !(tage = tageAus(argumente[++i])))
                return falsch("--tage braucht eine Zahl von 1 bis 3660");
        } else {
            return falsch("unbekannte Option „" + std::string(a) + "“");
        }
    }
    // Combinations are checked after the loop, so the order in which the options were given does
    // not matter.
    if ((csv || tage) && !mitVerlauf) return falsch("--tage und --csv gelten nur mit --verlauf");
    if (csv && json) return falsch("--json und --csv schließen einander aus");
    if (mitVerlauf && limits) return falsch("--limits gilt nicht mit --verlauf");
    if (mitVerlauf) {
        // The callback may be left out, as its default is empty; calling it then would throw, so
        // an empty extract stands in.
        const VerlaufAuszug a = verlauf ? verlauf(tage.value_or(30)) : VerlaufAuszug{};
        return {0, json ? alsJson(a) + '\n' : csv ? alsCsv(a) : alsText(a), ""};
    }
    // The same flag goes to the callback and to alsText, so the text says "nicht abgefragt"
    // exactly when the tool was not to be asked.
    const Zustand z = zustand(limits);
    if (!json) return {0, alsText(z, limits), ""};
    // A record without a JSON form still gives scripts a line to read.
    const auto text = alsJson(z);
    return {0, (text ? *text : std::string()) + '\n', ""};
}

}  // namespace quendrel
