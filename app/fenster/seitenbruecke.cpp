/*
 * Builds the scripts that go into the page and parses the JSON that comes back. The bridge script
 * keeps a map from call number to waiting promise and posts that number with each call; the parser
 * here turns the post into a typed message, and antwortSkript later carries the same number back
 * to settle the promise. Size and drag messages get no answer. The C++ functions keep no state
 * between calls, so the number alone ties an answer to its call.
 */
#include "app/fenster/seitenbruecke.hpp"

#include <simdjson.h>

#include "base/json_lesen.hpp"
#include "base/json_text.hpp"

namespace quendrel {

namespace {

// The channel text is placed between this piece and skriptRest, giving `const senden = <kanal>;`,
// so it must be an expression and not a statement.
constexpr std::string_view skriptAnfang = R"JS((() => {
'use strict';
const senden = )JS";

// Arguments are turned into JSON on their own and then travel as a string inside the message,
// which is why leseAufruf parses twice. A call enters the map before it is posted, and leaves it
// again if posting throws, so that failure rejects at once. An answer whose number is not in the
// map does nothing, so a repeated one is harmless.
constexpr std::string_view skriptRest = R"JS(;
const offen = new Map();
let letzteId = 0;

const aufrufen = (name, argumente) => new Promise((aufloesen, ablehnen) => {
  let text;
  try {
    text = JSON.stringify(argumente);
  } catch (fehler) {
    ablehnen(String(fehler));
    return;
  }
  const id = ++letzteId;
  offen.set(id, { aufloesen, ablehnen });
  try {
    senden(JSON.stringify({ art: 'aufruf', id, name, argumente: text }));
  } catch (fehler) {
    offen.delete(id);
    ablehnen(String(fehler));
  }
});

// The shell settles a call through this one entry; it cannot be replaced by the page.
Object.defineProperty(window, '__quendrelAntwort', {
  value: (id, ok, text) => {
    const wartend = offen.get(id);
    if (!wartend) return;
    offen.delete(id);
    if (!ok) {
      wartend.ablehnen(text);
      return;
    }
    let wert;
    try {
      wert = JSON.parse(text);
    } catch (fehler) {
      wartend.ablehnen('Antwort des Programms ist kein JSON: ' + fehler);
      return;
    }
    wartend.aufloesen(wert);
  },
});

const app = {};
for (const name of ['Zustand', 'SetzeAutostart', 'Anmelden', 'FensterAusblenden']) {
  // Every argument is passed on, so the program can refuse a call with the wrong count.
  app[name] = (...argumente) => aufrufen(name, argumente);
}
window.App = Object.freeze(app);
window.Fenster = Object.freeze({
  setzeGroesse(breite, hoehe) {
    senden(JSON.stringify({ art: 'groesse', breite: Number(breite), hoehe: Number(hoehe) }));
  },
});

// The mark is inherited by an element's content, so the nearest element that carries any
// value decides, and a child can opt out by setting another one.
addEventListener('mousedown', (ereignis) => {
  if (ereignis.button !== 0) return;
  for (let el = ereignis.target; el instanceof Element; el = el.parentElement) {
    const wert = getComputedStyle(el).getPropertyValue('--fenster-ziehen').trim();
    if (wert === '') continue;
    if (wert === 'drag') senden(JSON.stringify({ art: 'ziehen' }));
    return;
  }
}, true);
})();
)JS";

std::optional<SeitenNachricht> leseAufruf(simdjson::dom::object objekt) {
    SeitenAufruf aufruf;
    const auto id = mitglied(objekt, "id");
    // simdjson's get returns an error code, so true means failure. An id such as -1 or 1.5 is
    // refused here.
    if (!id || id->get_uint64().get(aufruf.id)) return std::nullopt;
    if (!leseTextMitglied(objekt, "name", aufruf.name) || aufruf.name.empty()) {
        return std::nullopt;
    }
    if (!leseTextMitglied(objekt, "argumente", aufruf.argumenteJson)) return std::nullopt;
    // This parse is only a check that the text is an array: `[]` passes and `{}` does not. The
    // elements are dropped and the text itself is handed on.
    simdjson::dom::parser parser;
    simdjson::dom::array liste;
    if (parser.parse(simdjson::padded_string(aufruf.argumenteJson)).get(liste)) {
        return std::nullopt;
    }
    return aufruf;
}

std::optional<SeitenNachricht> leseGroesse(simdjson::dom::object objekt) {
    GroessenWunsch wunsch;
    const auto breite = mitglied(objekt, "breite");
    const auto hoehe = mitglied(objekt, "hoehe");
    // Whole numbers are accepted as doubles too. A width of 'x' becomes NaN on the page, which
    // JSON.stringify writes as null, so the message is dropped here.
    if (!breite || breite->get_double().get(wunsch.breite)) return std::nullopt;
    if (!hoehe || hoehe->get_double().get(wunsch.hoehe)) return std::nullopt;
    return wunsch;
}

}  // namespace

std::optional<SeitenNachricht> leseSeitenNachricht(std::string_view json) {
    // The parser owns the document that `objekt` points into, so it has to live until the readers
    // below have copied what they need.
    simdjson::dom::parser parser;
    simdjson::dom::object objekt;
    // One test covers both malformed JSON and valid JSON that is not an object. The padded copy is
    // there because simdjson may read past the end of its input.
    if (parser.parse(simdjson::padded_string(json)).get(objekt)) return std::nullopt;
    std::string art;
    if (!leseTextMitglied(objekt, "art", art)) return std::nullopt;
    if (art == "aufruf") return leseAufruf(objekt);
    if (art == "groesse") return leseGroesse(objekt);
    if (art == "ziehen") return ZiehWunsch{};
    return std::nullopt;
}

std::string antwortSkript(std::uint64_t id, const Ergebnis& ergebnis) {
    // The `?.` makes the script do nothing on a page where the bridge's entry is not defined,
    // instead of throwing.
    std::string skript = "window.__quendrelAntwort?.(";
    skript += std::to_string(id);
    skript += ergebnis.ok ? ",true," : ",false,";
    schreibeText(skript, ergebnis.text);
    skript += ");";
    return skript;
}

std::string brueckenSkript(std::string_view kanal) {
    std::string skript;
    skript.reserve(skriptAnfang.size() + kanal.size() + skriptRest.size());
    skript.append(skriptAnfang).append(kanal).append(skriptRest);
    return skript;
}

}  // namespace quendrel
