#include <windows.h>
// After windows.h, which it needs.
#include <process.h>

#include <memory>
#include <new>

#include "base/faden.hpp"

namespace quendrel {

namespace {

unsigned __stdcall laufe(void* daten) {
    const std::unique_ptr<std::function<void()>> arbeit(static_cast<std::function<void()>*>(daten));
    try {
        (*arbeit)();
    } catch (...) {
    }
    return 0;
}

}  // namespace

bool starteFaden(std::function<void()> arbeit) {
    auto* auftrag = new (std::nothrow) std::function<void()>(std::move(arbeit));
    if (!auftrag) return false;
    // _beginthreadex rather than CreateThread, so the C runtime is ready on the new thread.
    const auto faden = _beginthreadex(nullptr, 0, laufe, auftrag, 0, nullptr);
    if (!faden) {
        delete auftrag;
        return false;
    }
    // The thread runs on; only our handle to it goes.
    CloseHandle(reinterpret_cast<HANDLE>(faden));
    return true;
}

}  // namespace quendrel
