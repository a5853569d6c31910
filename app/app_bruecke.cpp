#include "app/app_bruecke.hpp"

#include <thread>

#include <simdjson.h>

#include "app/app.hpp"

namespace quendrel {

namespace {

struct Operation {
    std::string_view name;
    std::size_t parameter;
};

constexpr Operation operationen[] = {
    {"Zustand", 0}, {"SetzeAutostart", 1}, {"Anmelden", 0}, {"FensterAusblenden", 0}};

const Operation* findeOperation(std::string_view name) {
    for (const Operation& op : operationen)
        if (op.name == name) return &op;
    return nullptr;
}

// The arguments as a parsed JSON array, or none when the text is no array.
std::optional<simdjson::dom::array> leseArray(simdjson::dom::parser& parser,
                                              std::string_view text) {
    simdjson::dom::array array;
    if (parser.parse(text.data(), text.size(), true).get_array().get(array)) return std::nullopt;
    return array;
}

Ergebnis fehler(std::string text) {
    return Ergebnis{false, std::move(text)};
}

}  // namespace

std::optional<std::string> pruefeAnzahl(std::string_view name, std::string_view argumenteJson,
                                        std::size_t erwartet) {
    simdjson::dom::parser parser;
    const auto array = leseArray(parser, argumenteJson);
    if (!array) return "Argumente von " + std::string(name) + " sind keine JSON-Liste";
    if (array->size() != erwartet)
        return std::string(name) + " erwartet " + std::to_string(erwartet) +
               " Argument(e), erhielt " + std::to_string(array->size());
    return std::nullopt;
}

WahrheitsArgument leseWahrheitsArgument(std::string_view argumenteJson) {
    if (auto falsch = pruefeAnzahl("SetzeAutostart", argumenteJson, 1))
        return {false, std::move(falsch)};
    simdjson::dom::parser parser;
    const simdjson::dom::element wert = leseArray(parser, argumenteJson)->at(0).value();
    if (wert.is_null()) return {false, std::nullopt};
    bool an = false;
    if (wert.get_bool().get(an))
        return {false, "Argument von SetzeAutostart ist kein Wahrheitswert"};
    return {an, std::nullopt};
}

AppBruecke::~AppBruecke() {
    std::unique_lock lock(mu_);
    leer_.wait(lock, [this] { return laufend_ == 0; });
}

void AppBruecke::Aufrufen(std::string name, std::string argumenteJson, Antwort fertig) {
    {
        std::lock_guard lock(mu_);
        ++laufend_;
    }
    // Each call on a thread of its own, so a slow call never holds up the others or the loop.
    std::thread([this, name = std::move(name), argumente = std::move(argumenteJson),
                 fertig = std::move(fertig)] {
        fertig(ausfuehren(name, argumente));
        std::lock_guard lock(mu_);
        if (--laufend_ == 0) leer_.notify_all();
    }).detach();
}

Ergebnis AppBruecke::ausfuehren(const std::string& name, const std::string& argumenteJson) {
    const Operation* op = findeOperation(name);
    if (!op) return fehler("Unbekannte Operation: " + name);
    if (name == "SetzeAutostart") {
        const WahrheitsArgument argument = leseWahrheitsArgument(argumenteJson);
        if (argument.fehler) return fehler(*argument.fehler);
        return Ergebnis{true, app_.SetzeAutostart(argument.wert) ? "true" : "false"};
    }
    if (auto falsch = pruefeAnzahl(name, argumenteJson, op->parameter)) return fehler(*falsch);
    if (name == "Zustand") {
        std::optional<std::string> text = alsJson(app_.Zustand());
        if (!text) return fehler("Der Zustand hat keine JSON-Form");
        return Ergebnis{true, std::move(*text)};
    }
    if (name == "Anmelden")
        app_.Anmelden();
    else
        app_.FensterAusblenden();
    return Ergebnis{true, "null"};
}

}  // namespace quendrel
