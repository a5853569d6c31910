#include "app/kern/app_bruecke.hpp"

#include <simdjson.h>

#include <chrono>
#include <exception>
#include <memory>

#include "app/kern/app.hpp"
#include "base/faden.hpp"

namespace quendrel {

namespace {

Ergebnis fehler(std::string text) {
    return Ergebnis{false, std::move(text)};
}

// The arguments as a parsed JSON array, or none when the text is no array.
std::optional<simdjson::dom::array> leseArray(simdjson::dom::parser& parser,
                                              std::string_view text) {
    simdjson::dom::array array;
    if (parser.parse(text.data(), text.size(), true).get_array().get(array)) return std::nullopt;
    return array;
}

std::optional<std::string> anzahlFehler(std::string_view name,
                                        std::optional<simdjson::dom::array> array,
                                        std::size_t erwartet) {
    if (!array) return "Argumente von " + std::string(name) + " sind keine JSON-Liste";
    if (array->size() != erwartet)
        return std::string(name) + " erwartet " + std::to_string(erwartet) +
               " Argument(e), erhielt " + std::to_string(array->size());
    return std::nullopt;
}

WahrheitsArgument leseWahrheit(simdjson::dom::element wert) {
    if (wert.is_null()) return {false, std::nullopt};
    bool an = false;
    if (wert.get_bool().get(an))
        return {false, "Argument von SetzeAutostart ist kein Wahrheitswert"};
    return {an, std::nullopt};
}

std::optional<int> leseTage(simdjson::dom::element wert) {
    std::int64_t tage = 0;
    if (wert.get_int64().get(tage) || tage < 1 || tage > 3660) return std::nullopt;
    return static_cast<int>(tage);
}

// The page's operations: each checks its decoded arguments, runs, and encodes its result.
struct Operation {
    std::string_view name;
    std::size_t parameter;
    Ergebnis (*ausfuehren)(App& app, simdjson::dom::array argumente);
};

constexpr Operation operationen[] = {
    {"Zustand", 0,
     [](App& app, simdjson::dom::array) {
         std::optional<std::string> text = alsJson(app.Zustand());
         if (!text) return fehler("Der Zustand hat keine JSON-Form");
         return Ergebnis{true, std::move(*text)};
     }},
    {"SetzeAutostart", 1,
     [](App& app, simdjson::dom::array argumente) {
         const WahrheitsArgument an = leseWahrheit(argumente.at(0).value());
         if (an.fehler) return fehler(*an.fehler);
         return Ergebnis{true, app.SetzeAutostart(an.wert) ? "true" : "false"};
     }},
    {"Anmelden", 0,
     [](App& app, simdjson::dom::array) {
         app.Anmelden();
         return Ergebnis{true, "null"};
     }},
    {"Verlauf", 1,
     [](App& app, simdjson::dom::array argumente) {
         const auto tage = leseTage(argumente.at(0).value());
         if (!tage) return fehler("Argument von Verlauf ist keine Zahl von Tagen (1 bis 3660)");
         return Ergebnis{true, app.Verlauf(*tage)};
     }},
    {"FensterAusblenden", 0,
     [](App& app, simdjson::dom::array) {
         app.FensterAusblenden();
         return Ergebnis{true, "null"};
     }},
};

const Operation* findeOperation(std::string_view name) {
    for (const Operation& op : operationen)
        if (op.name == name) return &op;
    return nullptr;
}

}  // namespace

std::optional<std::string> pruefeAnzahl(std::string_view name, std::string_view argumenteJson,
                                        std::size_t erwartet) {
    simdjson::dom::parser parser;
    return anzahlFehler(name, leseArray(parser, argumenteJson), erwartet);
}

WahrheitsArgument leseWahrheitsArgument(std::string_view argumenteJson) {
    simdjson::dom::parser parser;
    const auto array = leseArray(parser, argumenteJson);
    if (auto falsch = anzahlFehler("SetzeAutostart", array, 1)) return {false, std::move(falsch)};
    return leseWahrheit(array->at(0).value());
}

// Counts one call for as long as it lives: the thread that runs the call holds it to the end,
// and a call that never got its thread drops it at once, so the count cannot stay raised.
class LaufendeAufrufe::Platz {
public:
    explicit Platz(LaufendeAufrufe& aufrufe) : aufrufe_(aufrufe) {
        std::lock_guard lock(aufrufe_.mu_);
        ++aufrufe_.laufend_;
    }
    ~Platz() {
        std::lock_guard lock(aufrufe_.mu_);
        if (--aufrufe_.laufend_ == 0) aufrufe_.leer_.notify_all();
    }
    Platz(const Platz&) = delete;
    Platz& operator=(const Platz&) = delete;

private:
    LaufendeAufrufe& aufrufe_;
};

namespace {

// Whatever the operation or the answer throws ends here: it would otherwise end the program.
void beantworte(const std::function<Ergebnis()>& arbeit, const Antwort& fertig) {
    Ergebnis ergebnis;
    try {
        ergebnis = arbeit();
    } catch (const std::exception& ausnahme) {
        ergebnis = fehler(ausnahme.what());
    } catch (...) {
        ergebnis = fehler("Aufruf gescheitert");
    }
    try {
        fertig(std::move(ergebnis));
    } catch (...) {
    }
}

}  // namespace

LaufendeAufrufe::LaufendeAufrufe(FadenStart start) : start_(std::move(start)) {}

LaufendeAufrufe::~LaufendeAufrufe() {
    std::unique_lock lock(mu_);
    leer_.wait(lock, [this] { return laufend_ == 0; });
}

int LaufendeAufrufe::Laufend() {
    std::lock_guard lock(mu_);
    return laufend_;
}

void LaufendeAufrufe::Starte(std::function<Ergebnis()> arbeit, Antwort fertig) {
    auto platz = std::make_shared<Platz>(*this);
    bool gestartet = false;
    try {
        gestartet =
            start_([platz, arbeit = std::move(arbeit), fertig] { beantworte(arbeit, fertig); });
    } catch (...) {
    }
    if (gestartet) return;
    beantworte([] { return fehler("Kein Faden für den Aufruf"); }, fertig);
}

AppBruecke::AppBruecke(App& app) : AppBruecke(app, starteFaden) {}

// A pool thread waits this long for the next call: the page's once-a-second calls keep one
// thread, and a hidden page's silence lets it go.
constexpr std::chrono::seconds vorratsRuhe{10};

AppBruecke::AppBruecke(App& app, FadenStart start)
    : app_(app),
      vorrat_(std::move(start), vorratsRuhe),
      aufrufe_([this](std::function<void()> arbeit) { return vorrat_.Starte(std::move(arbeit)); }) {
}

// Never a call behind another: a slow call never holds up the others or the loop.
void AppBruecke::Aufrufen(std::string name, std::string argumenteJson, Antwort fertig) {
    aufrufe_.Starte([this, name = std::move(name),
                     argumente = std::move(argumenteJson)] { return ausfuehren(name, argumente); },
                    std::move(fertig));
}

Ergebnis AppBruecke::ausfuehren(const std::string& name, const std::string& argumenteJson) {
    const Operation* op = findeOperation(name);
    if (!op) return fehler("Unbekannte Operation: " + name);
    simdjson::dom::parser parser;
    const auto argumente = leseArray(parser, argumenteJson);
    if (auto falsch = anzahlFehler(name, argumente, op->parameter)) return fehler(*falsch);
    return op->ausfuehren(app_, *argumente);
}

}  // namespace quendrel
