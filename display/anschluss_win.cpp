// Serial ports on Windows, opened as "\\.\COMn" for overlapped I/O: every read and write is
// started, then waited for together with the close event, so that Schliessen can end it from
// another thread and a transfer can be called off when its time is up.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "base/utf16_win.hpp"
#include "display/anschluss.hpp"
#include "display/hardware_kennung.hpp"

namespace quendrel {
namespace {

DWORD millisekunden(Dauer d) {
    if (d <= Dauer::zero()) return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
    return ms > 1'000'000'000 ? 1'000'000'000 : static_cast<DWORD>(ms);
}

struct uebertragung {
    std::size_t anzahl = 0;
    bool fehler = false;
    bool fristVorbei = false;
};

class winAnschluss final : public SeriellerAnschluss {
public:
    winAnschluss(HANDLE port, HANDLE geschlossen) : port_(port), geschlossen_(geschlossen) {}

    ~winAnschluss() override {
        Schliessen();
        CloseHandle(geschlossen_);
    }

    bool SetzeLeseFrist(Dauer frist) override {
        leseFristMs_ = millisekunden(frist);
        return true;
    }

    LeseErgebnis Lesen(std::span<char> puffer) override {
        const DWORD laenge =
            puffer.size() > MAXDWORD ? MAXDWORD : static_cast<DWORD>(puffer.size());
        const auto u = uebertrage(
            [&](OVERLAPPED* ov) { return ReadFile(port_, puffer.data(), laenge, nullptr, ov); },
            leseFristMs_);
        return {u.anzahl, u.fehler};
    }

    SchreibErgebnis Schreiben(std::string_view daten, Dauer frist) override {
        const auto ende = std::chrono::steady_clock::now() + frist;
        std::size_t fertig = 0;
        // A driver may take less than all of it; the rest goes in the time that is left.
        while (fertig < daten.size()) {
            const auto rest = daten.size() - fertig;
            const DWORD laenge = rest > MAXDWORD ? MAXDWORD : static_cast<DWORD>(rest);
            const auto u = uebertrage(
                [&](OVERLAPPED* ov) {
                    return WriteFile(port_, daten.data() + fertig, laenge, nullptr, ov);
                },
                millisekunden(ende - std::chrono::steady_clock::now()));
            fertig += u.anzahl;
            if (u.fehler) return {fertig, true};
            if (u.fristVorbei) return {fertig, false};
        }
        return {fertig, false};
    }

    void VerwirfAusgabe() override {
        std::lock_guard lock(mu_);
        if (offen_) PurgeComm(port_, PURGE_TXABORT | PURGE_TXCLEAR);
    }

    void Schliessen() override {
        std::unique_lock lock(mu_);
        if (!offen_) return;
        offen_ = false;
        SetEvent(geschlossen_);
        CancelIoEx(port_, nullptr);
        // The handle must outlive every transfer still using it; each ends at once now.
        ruhig_.wait(lock, [&] { return laufend_ == 0; });
        CloseHandle(port_);
    }

private:
    // One overlapped read or write, started by `beginne` and waited for at most `ms`. The
    // OVERLAPPED belongs to the system until the transfer has ended, so it is always waited
    // for, even when called off.
    template <class Beginn>
    uebertragung uebertrage(Beginn beginne, DWORD ms) {
        OVERLAPPED ov{};
        ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (ov.hEvent == nullptr) return {0, true, false};
        {
            std::lock_guard lock(mu_);
            if (!offen_ || (!beginne(&ov) && GetLastError() != ERROR_IO_PENDING)) {
                CloseHandle(ov.hEvent);
                return {0, true, false};
            }
            ++laufend_;
        }
        const HANDLE ereignisse[2] = {ov.hEvent, geschlossen_};
        const DWORD warten = WaitForMultipleObjects(2, ereignisse, FALSE, ms);
        if (warten != WAIT_OBJECT_0) CancelIoEx(port_, &ov);
        DWORD anzahl = 0;
        const BOOL fertig = GetOverlappedResult(port_, &ov, &anzahl, TRUE);
        const DWORD grund = fertig ? ERROR_SUCCESS : GetLastError();
        CloseHandle(ov.hEvent);
        {
            std::lock_guard lock(mu_);
            if (--laufend_ == 0) ruhig_.notify_all();
        }
        if (warten == WAIT_OBJECT_0 + 1) return {anzahl, true, false};
        if (fertig) return {anzahl, false, false};
        // Called off after its time: what went out before counts, and it is no error.
        if (warten == WAIT_TIMEOUT && grund == ERROR_OPERATION_ABORTED)
            return {anzahl, false, true};
        return {anzahl, true, false};
    }

    const HANDLE port_;
    const HANDLE geschlossen_;  // set by Schliessen, so every wait ends
    std::mutex mu_;
    std::condition_variable ruhig_;
    bool offen_ = true;
    int laufend_ = 0;                           // transfers started and not yet ended
    std::atomic<DWORD> leseFristMs_{INFINITE};  // until a read time-out is set
};

// 8N1 without flow control, DTR and RTS on, every byte passed as it came, and a line error
// that stops nothing. The driver times no transfer: the waits for the read and write time-outs
// are ours.
bool einstellen(HANDLE port, int baud) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port, &dcb)) return false;
    dcb.BaudRate = static_cast<DWORD>(baud);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fTXContinueOnXoff = TRUE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    if (!SetCommState(port, &dcb)) return false;
    // No total time-out: a read waits for its first byte and ends at the first pause after
    // it. The "first byte or time-out" setting (MAXDWORD, MAXDWORD, n) would do as well on
    // Windows, but Wine ignores it for overlapped reads.
    COMMTIMEOUTS fristen{};
    fristen.ReadIntervalTimeout = 1;
    return SetCommTimeouts(port, &fristen) != FALSE;
}

}  // namespace

std::shared_ptr<SeriellerAnschluss> oeffneAnschluss(const std::string& name, int baud) {
    if (baud <= 0) return nullptr;
    // Share mode 0: nobody else may open the port while we hold it, and we fail while another
    // program does.
    const HANDLE port =
        CreateFileW(breit(anschlussPfad(name)).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) return nullptr;
    const HANDLE geschlossen = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (geschlossen == nullptr || !einstellen(port, baud)) {
        if (geschlossen != nullptr) CloseHandle(geschlossen);
        CloseHandle(port);
        return nullptr;
    }
    return std::make_shared<winAnschluss>(port, geschlossen);
}

}  // namespace quendrel
