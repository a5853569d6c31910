// One running instance of the program per user and session, and the hand-over of every later
// launch to it. The Linux shell gets both from GtkApplication; the Windows shell claims the
// identifier here before it makes its window (einzelinstanz_win.cpp). The message format is
// shared and pure (einzelinstanz.cpp).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendrel {

// A launch of the program as the running instance hears of it. UTF-8 text.
struct Start {
    std::vector<std::string> argumente;  // the program's own name first
    std::string ordner;                  // its working folder
    bool operator==(const Start&) const = default;
};

// The bytes that carry a launch to the running instance, and back. Reading yields none for
// bytes that are not such a message; text holding a zero byte cannot be carried.
std::string startNachricht(const Start& start);
std::optional<Start> leseStartNachricht(std::string_view nachricht);

// This process's own launch: its command line's arguments and its working folder.
Start dieserStart();

// Whether a launch asks the running instance to end ("--beenden" after the program's name)
// rather than to show its window.
bool bittetUmEnde(const Start& start);

// Holds the identifier for this process until it goes; then it stops hearing of launches,
// gives the identifier up and waits for handlers that still run.
class Einzelinstanz {
public:
    struct Innen;
    explicit Einzelinstanz(std::unique_ptr<Innen> innen);
    ~Einzelinstanz();
    Einzelinstanz(const Einzelinstanz&) = delete;
    Einzelinstanz& operator=(const Einzelinstanz&) = delete;

private:
    std::unique_ptr<Innen> innen_;
};

// What a launch learns when it claims the identifier: it is the first (`erste` set), it has
// handed over to the running instance and should end (`uebergeben`), or neither (`fehler`).
struct Anspruch {
    std::unique_ptr<Einzelinstanz> erste;
    bool uebergeben = false;
    std::string fehler;
};

// Claims `id` (reverse-domain form) for this user in this session. The first instance's
// `beiStart` runs on a thread of its own for each later launch. A later launch hands `start`
// over, lets the running instance bring its window to the front, and returns. Any thread.
Anspruch beanspruche(std::string_view id, const Start& start, std::function<void(Start)> beiStart);

}  // namespace quendrel
