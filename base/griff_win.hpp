// The owner of one Windows handle: closed when the owner goes, moved but never copied. Both
// ways the system says "no handle" (null and INVALID_HANDLE_VALUE) count as none, so a failed
// Create…/Open… call can be wrapped unchecked.
#pragma once

#include <windows.h>

#include <utility>

namespace quendrel {

class Griff {
public:
    explicit Griff(HANDLE h = nullptr) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~Griff() { schliessen(); }
    Griff(Griff&& anderer) noexcept : h_(std::exchange(anderer.h_, nullptr)) {}
    Griff& operator=(Griff&& anderer) noexcept {
        if (this != &anderer) {
            schliessen();
            h_ = std::exchange(anderer.h_, nullptr);
        }
        return *this;
    }
    Griff(const Griff&) = delete;
    Griff& operator=(const Griff&) = delete;

    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
    void schliessen() {
        if (h_) CloseHandle(std::exchange(h_, nullptr));
    }

private:
    HANDLE h_;
};

}  // namespace quendrel
