// The console calls its control handlers on a thread of their own. Ctrl-C and Ctrl-Break wait
// there for nothing: the handler says it took them, and the program ends itself. Once the
// console closes (or the session ends) the system ends the process as soon as the handler
// returns, so the handler waits there, a few seconds at most, for the program's end.
#include <windows.h>

#include <mutex>

#include "base/endwache.hpp"

namespace quendrel {

struct endWache::innen {
    std::function<void()> beimEnde;
    std::atomic<DWORD> art{0};
    std::once_flag einmal;
    HANDLE fertig = nullptr;  // set when the program may be ended
};

namespace {

// Within the system's own grace of five seconds for a closing console.
constexpr DWORD schlussFrist = 4000;

// The watch in force; handlers are plain functions.
std::atomic<endWache::innen*> aktive{nullptr};

BOOL WINAPI steuerung(DWORD art) {
    endWache::innen* z = aktive;
    if (!z) return FALSE;
    std::call_once(z->einmal, [&] {
        z->art = art + 1;
        z->beimEnde();
    });
    if (art != CTRL_C_EVENT && art != CTRL_BREAK_EVENT)
        WaitForSingleObject(z->fertig, schlussFrist);
    return TRUE;
}

}  // namespace

endWache::endWache(std::function<void()> beimEnde) : z_(std::make_unique<innen>()) {
    z_->beimEnde = std::move(beimEnde);
    z_->fertig = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    aktive = z_.get();
    SetConsoleCtrlHandler(steuerung, TRUE);
}

endWache::~endWache() {
    SetConsoleCtrlHandler(steuerung, FALSE);
    aktive = nullptr;
    if (z_->fertig) {
        SetEvent(z_->fertig);
        CloseHandle(z_->fertig);
    }
}

bool endWache::gebeten() const {
    return z_->art != 0;
}

void endWache::endeWieGebeten() {
    // The exit status that Ctrl-C gives a program that does not take it.
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

}  // namespace quendrel
