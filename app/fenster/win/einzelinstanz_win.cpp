// Single instance on Windows. A named mutex in the session's namespace tells whether an
// instance runs; a named pipe that only this user can open, on this machine only, carries each
// later launch to it. Both names hold the user's SID, so two users of one session never meet.
#include <windows.h>
// After windows.h, which they need.
#include <sddl.h>
#include <shellapi.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "app/fenster/win/einzelinstanz.hpp"
#include "base/faden.hpp"
#include "base/griff_win.hpp"
#include "base/systemtext_win.hpp"
#include "base/utf16_win.hpp"

namespace quendrel {

namespace {

// How long a later launch keeps trying while the running instance starts, serves another
// launch or ends.
constexpr auto geduld = std::chrono::seconds{10};
// The longest wait for one step of a hand-over, so a launch that stops half-way (or an
// instance that hangs) never holds up the other side for good.
constexpr DWORD schrittZeit = 5000;
constexpr std::size_t groessteNachricht = 1 << 20;

struct Namen {
    std::wstring sid;
    std::wstring mutex;
    std::wstring rohr;
};

std::optional<std::wstring> benutzerSid() {
    HANDLE roh = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &roh)) return std::nullopt;
    const Griff token(roh);
    DWORD groesse = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &groesse);
    std::vector<unsigned char> puffer(groesse);
    if (groesse == 0 ||
        !GetTokenInformation(token.get(), TokenUser, puffer.data(), groesse, &groesse))
        return std::nullopt;
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(puffer.data())->User.Sid, &text))
        return std::nullopt;
    std::wstring sid(text);
    LocalFree(text);
    return sid;
}

// Mutexes under Local\ are per session already; pipes are machine-wide, so the pipe's name
// carries the session too.
std::optional<Namen> namenFuer(std::string_view id) {
    auto sid = benutzerSid();
    DWORD sitzung = 0;
    if (!sid || !ProcessIdToSessionId(GetCurrentProcessId(), &sitzung)) return std::nullopt;
    const std::wstring basis = breit(id) + L"." + *sid;
    return Namen{*sid, L"Local\\" + basis,
                 L"\\\\.\\pipe\\" + basis + L"." + std::to_wstring(sitzung)};
}

struct IoErgebnis {
    bool halt = false;  // the wait ended because the instance is going
    DWORD fehler = ERROR_SUCCESS;
    DWORD bytes = 0;
};

// Finishes an overlapped operation on `datei` that was just started (`gestartet` is what the
// starting call returned). Cancels it when `halt` (may be null) is set or `zeit` passes; the
// OVERLAPPED is free again on return. A message read in part counts as done (ERROR_MORE_DATA).
IoErgebnis vollende(HANDLE datei, OVERLAPPED& ov, BOOL gestartet, HANDLE halt, DWORD zeit) {
    IoErgebnis e;
    if (!gestartet) {
        const DWORD fehler = GetLastError();
        if (fehler != ERROR_IO_PENDING && fehler != ERROR_MORE_DATA) {
            e.fehler = fehler;
            return e;
        }
    }
    const HANDLE warten[] = {ov.hEvent, halt};
    const DWORD grund = WaitForMultipleObjects(halt ? 2 : 1, warten, FALSE, zeit);
    if (grund != WAIT_OBJECT_0) {
        CancelIoEx(datei, &ov);
        GetOverlappedResult(datei, &ov, &e.bytes, TRUE);
        e.halt = grund == WAIT_OBJECT_0 + 1;
        e.fehler = ERROR_TIMEOUT;
        return e;
    }
    if (!GetOverlappedResult(datei, &ov, &e.bytes, FALSE)) e.fehler = GetLastError();
    return e;
}

struct Laufende {
    std::mutex mu;
    std::condition_variable fertig;
    int zahl = 0;
};

}  // namespace

struct Einzelinstanz::Innen {
    Griff mutex;
    Griff rohr;
    Griff halt{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    Griff ereignis{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::function<void(Start)> beiStart;
    std::shared_ptr<Laufende> laufende = std::make_shared<Laufende>();
    std::thread faden;
};

namespace {

using Innen = Einzelinstanz::Innen;

// Each launch's handler runs on a thread of its own; one that cannot be had goes unheard.
void starteHandler(Innen& s, Start start) {
    auto laufende = s.laufende;
    {
        std::lock_guard lock(laufende->mu);
        ++laufende->zahl;
    }
    const auto ende = [laufende] {
        {
            std::lock_guard lock(laufende->mu);
            --laufende->zahl;
        }
        laufende->fertig.notify_all();
    };
    const bool gestartet = starteFaden([arbeit = s.beiStart, start = std::move(start), ende] {
        try {
            if (arbeit) arbeit(start);
        } catch (...) {
        }
        ende();
    });
    if (!gestartet) ende();
}

IoErgebnis lies(Innen& s, char* puffer, DWORD groesse) {
    OVERLAPPED ov{};
    ov.hEvent = s.ereignis.get();
    const BOOL ok = ReadFile(s.rohr.get(), puffer, groesse, nullptr, &ov);
    return vollende(s.rohr.get(), ov, ok, s.halt.get(), schrittZeit);
}

std::optional<std::string> empfangeNachricht(Innen& s) {
    std::string nachricht;
    char puffer[4096];
    for (;;) {
        const IoErgebnis e = lies(s, puffer, sizeof puffer);
        if (e.halt) return std::nullopt;
        nachricht.append(puffer, e.bytes);
        if (e.fehler == ERROR_SUCCESS) return nachricht;
        if (e.fehler != ERROR_MORE_DATA || nachricht.size() > groessteNachricht)
            return std::nullopt;
    }
}

// One connected launch: its message, the answer that it has arrived, and the launch's own
// close, before the pipe may drop what the launch has not read yet.
void bedieneVerbindung(Innen& s) {
    const auto nachricht = empfangeNachricht(s);
    auto start = nachricht ? leseStartNachricht(*nachricht) : std::nullopt;
    if (!start) return;
    const char angekommen = 1;
    OVERLAPPED ov{};
    ov.hEvent = s.ereignis.get();
    const BOOL ok = WriteFile(s.rohr.get(), &angekommen, 1, nullptr, &ov);
    if (vollende(s.rohr.get(), ov, ok, s.halt.get(), schrittZeit).fehler != ERROR_SUCCESS) return;
    starteHandler(s, std::move(*start));
    char rest;
    lies(s, &rest, 1);
}

enum class Verbindung { Da, Nochmal, Halt };

Verbindung warteAufVerbindung(Innen& s) {
    OVERLAPPED ov{};
    ov.hEvent = s.ereignis.get();
    if (ConnectNamedPipe(s.rohr.get(), &ov)) return Verbindung::Da;
    const DWORD fehler = GetLastError();
    if (fehler == ERROR_PIPE_CONNECTED) return Verbindung::Da;
    // ERROR_NO_DATA: a launch came and went before we listened.
    if (fehler != ERROR_IO_PENDING) return Verbindung::Nochmal;
    const IoErgebnis e = vollende(s.rohr.get(), ov, FALSE, s.halt.get(), INFINITE);
    if (e.halt) return Verbindung::Halt;
    return e.fehler == ERROR_SUCCESS ? Verbindung::Da : Verbindung::Nochmal;
}

// The server's thread: one pipe instance, reused for launch after launch. While it is busy,
// a later launch waits for it (ERROR_PIPE_BUSY) and no other process can take the name.
void bediene(Innen& s) {
    for (;;) {
        const Verbindung v = warteAufVerbindung(s);
        if (v == Verbindung::Halt) return;
        if (v == Verbindung::Da) bedieneVerbindung(s);
        DisconnectNamedPipe(s.rohr.get());
        // A failing pipe must not turn this loop into a busy one.
        if (v == Verbindung::Nochmal && WaitForSingleObject(s.halt.get(), 50) == WAIT_OBJECT_0)
            return;
    }
}

std::optional<std::string> oeffneRohr(Innen& s, const Namen& namen) {
    // Only this user may open the pipe: a protected DACL with one entry.
    const std::wstring sddl = L"D:P(A;;GA;;;" + namen.sid + L")";
    PSECURITY_DESCRIPTOR beschreibung = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &beschreibung, nullptr))
        return "Zugriffsregel nicht anlegbar: " + systemText(GetLastError());
    SECURITY_ATTRIBUTES sicherheit{sizeof sicherheit, beschreibung, FALSE};
    s.rohr = Griff(CreateNamedPipeW(
        namen.rohr.c_str(),
        PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 4096,
        4096, 0, &sicherheit));
    const DWORD fehler = GetLastError();
    LocalFree(beschreibung);
    if (!s.rohr) return "Übergabekanal nicht anlegbar: " + systemText(fehler);
    return std::nullopt;
}

Anspruch werdeErste(Griff mutex, const Namen& namen, std::function<void(Start)> beiStart) {
    auto innen = std::make_unique<Innen>();
    innen->mutex = std::move(mutex);
    innen->beiStart = std::move(beiStart);
    Anspruch anspruch;
    if (!innen->halt || !innen->ereignis) {
        anspruch.fehler = "Einzelinstanz nicht möglich: " + systemText(GetLastError());
        return anspruch;
    }
    if (auto fehler = oeffneRohr(*innen, namen)) {
        anspruch.fehler = std::move(*fehler);
        return anspruch;
    }
    try {
        innen->faden = std::thread([s = innen.get()] { bediene(*s); });
    } catch (...) {
        anspruch.fehler = "Einzelinstanz nicht möglich: kein Faden für die Übergabe";
        return anspruch;
    }
    anspruch.erste = std::make_unique<Einzelinstanz>(std::move(innen));
    return anspruch;
}

enum class Uebergabe { Erfolg, Spaeter, Fehler };

// One attempt to reach the running instance and hand it the launch.
Uebergabe uebergib(const Namen& namen, const std::string& nachricht, std::string& fehler) {
    // Identification only: a process that took the pipe's name cannot act as this user.
    Griff rohr(CreateFileW(
        namen.rohr.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
        FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    if (!rohr) {
        const DWORD grund = GetLastError();
        if (grund == ERROR_PIPE_BUSY) WaitNamedPipeW(namen.rohr.c_str(), schrittZeit);
        // Not there yet (the instance is starting or ending): worth another try.
        if (grund == ERROR_PIPE_BUSY || grund == ERROR_FILE_NOT_FOUND) return Uebergabe::Spaeter;
        fehler = "Übergabe nicht möglich: " + systemText(grund);
        return Uebergabe::Fehler;
    }
    DWORD modus = PIPE_READMODE_MESSAGE;
    SetNamedPipeHandleState(rohr.get(), &modus, nullptr, nullptr);
    // The running instance may raise its window only with the foreground right of this launch.
    ULONG server = 0;
    if (GetNamedPipeServerProcessId(rohr.get(), &server)) AllowSetForegroundWindow(server);

    Griff ereignis(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!ereignis) return Uebergabe::Spaeter;
    OVERLAPPED ov{};
    ov.hEvent = ereignis.get();
    BOOL ok =
        WriteFile(rohr.get(), nachricht.data(), static_cast<DWORD>(nachricht.size()), nullptr, &ov);
    IoErgebnis e = vollende(rohr.get(), ov, ok, nullptr, schrittZeit);
    if (e.fehler != ERROR_SUCCESS || e.bytes != nachricht.size()) return Uebergabe::Spaeter;
    char antwort = 0;
    ov = OVERLAPPED{};
    ov.hEvent = ereignis.get();
    ok = ReadFile(rohr.get(), &antwort, 1, nullptr, &ov);
    e = vollende(rohr.get(), ov, ok, nullptr, schrittZeit);
    return e.fehler == ERROR_SUCCESS && e.bytes == 1 ? Uebergabe::Erfolg : Uebergabe::Spaeter;
}

}  // namespace

Einzelinstanz::Einzelinstanz(std::unique_ptr<Innen> innen) : innen_(std::move(innen)) {}

Einzelinstanz::~Einzelinstanz() {
    SetEvent(innen_->halt.get());
    if (innen_->faden.joinable()) innen_->faden.join();
    // The pipe goes before the mutex: a launch that sees neither becomes the next instance.
    innen_->rohr.schliessen();
    innen_->mutex.schliessen();
    auto& laufende = *innen_->laufende;
    std::unique_lock lock(laufende.mu);
    laufende.fertig.wait(lock, [&] { return laufende.zahl == 0; });
}

Start dieserStart() {
    Start start;
    int anzahl = 0;
    if (wchar_t** argumente = CommandLineToArgvW(GetCommandLineW(), &anzahl)) {
        for (int i = 0; i < anzahl; ++i) start.argumente.push_back(schmal(argumente[i]));
        LocalFree(argumente);
    }
    for (DWORD groesse = MAX_PATH;;) {
        std::wstring ordner(groesse, L'\0');
        const DWORD laenge = GetCurrentDirectoryW(groesse, ordner.data());
        if (laenge == 0) break;
        if (laenge < groesse) {
            ordner.resize(laenge);
            start.ordner = schmal(ordner);
            break;
        }
        groesse = laenge;
    }
    return start;
}

Anspruch beanspruche(std::string_view id, const Start& start, std::function<void(Start)> beiStart) {
    Anspruch anspruch;
    const auto namen = namenFuer(id);
    if (!namen) {
        anspruch.fehler = "Einzelinstanz nicht möglich: Benutzer unbekannt";
        return anspruch;
    }
    const std::string nachricht = startNachricht(start);
    const auto ende = std::chrono::steady_clock::now() + geduld;
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        Griff mutex(CreateMutexW(nullptr, FALSE, namen->mutex.c_str()));
        const DWORD grund = GetLastError();
        if (!mutex) {
            anspruch.fehler = "Einzelinstanz nicht möglich: " + systemText(grund);
            return anspruch;
        }
        if (grund != ERROR_ALREADY_EXISTS) return werdeErste(std::move(mutex), *namen, beiStart);
        mutex.schliessen();
        switch (uebergib(*namen, nachricht, anspruch.fehler)) {
            case Uebergabe::Erfolg:
                anspruch.uebergeben = true;
                return anspruch;
            case Uebergabe::Fehler:
                return anspruch;
            case Uebergabe::Spaeter:
                break;
        }
        if (std::chrono::steady_clock::now() > ende) {
            anspruch.fehler = "Die laufende Instanz nimmt den Start nicht an";
            return anspruch;
        }
        Sleep(20);
    }
}

}  // namespace quendrel
