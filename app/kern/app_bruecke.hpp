// Carries the page's calls to the App: checks the operation name and the arguments, runs the
// operation on a thread of a small pool (one of its own whenever the others are busy) and
// answers with the result's JSON or an error text.
// Only the App's public operations are reachable.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/fenster/fenster.hpp"
#include "base/fadenvorrat.hpp"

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

// Page calls on threads of their own, each answered exactly once whatever happens: an
// operation that throws rejects its call with the error's text, and a call that gets no thread
// is rejected at once. A call counts as running until its answer is given.
class LaufendeAufrufe {
public:
    explicit LaufendeAufrufe(FadenStart start);
    ~LaufendeAufrufe();  // waits for the calls still running
    LaufendeAufrufe(const LaufendeAufrufe&) = delete;
    LaufendeAufrufe& operator=(const LaufendeAufrufe&) = delete;

    // Runs `arbeit` on a thread of its own and gives `fertig` its result. Any thread.
    void Starte(std::function<Ergebnis()> arbeit, Antwort fertig);
    int Laufend();

private:
    class Platz;

    FadenStart start_;
    std::mutex mu_;
    std::condition_variable leer_;
    int laufend_ = 0;
};

class AppBruecke : public Bruecke {
public:
    explicit AppBruecke(App& app);
    AppBruecke(App& app, FadenStart start);  // for tests: how the pool's threads are started

    void Aufrufen(std::string name, std::string argumenteJson, Antwort fertig) override;

private:
    Ergebnis ausfuehren(const std::string& name, const std::string& argumenteJson);

    App& app_;
    Fadenvorrat vorrat_;
    LaufendeAufrufe aufrufe_;  // last: goes first, waiting for calls that still use app_
};

}  // namespace quendrel
