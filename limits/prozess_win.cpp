// The Windows backend of the process runner. The program is created hidden and suspended and
// put into a Job Object before it runs; standard output comes through a pipe that we read
// overlapped, so one wait covers the end of the program, its output and a stop request. A
// time-out, a stop or a reader that wants no more terminates the whole job; a program that
// ends by itself leaves what it started running (the login opens a browser), so the job is
// not killed when we close it. Only the three standard handles are inherited.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <random>
#include <utility>

#include "base/griff_win.hpp"
#include "base/pfad.hpp"
#include "base/pfad_win.hpp"
#include "base/umgebung.hpp"
#include "base/utf16_win.hpp"
#include "limits/prozess.hpp"
#include "limits/prozess_intern.hpp"

namespace quendrel {

namespace {

using namespace std::chrono;

unsigned zufallszahl() {
    try {
        return std::random_device()();
    } catch (...) {
        // Uniqueness does not depend on it: a name that is taken is simply tried again.
        return static_cast<unsigned>(GetTickCount64());
    }
}

bool istBatchdatei(std::string_view programm) {
    const auto punkt = programm.find_last_of(".\\/");
    if (punkt == std::string_view::npos || programm[punkt] != '.') return false;
    std::string endung(programm.substr(punkt));
    for (char& z : endung) z = static_cast<char>(z >= 'A' && z <= 'Z' ? z + 32 : z);
    return endung == ".cmd" || endung == ".bat";
}

// One argument so that the C runtime's parser of the program reads it back unchanged:
// quoted when it is empty or holds white space or a quote; backslashes are doubled only
// where a quote follows them.
void haengeArgumentAn(std::wstring& zeile, std::wstring_view argument, bool quoten) {
    zeile.push_back(L' ');
    quoten = quoten || argument.empty() || argument.find_first_of(L" \t\n\v\"") != argument.npos;
    if (!quoten) {
        zeile.append(argument);
        return;
    }
    zeile.push_back(L'"');
    std::size_t striche = 0;
    for (const wchar_t z : argument) {
        if (z == L'\\') {
            ++striche;
            continue;
        }
        zeile.append(z == L'"' ? 2 * striche + 1 : striche, L'\\');
        striche = 0;
        zeile.push_back(z);
    }
    zeile.append(2 * striche, L'\\');
    zeile.push_back(L'"');
}

// cmd.exe expands % and ! and ends a command at a line break even inside quotes, and a quote
// would end our quoting; no quoting makes such a text safe, so it is refused.
bool sicherFuerCmd(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char z) {
        return z == '"' || z == '%' || z == '!' ||
               (static_cast<unsigned char>(z) < 0x20 && z != '\t');
    });
}

// Outside quotes these separate or join commands for cmd.exe.
bool brauchtQuotenFuerCmd(std::string_view text) {
    return text.find_first_of(" \t,;=&|<>^()@") != std::string_view::npos;
}

std::wstring befehlsInterpreter() {
    if (auto comspec = umgebungsWert("ComSpec"); comspec && pfadAus(*comspec).is_absolute())
        return breit(*comspec);
    wchar_t system[MAX_PATH];
    const UINT n = GetSystemDirectoryW(system, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    return std::wstring(system, n) + L"\\cmd.exe";
}

// The program to start and its command line, or none when the run must not start.
struct befehl {
    std::wstring anwendung;
    std::wstring zeile;
};

std::optional<befehl> befehlFuer(const Lauf& lauf) {
    const bool batch = istBatchdatei(lauf.programm);
    auto ungueltig = [batch](std::string_view t) {
        return t.find('\0') != t.npos || (batch && !sicherFuerCmd(t));
    };
    if (lauf.programm.empty() || lauf.programm.find('"') != std::string::npos ||
        ungueltig(lauf.programm) ||
        std::any_of(lauf.argumente.begin(), lauf.argumente.end(), ungueltig))
        return std::nullopt;
    // The program's own name is read up to the next quote, without backslash rules.
    befehl b{breit(lauf.programm), L"\"" + breit(lauf.programm) + L"\""};
    for (const auto& argument : lauf.argumente)
        haengeArgumentAn(b.zeile, breit(argument), batch && brauchtQuotenFuerCmd(argument));
    if (!batch) return b;
    // /s: cmd.exe drops the first and the last quote of what follows /c and runs the rest.
    // /d: no AutoRun commands from the registry.
    std::wstring interpreter = befehlsInterpreter();
    if (interpreter.empty()) return std::nullopt;
    b.zeile = L"\"" + interpreter + L"\" /d /s /c \"" + b.zeile + L"\"";
    b.anwendung = std::move(interpreter);
    return b;
}

// The environment block: UTF-16 entries, each ended by a null, and one more null at the end.
std::wstring umgebungsblock(const std::vector<std::string>& umgebung) {
    std::wstring block;
    for (const auto& eintrag : umgebung) {
        // An empty or cut-off entry would end the block early.
        if (eintrag.empty() || eintrag.find('\0') != std::string::npos) continue;
        block += breit(eintrag);
        block.push_back(L'\0');
    }
    if (block.empty()) block.push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

// A pipe whose write end is for the child: our end reads overlapped, and its unique name
// keeps any other process from getting between the two ends.
bool oeffneRohr(Griff& lesen, Griff& schreiben, SECURITY_ATTRIBUTES& vererbbar) {
    static std::atomic<unsigned> zaehler{0};
    for (int versuch = 0; versuch < 10 && !lesen; ++versuch) {
        const std::wstring name =
            L"\\\\.\\pipe\\quendrel-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++zaehler) + L"-" + std::to_wstring(zufallszahl());
        lesen = Griff(CreateNamedPipeW(
            name.c_str(),
            PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
            65536, 0, nullptr));
        if (lesen)
            schreiben = Griff(CreateFileW(name.c_str(), GENERIC_WRITE, 0, &vererbbar, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    return lesen && schreiben;
}

// The attribute list that limits inheritance to exactly the child's three standard handles,
// so that handles other threads create at the same moment do not leak into the child.
class erbListe {
public:
    bool anlegen(std::vector<HANDLE> griffe) {
        std::sort(griffe.begin(), griffe.end());
        griffe.erase(std::unique(griffe.begin(), griffe.end()), griffe.end());
        griffe_ = std::move(griffe);
        SIZE_T groesse = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &groesse);
        speicher_.resize(groesse);
        auto* liste = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(speicher_.data());
        if (!InitializeProcThreadAttributeList(liste, 1, 0, &groesse)) return false;
        liste_ = liste;
        return UpdateProcThreadAttribute(liste_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                         griffe_.data(), griffe_.size() * sizeof(HANDLE), nullptr,
                                         nullptr);
    }
    ~erbListe() {
        if (liste_) DeleteProcThreadAttributeList(liste_);
    }
    LPPROC_THREAD_ATTRIBUTE_LIST get() const { return liste_; }

private:
    std::vector<HANDLE> griffe_;
    std::vector<unsigned char> speicher_;
    LPPROC_THREAD_ATTRIBUTE_LIST liste_ = nullptr;
};

// Creates the child suspended with the given standard handles; a null process handle when
// it could not be created.
PROCESS_INFORMATION erzeuge(const Lauf& lauf, befehl& b, HANDLE ein, HANDLE aus, HANDLE fehler) {
    PROCESS_INFORMATION info{};
    erbListe erben;
    if (!erben.anlegen({ein, aus, fehler})) return info;
    STARTUPINFOEXW start{};
    start.StartupInfo.cb = sizeof start;
    start.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    start.StartupInfo.wShowWindow = SW_HIDE;
    start.StartupInfo.hStdInput = ein;
    start.StartupInfo.hStdOutput = aus;
    start.StartupInfo.hStdError = fehler;
    start.lpAttributeList = erben.get();
    std::wstring block = umgebungsblock(lauf.umgebung);
    const std::wstring ordner = breit(lauf.ordner);
    const DWORD art = CREATE_SUSPENDED | CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT |
                      EXTENDED_STARTUPINFO_PRESENT;
    if (!CreateProcessW(b.anwendung.c_str(), b.zeile.data(), nullptr, nullptr, TRUE, art,
                        block.data(), ordner.empty() ? nullptr : ordner.c_str(), &start.StartupInfo,
                        &info))
        return PROCESS_INFORMATION{};
    return info;
}

// Our end of the output pipe, read overlapped: at most one read is pending at a time.
class leser {
public:
    leser(HANDLE rohr, const std::function<bool(std::string_view)>& ausgabe)
        : rohr_(rohr), ausgabe_(ausgabe), ereignis_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        offen_ = rohr_ && ereignis_;
    }
    leser(const leser&) = delete;
    leser& operator=(const leser&) = delete;
    // Hands nothing more on: a reader that throws must not be called on the way out of one.
    ~leser() {
        genug_ = true;
        abbrechen();
    }

    // True once `ausgabe` wanted no more.
    bool genug() const { return genug_; }

    // The event to wait on while a read is pending; starts one when none is. Null once the
    // output has ended or is wanted no more.
    HANDLE bereit() {
        if (offen_ && !laeuft_ && !genug_) {
            overlapped_ = OVERLAPPED{};
            overlapped_.hEvent = ereignis_.get();
            // Data that is there at once completes the read at once and sets the event too.
            if (ReadFile(rohr_, puffer_, sizeof puffer_, nullptr, &overlapped_) ||
                GetLastError() == ERROR_IO_PENDING)
                laeuft_ = true;
            else
                offen_ = false;
        }
        return laeuft_ ? ereignis_.get() : nullptr;
    }

    // Hands on what the pending read brought, once its event is set (or, waiting, after a
    // cancel); gives the number of bytes.
    DWORD abholen(BOOL warten) {
        DWORD n = 0;
        if (GetOverlappedResult(rohr_, &overlapped_, &n, warten)) {
            laeuft_ = false;
            if (n > 0 && !genug_) genug_ = !ausgabe_(std::string_view(puffer_, n));
            return n;
        }
        const DWORD fehler = GetLastError();
        if (fehler == ERROR_IO_INCOMPLETE) return 0;
        laeuft_ = false;
        // A cancelled read says nothing about the pipe; a broken pipe means every writer is
        // gone.
        if (fehler != ERROR_OPERATION_ABORTED) offen_ = false;
        return 0;
    }

    // After the end: what the pending read brought and what is already in the pipe, and no
    // more, since a process that escaped the job may keep the pipe open for ever.
    void leseRest() {
        abbrechen();
        DWORD verfuegbar = 0;
        if (!offen_ || !PeekNamedPipe(rohr_, nullptr, 0, nullptr, &verfuegbar, nullptr)) return;
        while (verfuegbar > 0 && bereit()) {
            // The bytes are there, so the read has completed; should it not have, it is
            // cancelled rather than waited for.
            if (WaitForSingleObject(ereignis_.get(), 0) != WAIT_OBJECT_0) break;
            const DWORD n = abholen(FALSE);
            if (n == 0) break;
            verfuegbar -= std::min(verfuegbar, n);
        }
        abbrechen();
    }

private:
    void abbrechen() {
        if (!laeuft_) return;
        CancelIoEx(rohr_, &overlapped_);
        abholen(TRUE);
        laeuft_ = false;
    }

    HANDLE rohr_;
    const std::function<bool(std::string_view)>& ausgabe_;
    Griff ereignis_;
    OVERLAPPED overlapped_{};
    char puffer_[65536];
    bool offen_ = false;
    bool laeuft_ = false;
    bool genug_ = false;
};

// How a run came to its end: by itself; by the deadline or a stop request; or because
// `ausgabe` wanted no more.
enum class ausgang { selbst, abgebrochen, genug };

// Passes output on until the run comes to its end.
ausgang begleite(HANDLE prozess, HANDLE halt, leser* ausgabe, steady_clock::time_point ende) {
    for (;;) {
        HANDLE warten[3] = {prozess, halt, nullptr};
        DWORD n = 2;
        if (ausgabe)
            if (HANDLE gelesen = ausgabe->bereit()) warten[n++] = gelesen;
        const auto rest = ceil<milliseconds>(ende - steady_clock::now()).count();
        if (rest <= 0) return ausgang::abgebrochen;
        const DWORD r = WaitForMultipleObjects(
            n, warten, FALSE, static_cast<DWORD>(std::min<long long>(rest, INFINITE - 1)));
        if (r == WAIT_OBJECT_0) return ausgang::selbst;
        if (r != WAIT_OBJECT_0 + 2) return ausgang::abgebrochen;
        ausgabe->abholen(FALSE);
        if (ausgabe->genug()) return ausgang::genug;
    }
}

// Kills everything in the job and waits until it is gone, so that no process still holds
// the working folder that the caller is about to remove. Bounded, in case a process hangs
// in the kernel.
void beendeAlle(HANDLE job, HANDLE prozess) {
    if (!job) {
        TerminateProcess(prozess, 1);
        WaitForSingleObject(prozess, 10000);
        return;
    }
    TerminateJobObject(job, 1);
    WaitForSingleObject(prozess, 10000);
    for (int i = 0; i < 1000; ++i) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
        if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info,
                                       nullptr) ||
            info.ActiveProcesses == 0)
            return;
        Sleep(10);
    }
}

// The started program in its job until the run is over. One that did not end by itself is
// killed with everything in its job, however the run is left, also by an exception.
class kindProzess {
public:
    kindProzess(HANDLE prozess, HANDLE job) : prozess_(prozess), job_(job) {}
    kindProzess(const kindProzess&) = delete;
    kindProzess& operator=(const kindProzess&) = delete;
    ~kindProzess() { toeten(); }
    void vonSelbstBeendet() { erledigt_ = true; }
    void toeten() {
        if (!erledigt_) beendeAlle(job_, prozess_);
        erledigt_ = true;
    }

private:
    HANDLE prozess_, job_;
    bool erledigt_ = false;
};

// The child's standard handles: input from NUL, errors to NUL, output into our pipe or NUL.
struct kindesGriffe {
    Griff ein, fehler, lesen, schreiben;
};

bool oeffneGriffe(kindesGriffe& g, bool mitAusgabe) {
    SECURITY_ATTRIBUTES vererbbar{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const DWORD teilen = FILE_SHARE_READ | FILE_SHARE_WRITE;
    g.ein = Griff(CreateFileW(L"NUL", GENERIC_READ, teilen, &vererbbar, OPEN_EXISTING, 0, nullptr));
    g.fehler =
        Griff(CreateFileW(L"NUL", GENERIC_WRITE, teilen, &vererbbar, OPEN_EXISTING, 0, nullptr));
    if (!g.ein || !g.fehler) return false;
    return !mitAusgabe || oeffneRohr(g.lesen, g.schreiben, vererbbar);
}

// The extensions of PATHEXT in lower case, each with its leading dot.
std::vector<std::string> ausfuehrbareEndungen() {
    std::string liste = umgebungsWert("PATHEXT").value_or("");
    if (liste.empty()) liste = ".com;.exe;.bat;.cmd";
    std::vector<std::string> endungen;
    for (std::size_t anfang = 0; anfang <= liste.size();) {
        const auto trenner = std::min(liste.find(';', anfang), liste.size());
        std::string endung = liste.substr(anfang, trenner - anfang);
        anfang = trenner + 1;
        if (endung.empty()) continue;
        for (char& z : endung) z = static_cast<char>(z >= 'A' && z <= 'Z' ? z + 32 : z);
        endungen.push_back(endung.front() == '.' ? endung : "." + endung);
    }
    return endungen;
}

// The entries of PATH. A folder whose name holds a ';' is written in quotes, which are not
// part of the name.
std::vector<std::string> suchpfadEintraege(std::string_view pfad) {
    std::vector<std::string> eintraege(1);
    bool inQuoten = false;
    for (const char z : pfad) {
        if (z == '"')
            inQuoten = !inQuoten;
        else if (z == ';' && !inQuoten)
            eintraege.emplace_back();
        else
            eintraege.back().push_back(z);
    }
    return eintraege;
}

bool hatEndung(std::string_view name) {
    const auto punkt = name.find_last_of(".\\/:");
    return punkt != std::string_view::npos && name[punkt] == '.';
}

bool istDatei(const std::string& pfad) {
    const DWORD attribute = GetFileAttributesW(breit(pfad).c_str());
    return attribute != INVALID_FILE_ATTRIBUTES && !(attribute & FILE_ATTRIBUTE_DIRECTORY);
}

void entferne(const std::wstring& pfad, DWORD attribute);

void leere(const std::wstring& ordner) {
    WIN32_FIND_DATAW eintrag;
    const HANDLE suche =
        FindFirstFileExW((ordner + L"\\*").c_str(), FindExInfoBasic, &eintrag,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (suche == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring_view name(eintrag.cFileName);
        if (name != L"." && name != L"..")
            entferne(ordner + L"\\" + std::wstring(name), eintrag.dwFileAttributes);
    } while (FindNextFileW(suche, &eintrag));
    FindClose(suche);
}

// A reparse point (symbolic link, junction) is removed as such, never entered: what it points
// to is not ours.
void entferne(const std::wstring& pfad, DWORD attribute) {
    const bool verweis = attribute & FILE_ATTRIBUTE_REPARSE_POINT;
    if ((attribute & FILE_ATTRIBUTE_READONLY) && !verweis)
        SetFileAttributesW(pfad.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (attribute & FILE_ATTRIBUTE_DIRECTORY) {
        if (!verweis) leere(pfad);
        RemoveDirectoryW(pfad.c_str());
    } else {
        DeleteFileW(pfad.c_str());
    }
}

}  // namespace

void laufeBisZumEnde(const Lauf& lauf, LaufErgebnis& ergebnis) {
    auto b = befehlFuer(lauf);
    kindesGriffe g;
    Griff halt(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!b || !halt || !oeffneGriffe(g, static_cast<bool>(lauf.ausgabe))) return;
    const std::stop_callback beiHalt(lauf.halt, [&halt] { SetEvent(halt.get()); });

    const auto ende = steady_clock::now() + lauf.frist;
    const HANDLE aus = g.schreiben ? g.schreiben.get() : g.fehler.get();
    const PROCESS_INFORMATION info = erzeuge(lauf, *b, g.ein.get(), aus, g.fehler.get());
    // From here on only the child holds the write end, so its end ends the output.
    g.schreiben.schliessen();
    if (!info.hProcess) return;
    Griff prozess(info.hProcess), faden(info.hThread);
    // Without a job (should the system refuse one) a time-out can only reach the program
    // itself; running it that way beats not running it.
    Griff job(CreateJobObjectW(nullptr, nullptr));
    if (job && !AssignProcessToJobObject(job.get(), prozess.get())) job.schliessen();
    kindProzess kind(prozess.get(), job.get());
    ergebnis.gestartet = true;
    ResumeThread(faden.get());
    faden.schliessen();

    std::optional<leser> ausgabe;
    if (g.lesen) ausgabe.emplace(g.lesen.get(), lauf.ausgabe);
    const ausgang a = begleite(prozess.get(), halt.get(), ausgabe ? &*ausgabe : nullptr, ende);
    ergebnis.abgebrochen = a != ausgang::selbst;
    if (a == ausgang::selbst)
        kind.vonSelbstBeendet();
    else
        kind.toeten();
    if (ausgabe && a != ausgang::genug) ausgabe->leseRest();
}

std::vector<std::string> eigeneUmgebung() {
    std::vector<std::string> umgebung;
    wchar_t* block = GetEnvironmentStringsW();
    if (!block) return umgebung;
    for (const wchar_t* e = block; *e; e += std::wcslen(e) + 1) umgebung.push_back(schmal(e));
    FreeEnvironmentStringsW(block);
    return umgebung;
}

bool setztVariable(std::string_view eintrag, std::string_view name) {
    // Names may begin with '=' (the per-drive folders "=C:"), so the separator is looked for
    // from the second character on.
    const auto trenner = eintrag.find('=', 1);
    if (trenner == std::string_view::npos || name.empty()) return false;
    const std::wstring a = breit(eintrag.substr(0, trenner)), b = breit(name);
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::optional<std::string> sucheImSuchpfad(std::string_view name) {
    const auto pfad = umgebungsWert("PATH");
    if (!pfad || name.empty()) return std::nullopt;
    std::vector<std::string> namen;
    if (hatEndung(name)) namen.emplace_back(name);
    for (const auto& endung : ausfuehrbareEndungen()) namen.push_back(std::string(name) + endung);
    for (auto eintrag : suchpfadEintraege(*pfad)) {
        if (!pfadAus(eintrag).is_absolute()) continue;
        if (!eintrag.ends_with('\\') && !eintrag.ends_with('/')) eintrag.push_back('\\');
        for (const auto& n : namen)
            if (istDatei(eintrag + n)) return eintrag + n;
    }
    return std::nullopt;
}

std::string neuerTempOrdner(std::string_view praefix) {
    const DWORD n = GetTempPathW(0, nullptr);
    if (n == 0) return {};
    std::wstring basis(n, L'\0');
    const DWORD m = GetTempPathW(n, basis.data());
    if (m == 0 || m >= n) return {};
    basis.resize(m);
    if (!basis.ends_with(L'\\')) basis.push_back(L'\\');
    basis += breit(praefix);
    // The folder inherits the access rules of the user's temporary folder, which only the
    // user may enter.
    for (int versuch = 0; versuch < 100; ++versuch) {
        const std::wstring ordner = basis + std::to_wstring(zufallszahl());
        if (CreateDirectoryW(ordner.c_str(), nullptr)) return schmal(ordner);
        if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
}

void entferneOrdner(const std::string& pfad) noexcept {
    if (pfad.empty()) return;
    try {
        // The extended form, so that trees deeper than MAX_PATH can be removed as well.
        const std::wstring ordner = erweiterterPfad(breit(pfad));
        // A program that has just ended may hold the folder a moment longer (as its working
        // folder under Wine, for some 100 ms; on Windows a virus scanner may hold a file), so
        // what is left is tried again for up to two seconds.
        for (int versuch = 0; versuch < 100; ++versuch) {
            const DWORD attribute = GetFileAttributesW(ordner.c_str());
            if (attribute == INVALID_FILE_ATTRIBUTES) return;
            if (versuch > 0) Sleep(20);
            entferne(ordner, attribute);
        }
    } catch (...) {
        // Out of memory on the way: what is left stays, as with any other failure.
    }
}

}  // namespace quendrel
