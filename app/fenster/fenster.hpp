// The window shell as the rest of the program sees it: a window hosting the dashboard page,
// the page's call bridge, start-up and second-launch hand-over. The platform backend
// (fenster_gtk.cpp, fenster_win.cpp) implements fensterAusfuehren.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quendrel {

// Operations on the live window. Valid from the start-up callback to the end of the process;
// callable from any thread (the backend hands the work to its UI thread).
class FensterSteuerung {
public:
    virtual ~FensterSteuerung() = default;
    virtual void Ausblenden() = 0;        // hide; the program keeps running
    virtual void Zeigen() = 0;            // show, restore if minimised, bring to the front
    virtual void Wiederherstellen() = 0;  // restore a minimised window
    // End the program in order: the shell's run returns, and main ends what still runs.
    virtual void Beenden() = 0;
    // Runs `arbeit` on the shell's UI thread while its window exists (dropped after), for
    // the parts of the program that show themselves there too (the tray). Stand-ins without
    // a UI thread run it at once.
    virtual void AufUiFaden(std::function<void()> arbeit) { arbeit(); }
};

// Completes one page call: the result's JSON text, or the error text that rejects the call.
struct Ergebnis {
    bool ok = false;
    std::string text;
};
using Antwort = std::function<void(Ergebnis)>;

// Carries page calls into the program. `Aufrufen` returns at once; `fertig` is called exactly
// once, on some other thread, when the operation has run.
class Bruecke {
public:
    virtual ~Bruecke() = default;
    virtual void Aufrufen(std::string name, std::string argumenteJson, Antwort fertig) = 0;
};

struct FensterEinstellungen {
    std::string titel = "Quendrel";
    int breite = 440;
    int hoehe = 640;
    bool versteckt = false;  // start hidden ("--hintergrund")
    // This launch only asks a running instance to end ("--beenden"); it makes no window, also
    // when no instance runs.
    bool nurBeenden = false;
    std::uint32_t hintergrund = 0x111113;  // behind the page and while it loads
    std::string_view seite;                // the page's index.html
    std::string anwendungsId;              // single-instance identifier, reverse-domain form
    Bruecke* bruecke = nullptr;            // receives window.App.<name>(…) calls
    // How long the window stays hidden before its web view, with the view's processes, is given
    // back; the next showing makes it anew.
    std::chrono::milliseconds ansichtFreigabe = std::chrono::seconds(30);
    // Called once on a thread of its own after the window exists (its web view comes with the
    // first showing).
    std::function<void(FensterSteuerung&)> beimStart;
    // Called on a shell thread for each later launch of the program.
    std::function<void()> zweiterStart;
    // Called on the shell's thread when the desktop session ends under the running program
    // (sign-out, shut-down) and the process is ended without the run returning: the last
    // chance to end what the program started. Only Windows ends a process so; elsewhere the
    // session's signal ends the run in order.
    std::function<void()> beimSitzungsende;
};

// Runs the shell on the calling thread until it ends. A second launch hands over to the
// running instance and returns at once. Yields the error text when the shell cannot run.
// The signals that ask a process to end, and the loss of the display, end the run in order.
std::optional<std::string> fensterAusfuehren(const FensterEinstellungen& einstellungen);

// Makes the signals that ask a process to end (termination, interrupt, hang-up) end the shell's
// run in order from now on, also when they come before it runs, rather than end the process
// where it stands. Main thread, before any other thread starts; nothing where the platform
// sends no such signals to a windowed program.
void endsignaleAbfangen();

}  // namespace quendrel
