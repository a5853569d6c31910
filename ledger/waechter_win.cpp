// Change notification on Windows: one ReadDirectoryChangesW over the whole tree of each root
// (under Wine one per folder, see unterWine), overlapped, and looked at without waiting when
// the ledger asks. A record names what changed relative to its folder but not whether it is a
// folder itself, so a name that appeared is looked at on disk, and one that went away and does
// not end in the ending counts as a folder (the ledger then walks). A record carries a short
// 8.3 name when the writer used one; the walk reports long names, so such a name is looked up,
// and a name that cannot be is not vouched for.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/griff_win.hpp"
#include "base/pfad.hpp"
#include "base/pfad_win.hpp"
#include "base/utf16_win.hpp"
#include "ledger/waechter.hpp"

namespace quendrel {

namespace {

constexpr DWORD beobachtet = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                             FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE |
                             FILE_NOTIFY_CHANGE_CREATION;
// The most a folder on a network share accepts; the system keeps as much for the changes that
// come while no read is pending, and reports an overflow beyond it. A watch of one folder
// alone (under Wine, see below) sees far less.
constexpr DWORD baumPuffer = 64 * 1024;
constexpr DWORD ordnerPuffer = 8 * 1024;

// How the system tells one folder from another: volume and file index.
using kennung = std::tuple<DWORD, DWORD, DWORD>;

std::optional<kennung> kennungVon(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info)) return std::nullopt;
    return kennung{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// The folder that `pfad` leads to now (through links and junctions); none when it leads to
// nothing.
std::optional<kennung> kennungVon(const std::wstring& pfad) {
    const Griff g(CreateFileW(pfad.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!g) return std::nullopt;
    return kennungVon(g.get());
}

bool istLeer(const std::wstring& ordner) {
    WIN32_FIND_DATAW d;
    const HANDLE suche = FindFirstFileExW((ordner + L"\\*").c_str(), FindExInfoBasic, &d,
                                          FindExSearchNameMatch, nullptr, 0);
    if (suche == INVALID_HANDLE_VALUE) return true;
    bool leer = true;
    do {
        const std::wstring_view n = d.cFileName;
        leer = n == L"." || n == L"..";
    } while (leer && FindNextFileW(suche, &d));
    FindClose(suche);
    return leer;
}

enum class art { fehlt, datei, ordner, unklar };

art artVon(const std::wstring& pfad) {
    const DWORD attribute = GetFileAttributesW(pfad.c_str());
    if (attribute != INVALID_FILE_ATTRIBUTES)
        return (attribute & FILE_ATTRIBUTE_DIRECTORY) ? art::ordner : art::datei;
    const DWORD fehler = GetLastError();
    return fehler == ERROR_FILE_NOT_FOUND || fehler == ERROR_PATH_NOT_FOUND ? art::fehlt
                                                                            : art::unklar;
}

// The last `teile` names of `pfad`, joined by backslashes.
std::wstring_view schwanz(std::wstring_view pfad, std::size_t teile) {
    std::size_t anfang = pfad.size();
    for (std::size_t i = 0; i < teile; ++i) {
        if (anfang == 0) return {};
        const std::size_t trenner = pfad.find_last_of(L'\\', anfang - 1);
        if (trenner == std::wstring_view::npos) return {};
        anfang = trenner;
    }
    return pfad.substr(anfang + 1);
}

std::optional<std::wstring> langerPfad(const std::wstring& pfad) {
    std::wstring lang(MAX_PATH, L'\0');
    for (int versuch = 0; versuch < 3; ++versuch) {
        const DWORD n =
            GetLongPathNameW(pfad.c_str(), lang.data(), static_cast<DWORD>(lang.size()));
        if (n == 0) return std::nullopt;
        if (n < lang.size()) {
            lang.resize(n);
            return lang;
        }
        lang.resize(n);  // too small: n counts the terminating zero as well
    }
    return std::nullopt;
}

// A folder to watch: as the system names it, as the walk spells it, and whether it is a root.
struct ordner {
    std::wstring breit;
    std::string text;
    bool wurzel;
};

// The watch of one folder, with the whole tree below it or alone. The system writes into the
// buffer for as long as a read is pending, so the object never moves and waits out a cancelled
// read before it lets the buffer go.
class wache {
public:
    wache(ordner o, bool baum, std::string_view endung)
        : text_(std::move(o.text)),
          breit_(std::move(o.breit)),
          wurzel_(o.wurzel),
          baum_(baum),
          endung_(endung),
          ordner_(CreateFileW(breit_.c_str(), FILE_LIST_DIRECTORY,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
                              nullptr)),
          ereignis_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          bytes_(baum ? baumPuffer : ordnerPuffer),
          puffer_(new DWORD[bytes_ / sizeof(DWORD)]) {
        if (wurzel_ && ordner_) kennung_ = kennungVon(ordner_.get());
    }

    ~wache() {
        if (!wartet_) return;
        DWORD bytes;
        CancelIoEx(ordner_.get(), &ov_);
        GetOverlappedResult(ordner_.get(), &ov_, &bytes, TRUE);
    }
    wache(const wache&) = delete;
    wache& operator=(const wache&) = delete;

    bool starte() { return ordner_ && ereignis_ && lese(); }

    // Takes every read that has completed into `a`, starting the next each time; false when
    // the watch broke, or a root is no longer the folder it was.
    bool sammle(aenderungen& a) {
        bool heil = true;
        for (;;) {
            DWORD bytes = 0;
            if (!GetOverlappedResult(ordner_.get(), &ov_, &bytes, FALSE)) {
                const DWORD fehler = GetLastError();
                if (fehler == ERROR_IO_INCOMPLETE) break;
                wartet_ = false;
                if (fehler != ERROR_NOTIFY_ENUM_DIR) {
                    heil = false;
                    break;
                }
                bytes = 0;
            }
            wartet_ = false;
            // Nothing read means the system's store ran over and changes are lost.
            if (bytes == 0) a.vollstaendig = false;
            nimmAlle(bytes, a);
            if (!lese()) {
                heil = false;
                break;
            }
        }
        vergissAltenNamen(a);
        // A root that is removed or renamed away may keep its watch without a word: the handle
        // follows the folder, not its name. So does one whose name leads elsewhere now (the
        // folder above it moved away and made anew, a link or junction pointed elsewhere).
        if (wurzel_ && (!kennung_ || kennungVon(breit_) != kennung_)) return false;
        // A folder held open is deleted only once the last handle on it goes (under Wine
        // always, on Windows unless it deletes at once), so a watch lets go of its folder when
        // that is empty; the next start watches it again if it stays.
        if (geleert_ && istLeer(breit_)) return false;
        geleert_ = false;
        return heil;
    }

private:
    bool lese() {
        ResetEvent(ereignis_.get());
        ov_ = OVERLAPPED{};
        ov_.hEvent = ereignis_.get();
        wartet_ = ReadDirectoryChangesW(ordner_.get(), puffer_.get(), bytes_, baum_, beobachtet,
                                        nullptr, &ov_, nullptr);
        return wartet_;
    }

    void nimmAlle(DWORD bytes, aenderungen& a) {
        if (bytes == 0) return;
        const auto* anfang = reinterpret_cast<const std::byte*>(puffer_.get());
        constexpr std::size_t kopf = offsetof(FILE_NOTIFY_INFORMATION, FileName);
        for (std::size_t stelle = 0;;) {
            const auto* r = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(anfang + stelle);
            if (stelle + kopf > bytes || stelle + kopf + r->FileNameLength > bytes) {
                a.vollstaendig = false;
                return;
            }
            nimm(r->Action, std::wstring_view(r->FileName, r->FileNameLength / sizeof(WCHAR)), a);
            if (r->NextEntryOffset == 0) return;
            stelle += r->NextEntryOffset;
        }
    }

    void nimm(DWORD aktion, std::wstring_view name, aenderungen& a) {
        // A name renamed away is followed by its new name, which tells what it was.
        if (aktion != FILE_ACTION_RENAMED_NEW_NAME) vergissAltenNamen(a);
        switch (aktion) {
            case FILE_ACTION_MODIFIED:
                geaendert(name, a);
                break;
            case FILE_ACTION_ADDED:
            case FILE_ACTION_RENAMED_NEW_NAME:
                erschienen(name, a);
                break;
            case FILE_ACTION_REMOVED:
                geleert_ = true;
                verschwunden(name, a);
                break;
            case FILE_ACTION_RENAMED_OLD_NAME:
                geleert_ = true;
                alterName_ = std::wstring(name);
                break;
            default:
                a.vollstaendig = false;
        }
    }

    void geaendert(std::wstring_view name, aenderungen& a) {
        const std::optional<std::string> lang = langerName(name);
        if (!lang) {
            a.vollstaendig = false;
        } else if (lang->ends_with(endung_)) {
            a.pfade.push_back(text_ + '\\' + *lang);
        }
    }

    void erschienen(std::wstring_view name, aenderungen& a) {
        const art was = artVon(voll(name));
        if (alterName_) {
            // A renamed thing stays what it was; when it is gone again, nothing tells.
            if (was == art::datei) {
                dateiWeg(*alterName_, a);
            } else {
                verschwunden(*alterName_, a);
            }
            alterName_.reset();
        }
        if (was == art::datei) {
            geaendert(name, a);
        } else if (was == art::fehlt) {
            verschwunden(name, a);
        } else {
            a.vollstaendig = false;  // a folder: what came with it only a walk finds
        }
    }

    // The name of a file that is gone; a short one no longer leads to its long one.
    void dateiWeg(std::wstring_view name, aenderungen& a) {
        std::string text = schmal(name);
        if (text.ends_with(endung_)) {
            a.pfade.push_back(text_ + '\\' + text);
        } else if (name.find(L'~') != std::wstring_view::npos) {
            a.vollstaendig = false;
        }
    }

    // A name that is gone and may have been a folder: only one that ends in the ending is
    // taken for a file.
    void verschwunden(std::wstring_view name, aenderungen& a) {
        std::string text = schmal(name);
        if (text.ends_with(endung_)) {
            a.pfade.push_back(text_ + '\\' + text);
        } else {
            a.vollstaendig = false;
        }
    }

    void vergissAltenNamen(aenderungen& a) {
        if (!alterName_) return;
        verschwunden(*alterName_, a);
        alterName_.reset();
    }

    // `name` as the walk spells it below the root: a part that may be a short name is asked
    // for its long one.
    std::optional<std::string> langerName(std::wstring_view name) const {
        if (name.find(L'~') == std::wstring_view::npos) return schmal(name);
        const std::optional<std::wstring> lang = langerPfad(voll(name));
        if (!lang) return std::nullopt;
        const std::size_t teile = std::count(name.begin(), name.end(), L'\\') + 1;
        const std::wstring_view unten = schwanz(*lang, teile);
        if (unten.empty()) return std::nullopt;
        return schmal(unten);
    }

    std::wstring voll(std::wstring_view name) const {
        std::wstring pfad = breit_;
        pfad += L'\\';
        pfad += name;
        return pfad;
    }

    const std::string text_;    // the folder as the walk spells it
    const std::wstring breit_;  // the folder for the system
    const bool wurzel_;
    const bool baum_;  // the tree below it too
    const std::string endung_;
    const Griff ordner_;
    const Griff ereignis_;
    const DWORD bytes_;
    const std::unique_ptr<DWORD[]> puffer_;
    OVERLAPPED ov_{};
    bool wartet_ = false;                    // a read is pending
    bool geleert_ = false;                   // something left the folder
    std::optional<std::wstring> alterName_;  // renamed away, its new name still to come
    std::optional<kennung> kennung_;         // of a root: the folder watched
};

// Wine (8) watches a tree only in the folders made after the watch began, not in those already
// there; under it each folder is watched on its own, and a new one sends the ledger walking.
bool unterWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool istVerweis(DWORD attribute, DWORD markierung) {
    return (attribute & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(markierung);
}

// Adds every folder below those in `alle` that the walk enters (it enters no link).
void ordnerDarunter(std::vector<ordner>& alle) {
    for (std::size_t i = 0; i < alle.size(); ++i) {
        WIN32_FIND_DATAW d;
        const HANDLE suche =
            FindFirstFileExW((alle[i].breit + L"\\*").c_str(), FindExInfoBasic, &d,
                             FindExSearchLimitToDirectories, nullptr, FIND_FIRST_EX_LARGE_FETCH);
        if (suche == INVALID_HANDLE_VALUE) continue;  // gone, or not to be listed: as the walk
        do {
            const std::wstring_view n = d.cFileName;
            if (n == L"." || n == L".." || !(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
                istVerweis(d.dwFileAttributes, d.dwReserved0))
                continue;
            alle.push_back(
                {alle[i].breit + L'\\' + std::wstring(n), alle[i].text + '\\' + schmal(n), false});
        } while (FindNextFileW(suche, &d));
        FindClose(suche);
    }
}

class windowsWaechter final : public ordnerWaechter {
public:
    explicit windowsWaechter(std::string_view endung) : endung_(endung) {}

    bool beobachte(const std::vector<std::filesystem::path>& wurzeln) override {
        try {
            return beobachteAlle(wurzeln);
        } catch (...) {
            kaputt_ = true;
            return false;
        }
    }

    aenderungen abholen() override {
        try {
            return holeAlle();
        } catch (...) {
            kaputt_ = true;  // a read may have ended without the next one started
            return aenderungen{false, {}};
        }
    }

private:
    bool beobachteAlle(const std::vector<std::filesystem::path>& wurzeln) {
        wachen_.clear();
        fehlend_.clear();
        kaputt_ = false;
        for (const std::filesystem::path& wurzel : wurzeln) {
            // The extended form, which the folders below it inherit: they may nest deeper
            // than MAX_PATH.
            const std::wstring breit = erweiterterPfad(wurzel.native());
            const art was = artVon(breit);
            if (was == art::fehlt) {
                fehlend_.push_back(breit);
                continue;
            }
            if (was != art::ordner) {
                kaputt_ = true;  // a file, or what cannot be looked at
                continue;
            }
            std::vector<ordner> alle{{breit, pfadText(wurzel), true}};
            if (!baum_) ordnerDarunter(alle);
            for (ordner& o : alle) {
                auto w = std::make_unique<wache>(std::move(o), baum_, endung_);
                if (w->starte()) {
                    wachen_.push_back(std::move(w));
                } else {
                    kaputt_ = true;
                }
            }
        }
        return !kaputt_;
    }

    aenderungen holeAlle() {
        aenderungen a;
        for (std::unique_ptr<wache>& w : wachen_) {
            if (w && !w->sammle(a)) {
                w.reset();
                kaputt_ = true;
            }
        }
        if (kaputt_) a.vollstaendig = false;
        for (const std::wstring& wurzel : fehlend_)
            if (GetFileAttributesW(wurzel.c_str()) != INVALID_FILE_ATTRIBUTES)
                a.vollstaendig = false;
        // Once changes went unseen, no later report can vouch for the tree.
        if (!a.vollstaendig) kaputt_ = true;
        std::sort(a.pfade.begin(), a.pfade.end());
        a.pfade.erase(std::unique(a.pfade.begin(), a.pfade.end()), a.pfade.end());
        return a;
    }

    const std::string endung_;
    const bool baum_ = !unterWine();
    std::vector<std::unique_ptr<wache>> wachen_;
    std::vector<std::wstring> fehlend_;  // roots missing at the start, looked for each time
    bool kaputt_ = false;                // not everything is watched: only a walk tells
};

}  // namespace

std::unique_ptr<ordnerWaechter> neuerWaechter(std::string_view endung) {
    try {
        return std::make_unique<windowsWaechter>(endung);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace quendrel
