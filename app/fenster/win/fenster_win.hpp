// The Windows shell with what it builds on as a seam: the program runs it on the installed WebView2
// runtime after the runtime check; the shell's own tests run it with a stand-in view and a check
// that passes. fenster_win.cpp.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/fenster/fenster.hpp"
#include "app/fenster/win/webansicht.hpp"

namespace quendrel {

struct WinAusstattung {
    // Before the window is made, on the calling thread: the error text ends the run.
    std::function<std::optional<std::string>()> pruefeLaufzeit;
    // Makes the web view in the window; on the window's thread, once more after each failure of the
    // view's own process.
    AnsichtFabrik neueAnsicht;
    // Tells the user why the window's run ended early (its web view could not start, say): a
    // windowed program has no console for the error text. Nothing when empty.
    std::function<void(const std::string& fehler)> meldeAbbruch;
};

// The installed WebView2 runtime, checked by pruefeWebLaufzeit.
WinAusstattung webView2Ausstattung();

// fensterAusfuehren with the given equipment; the same contract.
std::optional<std::string> fensterAusfuehren(const FensterEinstellungen& einstellungen,
                                             const WinAusstattung& ausstattung);

}  // namespace quendrel
