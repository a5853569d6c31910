// Stand-ins for the Windows Runtime's toast classes, which Wine does not have: they keep what
// the program asks of them (the application id, the XML, the toast shown, the click handler),
// and a step named in `scheitert` fails, as a real one may.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>

#include "app/tray/benachrichtigung_win.hpp"
#include "app/tray/toast_win.hpp"
#include "base/com_win.hpp"

namespace quendrel::test {

struct ToastProtokoll {
    // "verwalter", "melder", "dokument", "laden", "fabrik", "toast", "klick" or "zeigen".
    std::string scheitert;

    // Guards the handler and the shown flag, which a test may query while the program is working
    // on another thread.
    std::mutex mu;
    std::wstring anwendung, xml;
    // Remembered for its address, by which Show recognises the toast, and passed to the handler as
    // the sender of a click.
    IToastNotification* erzeugt = nullptr;  // not held
    bool gezeigt = false;
    // The reference is taken in add_Activated and given back when another handler replaces this
    // one or the record ends.
    IToastAktiviertHandler* klick = nullptr;  // held

    ~ToastProtokoll() {
        if (klick) klick->Release();
    }
    bool Gezeigt() {
        std::lock_guard lock(mu);
        return gezeigt;
    }
    // Clicks the toast, as the system does, on the calling thread.
    bool Klicken() {
        // The handler is copied under the lock but called after it is released. The mutex is not
        // recursive, so a handler that came back to the record on this thread would otherwise
        // block itself.
        IToastAktiviertHandler* h = nullptr;
        {
            std::lock_guard lock(mu);
            h = klick;
        }
        // False when no handler was registered or when it reports failure. It is called with null
        // as its arguments.
        return h && SUCCEEDED(h->Invoke(erzeugt, nullptr));
    }
};

// Copies by the reported length rather than up to the first zero character, since such a string
// may contain zeros.
inline std::wstring text(HSTRING h) {
    using Puffer = PCWSTR(WINAPI*)(HSTRING, UINT32*);
    // Looked up at run time and kept for later calls. The step through void (*)() avoids compiler
    // warnings about casting between unlike function types. Without the function, every text comes
    // back empty.
    static const auto puffer = reinterpret_cast<Puffer>(reinterpret_cast<void (*)()>(
        GetProcAddress(LoadLibraryW(L"combase.dll"), "WindowsGetStringRawBuffer")));
    UINT32 laenge = 0;
    const PCWSTR roh = puffer ? puffer(h, &laenge) : nullptr;
    return roh ? std::wstring(roh, laenge) : std::wstring();
}

// The Windows Runtime object every stand-in is: COM's references, and no answers to the
// questions about itself that the program never asks.
template <class Objekt, class... Schnittstellen>
class Attrappe : public ComObjekt<Objekt, Schnittstellen...> {
public:
    explicit Attrappe(ToastProtokoll& p) : p_(p) {}

    HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel*) override { return E_NOTIMPL; }

protected:
    // The test chooses the failing step by name, so the words used here must match the list at
    // ToastProtokoll::scheitert exactly.
    bool scheitert(const char* schritt) const { return p_.scheitert == schritt; }
    ToastProtokoll& p_;
};

class ToastAttrappe final : public Attrappe<ToastAttrappe, IToastNotification> {
public:
    using Attrappe::Attrappe;
    HRESULT STDMETHODCALLTYPE get_Content(IXmlDocument**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ExpirationTime(IReferenceDateTime*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ExpirationTime(IReferenceDateTime**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE add_Dismissed(IToastDismissedHandler*,
                                            EventRegistrationToken*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_Dismissed(EventRegistrationToken) override {
        return E_NOTIMPL;
    }
    // Registering the click handler is the one call on the toast that does something here. A null
    // handler or token is refused like the simulated failure.
    HRESULT STDMETHODCALLTYPE add_Activated(IToastAktiviertHandler* h,
                                            EventRegistrationToken* marke) override {
        if (scheitert("klick") || !h || !marke) return E_FAIL;
        std::lock_guard lock(p_.mu);
        // Only one handler is kept, so the reference to an earlier one must be returned before the
        // pointer is overwritten.
        if (p_.klick) p_.klick->Release();
        // The record keeps the pointer beyond this call and needs a reference of its own.
        h->AddRef();
        p_.klick = h;
        marke->value = 1;
        return S_OK;
    }
};

class MelderAttrappe final : public Attrappe<MelderAttrappe, IToastNotifier> {
public:
    using Attrappe::Attrappe;
    HRESULT STDMETHODCALLTYPE Show(IToastNotification* toast) override {
        if (scheitert("zeigen")) return E_FAIL;
        std::lock_guard lock(p_.mu);
        // Showing null or a toast other than the factory's last one still returns S_OK but leaves
        // the flag false, so the test notices the mix-up.
        p_.gezeigt = toast && toast == p_.erzeugt;
        return S_OK;
    }
};

class VerwalterAttrappe final
    : public Attrappe<VerwalterAttrappe, IToastNotificationManagerStatics> {
public:
    using Attrappe::Attrappe;
    HRESULT STDMETHODCALLTYPE CreateToastNotifier(IToastNotifier**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateToastNotifierWithId(HSTRING anwendung,
                                                        IToastNotifier** melder) override {
        // Noted before the simulated failure, so a test can see the application id even when no
        // notifier is handed out.
        p_.anwendung = text(anwendung);
        if (scheitert("melder")) return E_FAIL;
        *melder = new MelderAttrappe(p_);
        return S_OK;
    }
};

// Two interfaces on one object: the program receives it as IXmlDocument and has to ask it for
// IXmlDocumentIO to load the text.
class DokumentAttrappe final : public Attrappe<DokumentAttrappe, IXmlDocument, IXmlDocumentIO> {
public:
    using Attrappe::Attrappe;
    HRESULT STDMETHODCALLTYPE LoadXml(HSTRING xml) override {
        // A failed load leaves the recorded XML untouched.
        if (scheitert("laden")) return E_FAIL;
        p_.xml = text(xml);
        return S_OK;
    }
};

class FabrikAttrappe final : public Attrappe<FabrikAttrappe, IToastNotificationFactory> {
public:
    using Attrappe::Attrappe;
    HRESULT STDMETHODCALLTYPE CreateToastNotification(IXmlDocument* inhalt,
                                                      IToastNotification** toast) override {
        IXmlDocumentIO* geladen = nullptr;  // the document it was handed, loaded
        // The null check must come before the query, which calls through the pointer.
        if (scheitert("toast") || !inhalt ||
            FAILED(inhalt->QueryInterface(IXmlDocumentIO::iid, reinterpret_cast<void**>(&geladen))))
            return E_FAIL;
        // The query was only a test of the document, so its reference is returned at once.
        geladen->Release();
        *toast = new ToastAttrappe(p_);
        // Show compares against this address later.
        p_.erzeugt = *toast;
        return S_OK;
    }
};

// The activation functions over the stand-ins; unknown classes are not registered.
inline WinRtZugang attrappenZugang(ToastProtokoll& p) {
    WinRtZugang z;
    // Both functions capture the record by reference and may be called long after attrappenZugang
    // has returned.
    z.Fabrik = [&p](HSTRING klasse, REFIID iid, void** fabrik) -> HRESULT {
        const std::wstring name = text(klasse);
        *fabrik = nullptr;
        // Class name and interface must both match. The result travels as void*, so it is cast to
        // the requested interface first; the caller will use the address as exactly that.
        if (name == toastVerwalterKlasse && iid == IToastNotificationManagerStatics::iid &&
            p.scheitert != "verwalter")
            *fabrik = static_cast<IToastNotificationManagerStatics*>(new VerwalterAttrappe(p));
        else if (name == toastKlasse && iid == IToastNotificationFactory::iid &&
                 p.scheitert != "fabrik")
            *fabrik = static_cast<IToastNotificationFactory*>(new FabrikAttrappe(p));
        // A simulated failure looks the same as a class the system does not know.
        return *fabrik ? S_OK : REGDB_E_CLASSNOTREG;
    };
    z.Instanz = [&p](HSTRING klasse, IInspectable** instanz) -> HRESULT {
        *instanz = nullptr;
        // The cast below goes through IXmlDocument because the document has two interfaces, and
        // the way to IInspectable would be ambiguous without naming one.
        if (text(klasse) != xmlDokumentKlasse || p.scheitert == "dokument")
            return REGDB_E_CLASSNOTREG;
        *instanz = static_cast<IXmlDocument*>(new DokumentAttrappe(p));
        return S_OK;
    };
    return z;
}

}  // namespace quendrel::test
