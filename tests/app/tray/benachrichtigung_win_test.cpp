// Where a limit warning goes on Windows, and the toast's steps through the Windows Runtime:
// against stand-ins of its classes (Wine has none), against the real activation functions
// (under Wine they find no toast classes), and the shortcut's AppUserModelID as the shell
// link reads it back.
#include "app/tray/benachrichtigung_win.hpp"

#include <gtest/gtest.h>
#include <objbase.h>
#include <propidl.h>
#include <propsys.h>
#include <shobjidl.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "app/tray/toast_inhalt.hpp"
#include "app/tray/tray_win.hpp"
#include "base/utf16_win.hpp"
#include "tests/app/tray/winrt_attrappe.hpp"
#include "tests/hilfen/temp_ordner.hpp"

namespace quendrel {
namespace {

using test::ToastProtokoll;

bool unterWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

class ComFaden {
public:
    ComFaden() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComFaden() { CoUninitialize(); }
};

TEST(WarnWeg, ToastNurWoDasStartmenueUnsKenntUndErGezeigtWird) {
    struct Fall {
        bool kennt, toastGeht, ballonGeht;
        WarnWeg weg;
        bool toastVersucht;
    };
    const Fall faelle[] = {
        {true, true, true, WarnWeg::Toast, true},
        // The zip copy: no toast asked for at all.
        {false, true, true, WarnWeg::Ballon, false},
        // A step of the toast failed (Wine).
        {true, false, true, WarnWeg::Ballon, true},
        // No tray either: nothing to show.
        {true, false, false, WarnWeg::Keiner, true},
        {false, true, false, WarnWeg::Keiner, false},
    };
    for (const Fall& f : faelle) {
        int toasts = 0, ballons = 0;
        WarnWege wege;
        wege.StartmenueKenntUns = [&] { return f.kennt; };
        wege.Toast = [&](const std::string& kennung, const std::string& titel,
                         const std::string& text) {
            ++toasts;
            EXPECT_EQ(kennung, "limit-5std");
            EXPECT_EQ(titel, "T");
            EXPECT_EQ(text, "x");
            return f.toastGeht;
        };
        wege.Ballon = [&](const std::string& titel, const std::string& text) {
            ++ballons;
            EXPECT_EQ(titel, "T");
            EXPECT_EQ(text, "x");
            return f.ballonGeht;
        };
        EXPECT_EQ(zeigeWarnung(wege, "limit-5std", "T", "x"), f.weg)
            << f.kennt << f.toastGeht << f.ballonGeht;
        EXPECT_EQ(toasts, f.toastVersucht ? 1 : 0);
        EXPECT_EQ(ballons, f.weg == WarnWeg::Toast ? 0 : 1);
    }
}

TEST(Toast, GezeigtMitKennungUndInhaltUndSeinKlickKommtAn) {
    ToastProtokoll p;
    std::atomic<int> klicks{0};
    const auto toast = zeigeToast(test::attrappenZugang(p), anwendungsKennung, "Limit <80 %>",
                                  "A & B", [&] { ++klicks; });
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(p.Gezeigt());
    EXPECT_EQ(p.anwendung, L"de.quendrel.Quendrel");
    EXPECT_EQ(p.xml, breit(toastInhalt("Limit <80 %>", "A & B")));
    // The system raises the click on a thread of its own.
    std::thread([&] { EXPECT_TRUE(p.Klicken()); }).join();
    EXPECT_EQ(klicks, 1);
}

TEST(Toast, JederFehlschlagIstKeinToast) {
    for (const char* schritt :
         {"verwalter", "melder", "dokument", "laden", "fabrik", "toast", "klick", "zeigen"}) {
        ToastProtokoll p;
        p.scheitert = schritt;
        EXPECT_EQ(zeigeToast(test::attrappenZugang(p), anwendungsKennung, "T", "x", [] {}), nullptr)
            << schritt;
        EXPECT_FALSE(p.Gezeigt()) << schritt;
    }
    // Without the activation functions (no combase.dll).
    EXPECT_EQ(zeigeToast(WinRtZugang{}, anwendungsKennung, "T", "x", [] {}), nullptr);
}

TEST(Toast, WineHatKeineToastKlassen) {
    if (!unterWine()) GTEST_SKIP() << "Windows would show the toast: see the check list";
    const ComFaden com;
    const WinRtZugang echt = echterWinRtZugang();
    ASSERT_TRUE(echt.Fabrik && echt.Instanz);  // combase.dll is there, the classes are not
    EXPECT_EQ(zeigeToast(echt, anwendungsKennung, "T", "x", [] {}), nullptr);
    // The warning's way in the program: the balloon's.
    int ballons = 0;
    WarnWege wege;
    wege.StartmenueKenntUns = [] { return true; };
    wege.Toast = toastWeg(echt);
    wege.Ballon = [&](const std::string&, const std::string&) { return ++ballons, true; };
    EXPECT_EQ(zeigeWarnung(wege, "limit-5std", "T", "x"), WarnWeg::Ballon);
    EXPECT_EQ(ballons, 1);
}

const PROPERTYKEY kennungsSchluessel{
    {0x9f4c2855, 0x9f79, 0x4b39, {0xa8, 0xd0, 0xe1, 0xd4, 0x2d, 0xe1, 0xd5, 0xf3}}, 5};

// Writes a shortcut to this program, with `kennung` as its AppUserModelID where one is given.
bool schreibeVerknuepfung(const std::filesystem::path& pfad, const wchar_t* kennung) {
    const ComFaden com;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return false;
    wchar_t programm[MAX_PATH];
    GetModuleFileNameW(nullptr, programm, MAX_PATH);
    bool ok = SUCCEEDED(link->SetPath(programm));
    if (ok && kennung) {
        IPropertyStore* speicher = nullptr;
        ok = SUCCEEDED(
            link->QueryInterface(IID_IPropertyStore, reinterpret_cast<void**>(&speicher)));
        if (ok) {
            PROPVARIANT wert;
            PropVariantInit(&wert);
            wert.vt = VT_LPWSTR;
            wert.pwszVal = const_cast<wchar_t*>(kennung);
            ok = SUCCEEDED(speicher->SetValue(kennungsSchluessel, wert)) &&
                 SUCCEEDED(speicher->Commit());
            speicher->Release();
        }
    }
    IPersistFile* datei = nullptr;
    if (ok)
        ok = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&datei))) &&
             SUCCEEDED(datei->Save(pfad.c_str(), TRUE));
    if (datei) datei->Release();
    link->Release();
    return ok;
}

TEST(Verknuepfung, KennungGelesen) {
    const test::TempOrdner ordner;
    const auto mit = ordner.pfad() / "mit.lnk";
    const auto ohne = ordner.pfad() / "ohne.lnk";
    const auto keine = ordner.pfad() / "keine.lnk";
    ASSERT_TRUE(schreibeVerknuepfung(mit, anwendungsKennung));
    ASSERT_TRUE(schreibeVerknuepfung(ohne, nullptr));
    std::ofstream(keine) << "keine Verknüpfung";
    EXPECT_EQ(verknuepfungsKennung(ohne), L"");
    EXPECT_EQ(verknuepfungsKennung(keine), L"");
    EXPECT_EQ(verknuepfungsKennung(ordner.pfad() / "fehlt.lnk"), L"");
    const std::wstring gelesen = verknuepfungsKennung(mit);
    if (gelesen.empty() && unterWine())
        GTEST_SKIP() << "Wine's shell link drops the AppUserModelID when saving";
    EXPECT_EQ(gelesen, L"de.quendrel.Quendrel");
}

TEST(Verknuepfung, StartmenueOhneUnsereKennung) {
    const auto pfade = startmenueVerknuepfungen();
    ASSERT_EQ(pfade.size(), 2u);  // the user's and all users' Programs folders
    for (const auto& pfad : pfade) {
        EXPECT_EQ(pfad.filename(), L"Quendrel.lnk");
        EXPECT_EQ(pfad.parent_path().filename(), L"Programs");
        std::filesystem::remove(pfad);  // one an earlier run left
    }
    EXPECT_FALSE(startmenueKenntUns());
    // A shortcut of that name that carries no id (an older installer's) is not ours.
    std::filesystem::create_directories(pfade.front().parent_path());
    ASSERT_TRUE(schreibeVerknuepfung(pfade.front(), nullptr));
    EXPECT_FALSE(startmenueKenntUns());
    std::filesystem::remove(pfade.front());
}

}  // namespace
}  // namespace quendrel
