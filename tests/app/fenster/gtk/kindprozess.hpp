// A program a test starts: in a process group of its own, with its standard output and error
// collected line by line as they come and its standard input open for commands. The destructor
// ends the whole group, so nothing a test starts outlives it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quendrel::test {

// The living processes below `vorfahr` whose name starts with `art` (the kernel keeps 15
// characters of a name), found through /proc: by default WebKit's web content processes.
std::vector<pid_t> webProzesse(pid_t vorfahr, const std::string& art = "WebKitWebProces");

// Every process of WebKit's below `vorfahr`: the pages', and the network process.
inline std::size_t webkitProzesse(pid_t vorfahr) {
    return webProzesse(vorfahr).size() + webProzesse(vorfahr, "WebKitNetworkPr").size();
}

class Kindprozess {
public:
    // `argumente[0]` is the program's path. `umgebung` entries NAME=WERT are added to or replace
    // this process's environment; an entry NAME (without "=") removes that variable.
    explicit Kindprozess(std::vector<std::string> argumente,
                         std::vector<std::string> umgebung = {});
    ~Kindprozess();
    Kindprozess(const Kindprozess&) = delete;
    Kindprozess& operator=(const Kindprozess&) = delete;

    bool gestartet() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Waits until a line of standard output satisfies `passt`, or until `frist` has passed.
    bool warteAufZeile(const std::function<bool(const std::string&)>& passt,
                       std::chrono::milliseconds frist);
    bool warteAufZeile(const std::string& genau, std::chrono::milliseconds frist);
    std::vector<std::string> ausgabe();  // standard output's lines so far
    std::string fehlerausgabe();         // standard error so far, as it came

    void schreibeZeile(const std::string& zeile);

    // The exit status once the program has ended by itself within `frist`, else none. -1 when
    // it ended by a signal.
    std::optional<int> warteAufEnde(std::chrono::milliseconds frist);

    // Ends the program and its group now (TERM, after 5 seconds KILL) and collects the rest of
    // its output. The destructor does the same.
    void beende();

private:
    void lies(int fd, bool zeilenweise);

    pid_t pid_ = -1;
    int eingabe_ = -1;
    std::optional<int> status_;
    std::mutex sperre_;
    std::condition_variable neu_;
    std::vector<std::string> zeilen_;
    std::string angefangen_;
    std::string fehler_;
    std::thread ausgabeLeser_;
    std::thread fehlerLeser_;
};

}  // namespace quendrel::test
