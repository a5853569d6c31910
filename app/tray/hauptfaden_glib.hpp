// Hands work to the thread that runs GLib's default main context (the window shell's), where
// GTK and GApplication may be used. Any thread; runs at once when the caller is that thread.
// Linux backends only.
#pragma once

#include <glib.h>

#include <functional>
#include <utility>

namespace quendrel {

inline void aufHauptfaden(std::function<void()> arbeit) {
    using Arbeit = std::function<void()>;
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer daten) {
            (*static_cast<Arbeit*>(daten))();
            return G_SOURCE_REMOVE;
        },
        new Arbeit(std::move(arbeit)), [](gpointer daten) { delete static_cast<Arbeit*>(daten); });
}

}  // namespace quendrel
