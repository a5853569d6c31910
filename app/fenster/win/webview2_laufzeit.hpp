// The Microsoft Edge WebView2 runtime as the Windows shell needs to judge it: version texts and
// their order, which registration names a usable runtime, and what the user is told and asked
// when none does. Pure rules, free of the system; the registry, the disk and the message box
// are the backend's (webview2_lader_win.cpp, laufzeitpruefung_win.cpp). Any thread.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quendrel {

// A runtime version, "major.minor.build.patch".
struct LaufzeitVersion {
    std::array<std::uint32_t, 4> teile{};
    auto operator<=>(const LaufzeitVersion&) const = default;
};

// The oldest runtime the window shell works with.
inline constexpr LaufzeitVersion mindestLaufzeit{{94, 0, 992, 31}};

// Microsoft's page that offers the runtime's installer.
inline constexpr std::string_view laufzeitDownload =
    "https://go.microsoft.com/fwlink/p/?LinkId=2124703";

// "a.b.c.d" with four parts of decimal digits that each fit 32 bits; none for anything else
// (signs, spaces, missing or extra parts).
std::optional<LaufzeitVersion> leseLaufzeitVersion(std::string_view text);
std::string versionText(const LaufzeitVersion& version);

// What one registration of the runtime or of a preview channel (for the whole machine, or for
// this user) says; a value that is not there is empty.
struct Fundstelle {
    std::string version;  // "pv": the newest version installed
    std::string ort;      // "location": the folder that holds one folder per version
    std::string ordner;   // "EBWebView": the folder of the version in use
    int rang = 0;         // the place of its release channel in the search, first is 0
};

// A version folder of the runtime, as UTF-8 text.
struct LaufzeitOrt {
    LaufzeitVersion version;
    std::string ordner;
    // A folder that an override names (a fixed-version runtime, or a channel's version folder
    // given by hand), not an installed runtime found through its registration.
    bool vorgegeben = false;
    bool operator==(const LaufzeitOrt&) const = default;
};

// Every version folder the registrations name, each once: the channels in their order, and in
// each the newest first. "0.0.0.0" is what an uninstalled runtime leaves behind and names
// nothing.
std::vector<LaufzeitOrt> laufzeitOrte(std::span<const Fundstelle> fundstellen);

// The library in a version folder that creates the runtime's environment (64-bit).
std::string laufzeitBibliothek(std::string_view ordner);

enum class LaufzeitBefund { bereit, fehlt, zuAlt };

struct LaufzeitLage {
    LaufzeitBefund befund = LaufzeitBefund::fehlt;
    std::optional<LaufzeitVersion> neueste;  // the newest version registered, usable or not
    std::vector<LaufzeitOrt> nutzbar;        // new enough, library present; in search order
    std::string vorgabe;  // the runtime folder an override names; then nothing else is used
    // Microsoft's loader library beside the program, when it names a runtime new enough: it
    // is tried first.
    std::string ladeprogramm;
};

// Judges the registrations; `bibliothekDa` tells whether a library file exists. A registered
// runtime whose library is missing counts as missing.
LaufzeitLage bewerteLaufzeit(std::span<const Fundstelle> fundstellen,
                             const std::function<bool(const std::string&)>& bibliothekDa);

// The overrides that every WebView2 program honours, each from its environment variable when
// that is set (even empty), else from the first policy value found (the machine's before the
// user's; in each the program's AppUserModelID, then its file name, then "*").
struct LaufzeitVorgaben {
    std::string browserOrdner;  // a runtime folder of its own, absolute; empty: none
    bool umgekehrt = false;     // the release channels least stable first
};

// From the texts found for "browser executable folder" and "release channel preference": a
// relative folder is taken from the program's folder; the preference "1" reverses the search
// and any other leaves it.
LaufzeitVorgaben leseVorgaben(const std::optional<std::string>& ordner,
                              const std::optional<std::string>& kanal,
                              std::string_view programmOrdner);

// Judges the folder an override names from the version of the library in it (none when it
// is missing or tells none). The Edge browser's own folder (…\Edge\Application\…) is refused,
// as the runtime's loader refuses it.
LaufzeitLage bewerteVorgabe(const std::string& ordner, std::optional<LaufzeitVersion> version);

// Adds what Microsoft's loader library beside the program says (`version`: the runtime it
// would start, none when it finds none or cannot be asked).
void nimmLadeprogramm(LaufzeitLage& lage, const std::string& bibliothek,
                      std::optional<LaufzeitVersion> version);

// The version in the loader's answer, which names a preview channel after it ("121.0.2277.4
// beta"); none for anything else.
std::optional<LaufzeitVersion> leseAngeboteneVersion(std::string_view text);

// Why a runtime could not be started because its library lacks the creating function.
std::string fehlendeFunktion(const LaufzeitOrt& ort);

// Asks the user whether to open the download page (true: yes), opens a web address in the
// user's browser (true: it opened), and tells the user of a fault that no download mends. An
// empty function counts as no, as failed and as told.
struct Nachfrage {
    std::function<bool(const std::string& frage)> fragen;
    std::function<bool(std::string_view adresse)> oeffnen;
    std::function<void(const std::string& text)> melden;
};

// Nothing when the runtime is ready. Otherwise asks through `nachfrage`, opens the download
// page when the user agrees, and yields the error text that ends the program: without the
// runtime the window cannot be made, whatever the answer. When an override names the runtime's
// folder, installing the runtime would not help: the user is told what the folder lacks.
std::optional<std::string> pruefeLaufzeit(const LaufzeitLage& lage, const Nachfrage& nachfrage);

// The question shown when the runtime is missing or too old (German, for a message box).
std::string laufzeitFrage(const LaufzeitLage& lage);

// The runtime on this machine now: Microsoft's loader beside the program, the overrides, the
// registry and the disk. Backend: webview2_lader_win.cpp.
LaufzeitLage findeLaufzeit();

// Asks with a message box and opens with the user's browser. Backend: laufzeitpruefung_win.cpp.
Nachfrage fensterNachfrage();

// The check before the window is made: findeLaufzeit, asked through fensterNachfrage. Backend:
// laufzeitpruefung_win.cpp.
std::optional<std::string> pruefeWebLaufzeit();

}  // namespace quendrel
