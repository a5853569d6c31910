// Running an outside program hidden, with a time-out, and the few file-system services the
// tool runs need. The backend (prozess_posix.cpp, prozess_win.cpp) is chosen by CMake; no
// platform type appears here. Every function may be called from any thread.
//
// Killing the group: what a run that we end (time-out, stop, enough output) takes with it.
// - Windows: the program is put into a Job Object before its first instruction, and every
//   process that it or its descendants create belongs to that job too, so the kill reaches
//   every descendant. Our job allows no breaking away (a job that we ourselves were started
//   in could, and would let a child leave both). A process that another program starts on
//   the tool's behalf (WMI, a browser already running that opens a window) is no descendant.
//   Should the system refuse a job, only the program itself is killed.
// - Linux (POSIX): the program leads a process group of its own, and the kill reaches every
//   process still in that group. A descendant that leaves the group (setsid, setpgid: a
//   daemon, a browser that its opener detaches) is not reached and may outlive the run. No
//   simple mechanism closes that gap for one run among others: a child subreaper would take
//   over the orphans of every thread of our process, and a cgroup or PID namespace of the
//   run's own needs rights or a system set-up that a desktop session does not promise. An
//   escaped process never holds us up: after the end only what is already in the output pipe
//   is read.
// A run that ends by itself is not killed on either system: what it started keeps running
// (the login opens a browser).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace quendrel {

// One prepared run. The program is started directly with exactly these arguments, never
// through a shell. The one exception is a batch file on Windows (.cmd, .bat), which only
// cmd.exe can run: there an argument that cmd.exe would read as part of a command (a quote,
// %, !, a line break) keeps the run from starting. Standard input is empty, standard error
// is discarded, and no other file descriptor or handle of ours reaches the program, whatever
// other threads have open.
struct Lauf {
    std::string programm;                // full path
    std::vector<std::string> argumente;  // without the program itself
    std::string ordner;                  // working folder; empty keeps ours
    std::vector<std::string> umgebung;   // the whole environment, "NAME=wert" each
    std::chrono::milliseconds frist{0};  // time-out; the whole run ends when it passes
    // Receives standard output in pieces as it arrives, on the calling thread, and says
    // whether it wants more: false (the answer is decided, or too long) ends the run at once,
    // as a stop does, and no piece follows. Without it the output is discarded. Should it
    // throw, the run ends the same way and the exception goes no further.
    std::function<bool(std::string_view)> ausgabe;
    // A stop request ends the run at once, as a time-out does, and keeps it from starting:
    // nothing the program started outlives the object that asked for it.
    std::stop_token halt;
};

struct LaufErgebnis {
    bool gestartet = false;    // false: the program could not be started at all
    bool abgebrochen = false;  // it did not end by itself: the time-out passed, a stop was
                               // requested or `ausgabe` wanted no more; it was killed with
                               // its group (see "Killing the group" above)
};

// Runs and waits until the program ends or the run is ended. Never throws: a failure while
// the program runs ends the run as a time-out does. On every way out a run that did not end
// by itself has been killed, and the program has been waited for. Output that arrived before
// the end has been handed to `ausgabe`, unless it wanted no more.
LaufErgebnis fuehreAus(const Lauf& lauf);

// The environment of this process as "NAME=wert" entries.
std::vector<std::string> eigeneUmgebung();

// True when the entry "NAME=wert" is one for the variable `name`. Windows matches names
// without regard to letter case, as the system does; POSIX matches them exactly.
bool setztVariable(std::string_view eintrag, std::string_view name);

// The full path of `name` found on the executable search path, or none. Only absolute
// entries of the search path count: a program found relative to wherever we were started
// is never run. Windows tries the extensions of PATHEXT (claude.exe, claude.cmd), and a name
// that has an extension as it stands first.
std::optional<std::string> sucheImSuchpfad(std::string_view name);

// A new private folder "<praefix><random>" in the system's folder for temporary files, or
// empty text when it cannot be made.
std::string neuerTempOrdner(std::string_view praefix);

// Removes a folder with everything in it; links (and on Windows junctions) inside are
// removed, never followed. Failures are ignored: what cannot be removed stays. Never throws,
// so that it may run while an exception passes.
void entferneOrdner(const std::string& pfad) noexcept;

}  // namespace quendrel
