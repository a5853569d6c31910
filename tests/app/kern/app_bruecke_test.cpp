/*
 * Tests how calls from the page are decoded, checked and run. The first two tests feed JSON
 * argument lists to the decoding functions and look at the value or the error text. The others
 * hand operations to LaufendeAufrufe, which runs each on a thread from the injected starter,
 * passes the result to the answer callback and lowers its count afterwards. That order lets a test
 * wait for a count of 0 and then read what the callback wrote.
 */
#include "app/kern/app_bruecke.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "base/faden.hpp"
#include "tests/warten.hpp"

namespace quendrel {
namespace {

// Accepts an array of exactly one element that is true, false or null, with blanks allowed around
// it. Null reads as false, while numbers and strings are refused and not converted.
TEST(AppBruecke, DecodesTheAutostartArgument) {
    const struct {
        const char* argumente;
        bool ok;
        bool wert;
    } faelle[] = {
        {"[true]", true, true},     {"[false]", true, false}, {"[null]", true, false},
        {" [ true ] ", true, true}, {"[1]", false, false},    {"[\"true\"]", false, false},
        {"[{}]", false, false},     {"[]", false, false},     {"[true,false]", false, false},
        {"true", false, false},     {"", false, false},       {"[tru", false, false},
    };
    for (const auto& f : faelle) {
        const WahrheitsArgument a = leseWahrheitsArgument(f.argumente);
        EXPECT_EQ(!a.fehler, f.ok) << f.argumente;
        // After an error the value has no meaning, so it is compared only for accepted input.
        if (f.ok) {
            EXPECT_EQ(a.wert, f.wert) << f.argumente;
        }
    }
}

TEST(AppBruecke, CountsArguments) {
    EXPECT_FALSE(pruefeAnzahl("Zustand", "[]", 0));
    EXPECT_EQ(pruefeAnzahl("Zustand", "[1]", 0), "Zustand erwartet 0 Argument(e), erhielt 1");
    // Text that is not an array is an error even if no arguments are expected.
    EXPECT_TRUE(pruefeAnzahl("Anmelden", "{}", 0));
}

// A call's thread ends in its answer whatever the operation does, and the count of running calls
// comes down once the answer is given, whether or not a thread could be had.
TEST(LaufendeAufrufe, JederAufrufWirdGenauEinmalBeantwortetUndZaehltDannNichtMehr) {
    const FadenStart echt = starteFaden;
    // The two ways a start can fail, by returning false and by throwing, must lead to the same
    // answer.
    const FadenStart keiner = [](std::function<void()>) { return false; };
    const FadenStart wirft = [](std::function<void()>) -> bool {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    const struct {
        const char* name;
        FadenStart start;
        std::function<Ergebnis()> arbeit;
        Ergebnis erwartet;
        bool antwortWirft = false;
    } faelle[] = {
        {"Ergebnis",
         echt,
         [] {
             return Ergebnis{true, "1"};
         },
         {true, "1"}},
        {"std::exception",
         echt,
         []() -> Ergebnis { throw std::runtime_error("weg \"da\""); },
         {false, "weg \"da\""}},
        {"andere Ausnahme", echt, []() -> Ergebnis { throw 42; }, {false, "Aufruf gescheitert"}},
        {"Antwort wirft",
         echt,
         [] {
             return Ergebnis{true, "2"};
         },
         {true, "2"},
         true},
        {"kein Faden",
         keiner,
         [] {
             return Ergebnis{true, "3"};
         },
         {false, "Kein Faden für den Aufruf"}},
        {"Fadenstart wirft",
         wirft,
         [] {
             return Ergebnis{true, "4"};
         },
         {false, "Kein Faden für den Aufruf"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        LaufendeAufrufe aufrufe(f.start);
        std::promise<Ergebnis> antwort;
        int antworten = 0;
        // The promise is fulfilled before the throw, so the test gets its result even when the
        // callback fails. A second answer would still be counted, as the counter goes up first.
        aufrufe.Starte(f.arbeit, [&, wirft = f.antwortWirft](Ergebnis e) {
            ++antworten;
            antwort.set_value(std::move(e));
            if (wirft) throw std::runtime_error("Seite weg");
        });
        auto kommt = antwort.get_future();
        // A call that is never answered would hang the page's promise for good.
        ASSERT_EQ(kommt.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        const Ergebnis e = kommt.get();
        EXPECT_EQ(e.ok, f.erwartet.ok);
        EXPECT_EQ(e.text, f.erwartet.text);
        // The future is ready while the call's thread may still be inside the callback. Waiting
        // for 0 keeps the locals it refers to alive long enough and makes the plain int readable
        // without a race.
        EXPECT_TRUE(test::warteBis([&] { return aufrufe.Laufend() == 0; }));
        EXPECT_EQ(antworten, 1);
    }
}

// The count holds the calls that wait for their operation, so the owner waits for them before
// it goes.
TEST(LaufendeAufrufe, ZaehltWasNochLaeuft) {
    std::promise<void> weiter;
    std::shared_future<void> frei = weiter.get_future().share();
    // Atomic because the three answers may come from three threads at once.
    std::atomic<int> antworten{0};
    {
        // The inner block ends the object's life before the last check: its destructor waits for
        // the running calls, so all three answers are in by then.
        LaufendeAufrufe aufrufe(starteFaden);
        for (int i = 0; i < 3; ++i) {
            aufrufe.Starte(
                [frei] {
                    frei.wait();
                    return Ergebnis{true, "null"};
                },
                [&](Ergebnis) { ++antworten; });
        }
        // Certain to be 3, since no operation can finish before the promise is fulfilled. That has
        // to happen inside the block, or the destructor would wait for ever.
        EXPECT_EQ(aufrufe.Laufend(), 3);
        weiter.set_value();
    }
    EXPECT_EQ(antworten, 3);
}

}  // namespace
}  // namespace quendrel
