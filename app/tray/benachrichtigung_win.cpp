// Desktop notifications on Windows. A limit warning is a toast where a Start-menu shortcut
// carries the program's AppUserModelID: only then does Windows show it under Quendrel's name
// and icon and keep it in the notification centre. Elsewhere (the zip copy), and wherever a
// step of the Windows Runtime fails (Wine has no toasts), it is the tray icon's balloon. A
// click on either opens the dashboard, on the tray's UI thread. The process carries the same
// AppUserModelID as the shortcut, so the system files the window under that entry too.
#include "app/tray/benachrichtigung_win.hpp"

#include <objbase.h>
#include <propidl.h>
#include <propsys.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <winstring.h>

#include <deque>
#include <utility>

#include "app/tray/toast_inhalt.hpp"
#include "app/tray/tray_win.hpp"
#include "base/com_win.hpp"
#include "base/utf16_win.hpp"

namespace quendrel {

// IAgileObject's id, which the system headers give no constant of to link against.
template <>
const IID& iidVon<IAgileObject>() {
    static constexpr IID agil{
        0x94ea2b94, 0xe9cc, 0x49e0, {0xc0, 0xff, 0xee, 0x64, 0xca, 0x8f, 0x5b, 0x90}};
    return agil;
}

namespace {

// PKEY_AppUserModel_ID: its format id and property id 5.
constexpr PROPERTYKEY kennungsSchluessel{
    {0x9f4c2855, 0x9f79, 0x4b39, {0xa8, 0xd0, 0xe1, 0xd4, 0x2d, 0xe1, 0xd5, 0xf3}}, 5};

// The newest toasts that stay clickable; a warning's name repeats, so this is a few at most.
constexpr std::size_t lebendeToasts = 8;

// COM for the length of one call, on a thread that may or may not have it.
class ComRaum {
public:
    ComRaum() : eigen_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComRaum() {
        if (eigen_) CoUninitialize();
    }

private:
    bool eigen_;
};

template <class Funktion>
Funktion ausCombase(const char* name) {
    static const HMODULE combase =
        LoadLibraryExW(L"combase.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!combase) return nullptr;
    return reinterpret_cast<Funktion>(reinterpret_cast<void (*)()>(GetProcAddress(combase, name)));
}

// A Windows Runtime string over a copy of the text that it keeps, without an allocation of
// the runtime's.
class Zeichenkette {
public:
    explicit Zeichenkette(std::wstring text) : text_(std::move(text)) {
        using Erzeuge = HRESULT(WINAPI*)(PCWSTR, UINT32, HSTRING_HEADER*, HSTRING*);
        static const auto erzeuge = ausCombase<Erzeuge>("WindowsCreateStringReference");
        if (!erzeuge ||
            FAILED(erzeuge(text_.c_str(), static_cast<UINT32>(text_.size()), &kopf_, &wert_)))
            wert_ = nullptr;
    }
    Zeichenkette(const Zeichenkette&) = delete;
    Zeichenkette& operator=(const Zeichenkette&) = delete;
    HSTRING wert() const { return wert_; }

private:
    const std::wstring text_;
    HSTRING_HEADER kopf_{};
    HSTRING wert_ = nullptr;
};

// The click's delegate. Agile, so the system calls it on its own thread instead of waiting to
// marshal it into the UI thread's apartment.
class KlickHandler final : public ComObjekt<KlickHandler, IToastAktiviertHandler, IAgileObject> {
public:
    explicit KlickHandler(std::function<void()> beiKlick) : beiKlick_(std::move(beiKlick)) {}

    HRESULT STDMETHODCALLTYPE Invoke(IToastNotification*, IInspectable*) override {
        try {
            if (beiKlick_) beiKlick_();
        } catch (...) {
            // Nothing may leave through the system's call.
        }
        return S_OK;
    }

private:
    const std::function<void()> beiKlick_;
};

template <class T>
bool fabrik(const WinRtZugang& zugang, const wchar_t* klasse, Com<T>& ziel) {
    const Zeichenkette name{klasse};
    return name.wert() && SUCCEEDED(zugang.Fabrik(name.wert(), T::iid, ziel.neuRoh())) && ziel;
}

// The XML document with the toast's content.
Com<IXmlDocument> inhaltFuer(const WinRtZugang& zugang, const std::string& titel,
                             const std::string& text) {
    const Zeichenkette klasse{xmlDokumentKlasse};
    Com<IInspectable> dokument;
    if (!klasse.wert() || FAILED(zugang.Instanz(klasse.wert(), dokument.neu())) || !dokument)
        return {};
    Com<IXmlDocumentIO> laden;
    if (FAILED(dokument->QueryInterface(IXmlDocumentIO::iid, laden.neuRoh())) || !laden) return {};
    const Zeichenkette xml{breit(toastInhalt(titel, text))};
    if (!xml.wert() || FAILED(laden->LoadXml(xml.wert()))) return {};
    Com<IXmlDocument> inhalt;
    if (FAILED(dokument->QueryInterface(IXmlDocument::iid, inhalt.neuRoh()))) return {};
    return inhalt;
}

class WinBenachrichtiger final : public Benachrichtiger {
public:
    WinBenachrichtiger(WarnWege wege, std::function<bool(std::function<void()>)> aufUi)
        : wege_(std::make_shared<WarnWege>(std::move(wege))), aufUi_(std::move(aufUi)) {}

    void Zeigen(const std::string& kennung, const std::string& titel,
                const std::string& text) override {
        if (!aufUi_) return;
        aufUi_([wege = wege_, kennung, titel, text] { zeigeWarnung(*wege, kennung, titel, text); });
    }

private:
    const std::shared_ptr<WarnWege> wege_;
    const std::function<bool(std::function<void()>)> aufUi_;
};

}  // namespace

std::wstring verknuepfungsKennung(const std::filesystem::path& pfad) {
    const ComRaum raum;
    Com<IShellLinkW> verknuepfung;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                verknuepfung.neuRoh())))
        return {};
    Com<IPersistFile> datei;
    if (FAILED(verknuepfung->QueryInterface(IID_IPersistFile, datei.neuRoh())) ||
        FAILED(datei->Load(pfad.c_str(), STGM_READ)))
        return {};
    Com<IPropertyStore> eigenschaften;
    if (FAILED(verknuepfung->QueryInterface(IID_IPropertyStore, eigenschaften.neuRoh()))) return {};
    PROPVARIANT wert;
    PropVariantInit(&wert);
    std::wstring kennung;
    if (SUCCEEDED(eigenschaften->GetValue(kennungsSchluessel, &wert)) && wert.vt == VT_LPWSTR &&
        wert.pwszVal)
        kennung = wert.pwszVal;
    PropVariantClear(&wert);
    return kennung;
}

std::vector<std::filesystem::path> startmenueVerknuepfungen() {
    std::vector<std::filesystem::path> pfade;
    for (const KNOWNFOLDERID& ordner : {FOLDERID_Programs, FOLDERID_CommonPrograms}) {
        PWSTR pfad = nullptr;
        if (SUCCEEDED(SHGetKnownFolderPath(ordner, KF_FLAG_DEFAULT, nullptr, &pfad)))
            pfade.push_back(std::filesystem::path(pfad) / verknuepfungsName);
        CoTaskMemFree(pfad);
    }
    return pfade;
}

bool startmenueKenntUns() {
    for (const auto& pfad : startmenueVerknuepfungen()) {
        std::error_code fehler;
        if (std::filesystem::is_regular_file(pfad, fehler) &&
            verknuepfungsKennung(pfad) == anwendungsKennung)
            return true;
    }
    return false;
}

WinRtZugang echterWinRtZugang() {
    using Fabrik = HRESULT(WINAPI*)(HSTRING, REFIID, void**);
    using Instanz = HRESULT(WINAPI*)(HSTRING, IInspectable**);
    WinRtZugang zugang;
    if (const auto f = ausCombase<Fabrik>("RoGetActivationFactory")) zugang.Fabrik = f;
    if (const auto i = ausCombase<Instanz>("RoActivateInstance")) zugang.Instanz = i;
    return zugang;
}

std::shared_ptr<IToastNotification> zeigeToast(const WinRtZugang& zugang, const wchar_t* anwendung,
                                               const std::string& titel, const std::string& text,
                                               std::function<void()> beiKlick) {
    if (!zugang.Fabrik || !zugang.Instanz) return nullptr;
    Com<IToastNotificationManagerStatics> verwalter;
    if (!fabrik(zugang, toastVerwalterKlasse, verwalter)) return nullptr;
    const Zeichenkette id{anwendung};
    Com<IToastNotifier> melder;
    if (!id.wert() || FAILED(verwalter->CreateToastNotifierWithId(id.wert(), melder.neu())) ||
        !melder)
        return nullptr;
    const Com<IXmlDocument> inhalt = inhaltFuer(zugang, titel, text);
    Com<IToastNotificationFactory> toastFabrik;
    if (!inhalt || !fabrik(zugang, toastKlasse, toastFabrik)) return nullptr;
    Com<IToastNotification> toast;
    if (FAILED(toastFabrik->CreateToastNotification(inhalt.get(), toast.neu())) || !toast)
        return nullptr;
    const Com<KlickHandler> handler{new KlickHandler(std::move(beiKlick))};
    EventRegistrationToken marke{};
    if (FAILED(toast->add_Activated(handler.get(), &marke)) || FAILED(melder->Show(toast.get())))
        return nullptr;
    return std::shared_ptr<IToastNotification>(toast.gibAb(),
                                               [](IToastNotification* t) { t->Release(); });
}

WarnWeg zeigeWarnung(const WarnWege& wege, const std::string& kennung, const std::string& titel,
                     const std::string& text) {
    if (wege.StartmenueKenntUns && wege.StartmenueKenntUns() && wege.Toast &&
        wege.Toast(kennung, titel, text))
        return WarnWeg::Toast;
    if (wege.Ballon && wege.Ballon(titel, text)) return WarnWeg::Ballon;
    return WarnWeg::Keiner;
}

std::function<bool(const std::string&, const std::string&, const std::string&)> toastWeg(
    WinRtZugang zugang) {
    using Lebende = std::deque<std::pair<std::string, std::shared_ptr<IToastNotification>>>;
    auto lebende = std::make_shared<Lebende>();
    return [zugang = std::move(zugang), lebende](
               const std::string& kennung, const std::string& titel, const std::string& text) {
        auto toast = zeigeToast(zugang, anwendungsKennung, titel, text, [] { oeffneDashboard(); });
        if (!toast) return false;
        std::erase_if(*lebende, [&](const auto& eintrag) { return eintrag.first == kennung; });
        lebende->emplace_back(kennung, std::move(toast));
        while (lebende->size() > lebendeToasts) lebende->pop_front();
        return true;
    };
}

std::unique_ptr<Benachrichtiger> neuerWinBenachrichtiger(
    WarnWege wege, std::function<bool(std::function<void()>)> aufUi) {
    return std::make_unique<WinBenachrichtiger>(std::move(wege), std::move(aufUi));
}

std::unique_ptr<Benachrichtiger> neuerBenachrichtiger() {
    // Before any window exists, as the system asks.
    SetCurrentProcessExplicitAppUserModelID(anwendungsKennung);
    WarnWege wege;
    wege.StartmenueKenntUns = startmenueKenntUns;
    wege.Toast = toastWeg(echterWinRtZugang());
    wege.Ballon = zeigeBallon;
    return neuerWinBenachrichtiger(std::move(wege), aufTrayFaden);
}

}  // namespace quendrel
