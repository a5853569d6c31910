/*
 * Prepares runs of the command-line tool and turns their output into answers. claudeLauf builds
 * the common part, including the environment; a caller that wants the output then attaches a
 * callback, and fuehreAus does the run. The status query gathers the text and parses it
 * afterwards, the usage query feeds it piece by piece to a nutzungsLeser, and the login attaches
 * no callback.
 */
#include "limits/claude.hpp"

#include <simdjson.h>

#include "base/json_lesen.hpp"
#include "base/umgebung.hpp"
#include "limits/nutzung.hpp"

namespace quendrel {

namespace {

constexpr std::string_view konfigurationsVariable = "CLAUDE_CONFIG_DIR";

}  // namespace

void claudeUmgebung(Lauf& lauf) {
    const auto ordner = umgebungsWert("QUENDREL_TEST_CONFIG");
    if (!ordner || ordner->empty()) return;
    // The C library takes the first entry of a name, so an inherited one has to go for the
    // override to win, on Windows whatever the letter case of its name.
    std::erase_if(lauf.umgebung,
                  [](const std::string& e) { return setztVariable(e, konfigurationsVariable); });
    lauf.umgebung.push_back(std::string(konfigurationsVariable) + "=" + *ordner);
}

Lauf claudeLauf(const std::string& programm, std::vector<std::string> argumente, std::string ordner,
                std::chrono::milliseconds frist, std::stop_token halt) {
    Lauf lauf{programm, std::move(argumente), std::move(ordner), eigeneUmgebung(), frist,
              {},       std::move(halt)};
    // The override edits `umgebung`, so the inherited environment has to be in place first.
    claudeUmgebung(lauf);
    return lauf;
}

anmeldeAntwort leseAnmeldeAntwort(std::string_view ausgabe) {
    simdjson::dom::parser parser;
    simdjson::dom::object objekt;
    if (parser.parse(ausgabe.data(), ausgabe.size()).get_object().get(objekt)) return {};
    anmeldeAntwort antwort;
    // The plan name is read before the login flag, so the exits below return fresh values instead
    // of `antwort`, which may already hold a plan.
    if (!leseTextMitglied(objekt, "subscriptionType", antwort.abo)) return {};
    const auto angemeldet = mitglied(objekt, "loggedIn");
    bool ja = false;
    if (!angemeldet || angemeldet->is_null() || angemeldet->get_bool().get(ja)) return {};
    if (!ja) return anmeldeAntwort{0, {}};
    antwort.stand = 1;
    return antwort;
}

anmeldeAntwort anmeldeStatus(const std::string& programm, const std::string& ordner,
                             std::chrono::milliseconds frist, std::stop_token halt) {
    Lauf lauf = claudeLauf(programm, {"auth", "status", "--json"}, ordner, frist, std::move(halt));
    std::string ausgabe;
    bool zuLang = false;
    lauf.ausgabe = [&](std::string_view stueck) {
        // `ausgabe` never grows past the limit, so the subtraction cannot wrap. With 65000 bytes
        // held, 536 remain: a piece of 536 is taken, one of 537 returns false and ends the run.
        zuLang = stueck.size() > hoechsteStatusAntwort - ausgabe.size();
        if (!zuLang) ausgabe.append(stueck);
        return !zuLang;
    };
    // Exit status and time-out do not matter: whatever the tool wrote is read.
    fuehreAus(lauf);
    return zuLang ? anmeldeAntwort{} : leseAnmeldeAntwort(ausgabe);
}

std::optional<limitKarte> nutzungAbfragen(const std::string& programm, const std::string& ordner,
                                          std::chrono::milliseconds frist,
                                          std::function<Zeitpunkt()> uhr, std::stop_token halt) {
    Lauf lauf = claudeLauf(
        programm,
        {"-p", "/usage", "--output-format", "stream-json", "--verbose", "--no-session-persistence"},
        ordner, frist, std::move(halt));
    nutzungsLeser leser(std::move(uhr));
    lauf.ausgabe = [&leser](std::string_view stueck) { return leser.hinzufuegen(stueck); };
    fuehreAus(lauf);
    // Asked after the run, because ergebnis takes a last line without a newline as complete.
    return leser.ergebnis();
}

void anmeldungLaufen(const std::string& programm, std::chrono::milliseconds frist,
                     std::stop_token halt) {
    // The outcome is not passed on; whether the login worked shows in a later anmeldeStatus.
    fuehreAus(claudeLauf(programm, {"auth", "login", "--claudeai"}, {}, frist, std::move(halt)));
}

}  // namespace quendrel
