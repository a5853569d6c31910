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

// What one registration of the runtime (for the whole machine, or for this user) says; a value
// that is not there is empty.
struct Fundstelle {
    std::string version;  // "pv": the newest version installed
    std::string ort;      // "location": the folder that holds one folder per version
    std::string ordner;   // "EBWebView": the folder of the version in use
};

// A version folder of the runtime, as UTF-8 text.
struct LaufzeitOrt {
    LaufzeitVersion version;
    std::string ordner;
    bool operator==(const LaufzeitOrt&) const = default;
};

// Every version folder the registrations name, newest first, each once. "0.0.0.0" is what an
// uninstalled runtime leaves behind and names nothing.
std::vector<LaufzeitOrt> laufzeitOrte(std::span<const Fundstelle> fundstellen);

// The library in a version folder that creates the runtime's environment (64-bit).
std::string laufzeitBibliothek(std::string_view ordner);

enum class LaufzeitBefund { bereit, fehlt, zuAlt };

struct LaufzeitLage {
    LaufzeitBefund befund = LaufzeitBefund::fehlt;
    std::optional<LaufzeitVersion> neueste;  // the newest version registered, usable or not
    std::vector<LaufzeitOrt> nutzbar;        // new enough, library present; newest first
};

// Judges the registrations; `bibliothekDa` tells whether a library file exists. A registered
// runtime whose library is missing counts as missing.
LaufzeitLage bewerteLaufzeit(std::span<const Fundstelle> fundstellen,
                             const std::function<bool(const std::string&)>& bibliothekDa);

// Asks the user whether to open the download page (true: yes), and opens a web address in the
// user's browser (true: it opened). An empty function counts as no and as failed.
struct Nachfrage {
    std::function<bool(const std::string& frage)> fragen;
    std::function<bool(std::string_view adresse)> oeffnen;
};

// Nothing when the runtime is ready. Otherwise asks through `nachfrage`, opens the download
// page when the user agrees, and yields the error text that ends the program: without the
// runtime the window cannot be made, whatever the answer.
std::optional<std::string> pruefeLaufzeit(const LaufzeitLage& lage, const Nachfrage& nachfrage);

// The question shown when the runtime is missing or too old (German, for a message box).
std::string laufzeitFrage(const LaufzeitLage& lage);

// The runtime on this machine now, from the registry and the disk. Backend:
// webview2_lader_win.cpp.
LaufzeitLage findeLaufzeit();

// Asks with a message box and opens with the user's browser. Backend: laufzeitpruefung_win.cpp.
Nachfrage fensterNachfrage();

// The check before the window is made: findeLaufzeit, asked through fensterNachfrage. Backend:
// laufzeitpruefung_win.cpp.
std::optional<std::string> pruefeWebLaufzeit();

}  // namespace quendrel
