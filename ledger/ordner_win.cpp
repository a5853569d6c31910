// The walk on Windows: each folder is listed with FindFirstFileExW (no short names, large
// fetches), and each candidate file costs one more call for its size and time, asked of the
// file itself: a folder's listing may still show what a file held when its writer last
// closed it. Reparse points below the root that stand for another place (symbolic links,
// junctions) are never entered; a file that is a link counts as its target. Other reparse
// points (a file kept in the cloud, say) are the entry itself.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "base/pfad.hpp"
#include "base/pfad_win.hpp"
#include "base/utf16_win.hpp"
#include "ledger/ordner.hpp"

namespace quendrel {

namespace {

struct name {
    std::string text;    // UTF-8: for the order, the ending and the reported path
    std::wstring breit;  // as the system gave it, for the calls below it
    DWORD attribute;
    DWORD markierung;  // the reparse tag, when the attributes say there is one
};

bool istVerweis(DWORD attribute, DWORD markierung) {
    return (attribute & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(markierung);
}

std::int64_t groesse(DWORD hoch, DWORD tief) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(hoch) << 32) | tief);
}

// A file time counts 100 ns since 1601.
Zeitpunkt zeitVon(FILETIME f) {
    const std::uint64_t zehntel =
        (static_cast<std::uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
    constexpr std::int64_t von1601bis1970 = 11'644'473'600;
    return dateiZeit(static_cast<std::int64_t>(zehntel / 10'000'000) - von1601bis1970,
                     static_cast<std::int64_t>(zehntel % 10'000'000) * 100);
}

// An open listing, closed however the reading of it ends (running out of memory, say).
struct offeneSuche {
    HANDLE griff;
    ~offeneSuche() { FindClose(griff); }
};

// The entries of the folder `ordner`, in ascending byte order of their UTF-8 names.
std::vector<name> liesNamen(const std::wstring& ordner) {
    std::vector<name> namen;
    WIN32_FIND_DATAW d;
    const HANDLE suche =
        FindFirstFileExW((ordner + L"\\*").c_str(), FindExInfoBasic, &d, FindExSearchNameMatch,
                         nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (suche == INVALID_HANDLE_VALUE) return namen;  // missing, or not to be listed
    const offeneSuche offen{suche};
    do {
        const std::wstring_view n = d.cFileName;
        if (n == L"." || n == L"..") continue;
        namen.push_back({schmal(n), std::wstring(n), d.dwFileAttributes, d.dwReserved0});
    } while (FindNextFileW(suche, &d));
    std::sort(namen.begin(), namen.end(),
              [](const name& a, const name& b) { return a.text < b.text; });
    return namen;
}

// Size and time of the file at `pfad`, of a link's target when `folgen`; none for a folder
// or what cannot be examined.
std::optional<dateiStand> standVon(const std::wstring& pfad, bool folgen) {
    if (!folgen) {
        WIN32_FILE_ATTRIBUTE_DATA a;
        if (!GetFileAttributesExW(pfad.c_str(), GetFileExInfoStandard, &a) ||
            (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return std::nullopt;
        return dateiStand{groesse(a.nFileSizeHigh, a.nFileSizeLow), zeitVon(a.ftLastWriteTime)};
    }
    // Opening follows the link; without backup semantics a folder does not open.
    const HANDLE datei = CreateFileW(pfad.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (datei == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool gelesen = GetFileInformationByHandle(datei, &info);
    CloseHandle(datei);
    if (!gelesen || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    return dateiStand{groesse(info.nFileSizeHigh, info.nFileSizeLow),
                      zeitVon(info.ftLastWriteTime)};
}

void besucheDatei(const std::wstring& breit, const std::string& pfad, bool folgen,
                  const dateiBesucher& besuche) {
    if (const auto stand = standVon(breit, folgen)) besuche(pfad, *stand);
}

// Walks the folder `breit`, whose UTF-8 path is `pfad`; both grow and shrink back in place.
void laufe(std::wstring& breit, std::string& pfad, std::string_view endung,
           const dateiBesucher& besuche) {
    const std::vector<name> namen = liesNamen(breit);
    const std::size_t basis = pfad.size(), breiteBasis = breit.size();
    for (const name& n : namen) {
        pfad.resize(basis);
        pfad += '\\';
        pfad += n.text;
        breit.resize(breiteBasis);
        breit += L'\\';
        breit += n.breit;
        const bool verweis = istVerweis(n.attribute, n.markierung);
        if (n.attribute & FILE_ATTRIBUTE_DIRECTORY) {
            if (!verweis) laufe(breit, pfad, endung, besuche);
        } else if (n.text.ends_with(endung)) {
            besucheDatei(breit, pfad, verweis, besuche);
        }
    }
    pfad.resize(basis);
    breit.resize(breiteBasis);
}

}  // namespace

std::optional<dateiStand> dateiStandVon(const std::string& pfad) {
    const std::wstring breit = erweiterterPfad(quendrel::breit(pfad));
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExW(breit.c_str(), GetFileExInfoStandard, &a) ||
        (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    const dateiStand eigener{groesse(a.nFileSizeHigh, a.nFileSizeLow), zeitVon(a.ftLastWriteTime)};
    if (!(a.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return eigener;
    // As in the walk, only a link is taken for its target; its tag is in the folder's listing.
    WIN32_FIND_DATAW d;
    const HANDLE suche =
        FindFirstFileExW(breit.c_str(), FindExInfoBasic, &d, FindExSearchNameMatch, nullptr, 0);
    if (suche == INVALID_HANDLE_VALUE) return std::nullopt;
    FindClose(suche);
    if (istVerweis(d.dwFileAttributes, d.dwReserved0)) return standVon(breit, true);
    return eigener;
}

void durchlaufe(const std::filesystem::path& wurzel, std::string_view endung,
                const dateiBesucher& besuche) {
    std::string pfad = pfadText(wurzel);
    // In the extended form, which every name below it inherits: project folders may nest
    // deeper than MAX_PATH.
    std::wstring breit = erweiterterPfad(wurzel.native());
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExW(breit.c_str(), GetFileExInfoStandard, &a)) return;
    // The root itself may be a link or a junction (a transcript folder kept among dotfiles,
    // or synced); listing through it follows it, and the links below it are not entered.
    if (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        laufe(breit, pfad, endung, besuche);
    } else if (pfad.ends_with(endung)) {
        besucheDatei(breit, pfad, true, besuche);
    }
}

}  // namespace quendrel
