// The extended form of a path (base/pfad_win.hpp).
#include "base/pfad_win.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace quendrel {
namespace {

std::wstring arbeitsOrdner() {
    // Without a buffer the call gives the size including the closing null; the second call gives
    // the length without it, so the resize cuts the null off.
    std::wstring ordner(GetCurrentDirectoryW(0, nullptr), L'\0');
    ordner.resize(GetCurrentDirectoryW(static_cast<DWORD>(ordner.size()), ordner.data()));
    // A drive root ends in a backslash, which would double the one that the relative case appends.
    if (ordner.ends_with(L'\\')) ordner.pop_back();
    return ordner;
}

TEST(ErweiterterPfad, IsAbsoluteNormalisedAndPrefixed) {
    struct Fall {
        std::wstring pfad, erwartet;
    };
    const Fall faelle[] = {
        {L"C:\\Users\\J\u00fcrgen\\.claude", L"\\\\?\\C:\\Users\\J\u00fcrgen\\.claude"},
        {L"C:/a/./b/../c/", L"\\\\?\\C:\\a\\c"},
        {L"C:\\a\\.\\b", L"\\\\?\\C:\\a\\b"},
        // A name as the system listed it keeps its trailing dot.
        {L"C:\\p\\-C-v2.\\s.jsonl", L"\\\\?\\C:\\p\\-C-v2.\\s.jsonl"},
        {L"C:\\a\\\\", L"\\\\?\\C:\\a"},
        {L"C:\\", L"\\\\?\\C:\\"},
        {L"\\\\server\\share\\p\\s.jsonl", L"\\\\?\\UNC\\server\\share\\p\\s.jsonl"},
        {L"\\\\?\\C:\\schon\\lang", L"\\\\?\\C:\\schon\\lang"},
        {L"\\\\?\\UNC\\server\\share", L"\\\\?\\UNC\\server\\share"},
        {L"\\\\.\\COM12", L"\\\\.\\COM12"},
        {L"", L""},
        {L"relativ\\s.jsonl", L"\\\\?\\" + arbeitsOrdner() + L"\\relativ\\s.jsonl"},
    };
    for (const Fall& f : faelle) {
        // The message narrows each wide character to one char, so it only helps to recognise the
        // case; the comparison itself is wide.
        EXPECT_EQ(erweiterterPfad(f.pfad), f.erwartet) << std::string(f.pfad.begin(), f.pfad.end());
    }
}

// Nothing is cut at MAX_PATH on the way.
TEST(ErweiterterPfad, KeepsPathsFarBeyondMaxPath) {
    // Seven characters plus 20 rounds of 51 give 1027, while each folder name stays at 50.
    std::wstring pfad = L"C:\\tief";
    while (pfad.size() < 1000) pfad += L"\\" + std::wstring(50, L'x');
    EXPECT_EQ(erweiterterPfad(pfad), L"\\\\?\\" + pfad);
}

}  // namespace
}  // namespace quendrel
