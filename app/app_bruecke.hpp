// Carries the page's calls to the App: checks the operation name and the arguments, runs the
// operation on a thread of its own and answers with the result's JSON or an error text.
// Only the App's four public operations are reachable.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/fenster.hpp"

namespace quendrel {

class App;

// Decodes the JSON array of a SetzeAutostart call: one boolean, null meaning false.
// Yields the value or the error text. Pure, so it is tested without threads.
struct WahrheitsArgument {
    bool wert = false;
    std::optional<std::string> fehler;
};
WahrheitsArgument leseWahrheitsArgument(std::string_view argumenteJson);

// Checks that the JSON array holds exactly `erwartet` elements; the error text otherwise.
std::optional<std::string> pruefeAnzahl(std::string_view name, std::string_view argumenteJson,
                                        std::size_t erwartet);

class AppBruecke : public Bruecke {
public:
    explicit AppBruecke(App& app) : app_(app) {}
    ~AppBruecke() override;  // waits for the calls still running

    void Aufrufen(std::string name, std::string argumenteJson, Antwort fertig) override;

private:
    Ergebnis ausfuehren(const std::string& name, const std::string& argumenteJson);

    App& app_;
    std::mutex mu_;
    std::condition_variable leer_;
    int laufend_ = 0;
};

}  // namespace quendrel
