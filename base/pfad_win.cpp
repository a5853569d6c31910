#include "base/pfad_win.hpp"

#include <windows.h>

#include <algorithm>

namespace quendrel {

namespace {

bool istErweitert(std::wstring_view pfad) {
    return pfad.starts_with(L"\\\\?\\") || pfad.starts_with(L"\\\\.\\");
}

// Where the names start: after "C:\" or after "\\server\"; none for a path that is not
// absolute in one of these two ways.
std::size_t namenAnfang(std::wstring_view pfad) {
    if (pfad.size() >= 3 && pfad[1] == L':' && pfad[2] == L'\\' &&
        ((pfad[0] >= L'A' && pfad[0] <= L'Z') || (pfad[0] >= L'a' && pfad[0] <= L'z')))
        return 3;
    if (pfad.size() > 2 && pfad.starts_with(L"\\\\") && pfad[2] != L'\\') return 2;
    return std::wstring_view::npos;
}

// Absolute, backslashes only, no empty, "." or ".." name (a trailing separator aside): what
// the usual form would leave as it is, apart from trailing dots and spaces.
bool istSchlicht(std::wstring_view pfad) {
    std::size_t stelle = namenAnfang(pfad);
    if (stelle == std::wstring_view::npos || pfad.find(L'/') != std::wstring_view::npos)
        return false;
    while (stelle < pfad.size()) {
        const std::size_t ende = std::min(pfad.find(L'\\', stelle), pfad.size());
        const std::wstring_view name = pfad.substr(stelle, ende - stelle);
        if (name == L"." || name == L".." || (name.empty() && ende < pfad.size())) return false;
        stelle = ende + 1;
    }
    return true;
}

// Called before the prefix goes on: the system no longer normalises the extended form.
std::wstring vollerPfad(const std::wstring& pfad) {
    for (DWORD groesse = MAX_PATH;;) {
        std::wstring voll(groesse, L'\0');
        const DWORD n = GetFullPathNameW(pfad.c_str(), groesse, voll.data(), nullptr);
        if (n == 0) return {};
        if (n < groesse) {
            voll.resize(n);
            return voll;
        }
        groesse = n;  // too small: n counts the terminating zero as well
    }
}

void ohneEndtrenner(std::wstring& pfad) {
    while (pfad.size() > 1 && pfad.back() == L'\\' && pfad[pfad.size() - 2] != L':') {
        pfad.pop_back();
    }
}

}  // namespace

std::wstring erweiterterPfad(std::wstring_view pfad) {
    std::wstring text(pfad);
    if (text.empty() || istErweitert(text)) return text;
    std::wstring voll = istSchlicht(text) ? text : vollerPfad(text);
    if (voll.empty()) return text;
    ohneEndtrenner(voll);
    if (istErweitert(voll)) return voll;
    if (voll.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + voll.substr(2);
    return L"\\\\?\\" + voll;
}

}  // namespace quendrel
