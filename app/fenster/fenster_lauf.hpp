// One run of a window shell, with the rules every shell obeys whatever draws its window: which
// page answers still count, how page calls reach the program and how their failures come back,
// what the page's messages do, when the window first shows, when a failed page is loaded again,
// when the web view exists (from the first showing until the window has been hidden a while)
// and how the program's callbacks get threads of their own. A backend derives its run from
// FensterLauf, reports what its window and web view do through the public operations and does
// the platform's part in the hooks below.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/fenster/fenster.hpp"
#include "app/fenster/fenster_regeln.hpp"

namespace quendrel {

struct SeitenAufruf;

// Runs `arbeit` on the window's thread while the run's window exists, and drops it otherwise.
// Callable from any thread, also after the run has ended.
using Zusteller = std::function<void(std::function<void()> arbeit)>;

class FensterLauf {
public:
    explicit FensterLauf(const FensterEinstellungen& einstellungen);
    virtual ~FensterLauf() = default;
    FensterLauf(const FensterLauf&) = delete;
    FensterLauf& operator=(const FensterLauf&) = delete;

    const FensterEinstellungen& einstellungen() const { return einstellungen_; }

    // The window exists: a window to be shown at once gets its web view, and the start-up
    // callback runs on a thread of its own with a control that outlives the run. Window thread,
    // once.
    void Gestartet();
    // Another launch of the program has handed over: its callback runs on a thread of its own,
    // and a page that failed and has not loaded since is loaded again at once. `beenden`: that
    // launch asks this run to end instead. Any thread.
    void ZweiterStart(bool beenden = false);
    // Ends the run in order: the shell returns from running. Any thread.
    void Beenden();

    // What the window reports. Window thread.
    void Geschlossen();              // the user closed it: it hides, as Ausblenden does
    void Minimiert(bool minimiert);  // it was minimised, or restored from that

    // What the web view reports. Window thread.
    void LadungBeginnt();  // a new document of the page starts; older answers are void
    void Geladen();        // a load of the page has ended, well or not
    // The page's process ended (loading the page brings it back), or the web view itself ended
    // (it must be made anew). The first failure after a finished load is mended at once; one
    // before any load has finished is tried again after a growing wait (`neuLadenWartezeit`).
    void SeiteAusgefallen();
    void AnsichtAusgefallen();
    void Nachricht(std::string_view text);  // one text the bridge script posted

    // Fixes the window at the size the page asks for, in the page's pixels: scaled, rounded and
    // kept within the monitor's work area. Window thread.
    void SetzeGroesse(double breite, double hoehe);

protected:
    // Hooks, on the window's thread unless said otherwise.
    virtual Zusteller zusteller() = 0;  // any thread
    // Runs `arbeit` on a new thread; false when none could be had. Any thread.
    virtual bool neuerFaden(std::function<void()> arbeit) = 0;
    virtual void zeigen() = 0;  // show, restore if minimised, bring to the front
    virtual void ausblenden() = 0;
    // Makes the web view in the window and starts loading the page; it reports as above. False
    // when none can be made: the run then ends.
    virtual bool baueAnsicht() = 0;
    // Gives the web view back with all it holds (its processes end); no report of it comes later.
    virtual void gibAnsichtFrei() = 0;
    // Whether the web view is seen, for a view that does not learn it from its window.
    virtual void ansichtSichtbar(bool) {}
    // A while after the view has gone: gives the memory it used back to the system.
    virtual void gibSpeicherZurueck();
    virtual void wiederherstellen() = 0;                          // restore a minimised window
    virtual void fuehreSkriptAus(const std::string& skript) = 0;  // in the page shown now
    virtual Masse arbeitsflaeche() = 0;        // of the window's monitor; a side of 0 when unknown
    virtual double skalierung() { return 1; }  // window pixels per page pixel
    virtual void setzeMasse(Masse masse) = 0;  // fixed: the user cannot resize
    virtual void ziehen() = 0;                 // move the window with the pointer, if pressed
    virtual void ladeNeu() = 0;                // load the page anew in the same web view
    virtual void erneuereAnsicht() { ladeNeu(); }
    virtual void beenden() = 0;  // end the window's message loop; the run then returns
    // Runs `arbeit` on the window's thread once `warte` has passed, unless the window is gone
    // by then. Any thread. This one waits on a thread of its own.
    virtual void spaeter(std::chrono::milliseconds warte, std::function<void()> arbeit);

private:
    class Steuerung;
    enum class Ausfall { seite, ansicht };

    void starte(std::function<void()> arbeit);
    void zeige();
    void blendeAus();
    void planeFreigabe();
    bool legeAnsichtAn();
    void gibFrei();
    void rufeAuf(SeitenAufruf aufruf);
    Antwort antwortFuer(std::uint64_t id);
    void ausgefallen(Ausfall ausfall);
    void erhole();

    const FensterEinstellungen& einstellungen_;
    std::uint64_t ladung_ = 0;       // counts the page's documents; call ids restart with each
    bool geladen_ = false;           // a load of the page has ended at least once
    bool ansicht_ = false;           // a web view exists
    bool gezeigt_ = false;           // the window is shown, or will be once its page has loaded
    bool zeigenNachLadung_ = false;  // the next finished load shows the window
    bool minimiert_ = false;
    std::uint64_t freigabe_ = 0;      // counts hidings and showings; a stale release is dropped
    bool neuLadenErlaubt_ = false;    // a load has ended since the last recovery from a failure
    std::optional<Ausfall> ausfall_;  // unmended since the last finished load
    int versuche_ = 0;                // waited recoveries since the last finished load
    std::uint64_t erholung_ = 0;      // counts recoveries; a planned one that is stale is dropped
    bool geplant_ = false;            // a recovery waits for its time
};

// How long the `versuch`th recovery (from 0) in a row waits when no load has finished since
// the previous one: a quarter second, doubling up to half a minute. None once so many have
// failed that only another launch of the program tries again.
std::optional<std::chrono::milliseconds> neuLadenWartezeit(int versuch);

}  // namespace quendrel
