// Desktop notifications. On Linux (benachrichtigung_gio.cpp) through the running GApplication's
// GNotification, or straight to the session's notification service when no application is
// registered; on Windows (benachrichtigung_win.cpp) none are shown yet. A notification that
// cannot be shown is dropped without a word.
#pragma once

#include <memory>
#include <string>

namespace quendrel {

class Benachrichtiger {
public:
    virtual ~Benachrichtiger() = default;
    // Shows one notification. `kennung` names it for the desktop, which may let a later one of
    // the same name replace it.
    // Any thread; the backend hands the work to the UI thread and returns at once.
    virtual void Zeigen(const std::string& kennung, const std::string& titel,
                        const std::string& text) = 0;
};

std::unique_ptr<Benachrichtiger> neuerBenachrichtiger();

}  // namespace quendrel
