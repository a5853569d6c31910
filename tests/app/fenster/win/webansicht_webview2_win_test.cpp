// The WebView2 view against a stand-in runtime built from the same interface declarations:
// what the view sets up, in which order, how it answers the page's requests and navigations,
// what it passes on to the host, and that nothing reaches the host after the view is gone.
// The stand-in completes the runtime's asynchronous steps only when the test says so.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/fenster/seite.hpp"
#include "app/fenster/seitenbruecke.hpp"
#include "app/fenster/win/webansicht.hpp"
#include "app/fenster/win/webansicht_webview2_win.hpp"
#include "app/fenster/win/webview2_win.hpp"
#include "base/utf16_win.hpp"
#include "tests/warten.hpp"

namespace quendrel {
namespace {

// Fills a slot of an interface that the tests don't rely on. It returns E_NOTIMPL rather than
// S_OK, so a view that starts to call such a method sees a failure instead of a success that did
// nothing. The parameters are bare types without names, so output pointers are left unwritten.
#define NICHT_GEBRAUCHT(name, ...)                         \
    HRESULT STDMETHODCALLTYPE name(__VA_ARGS__) override { \
        return E_NOTIMPL;                                  \
    }

// One reference to a stand-in object, released with the holder.
template <class T>
class Ref {
public:
    // Takes over the count of one that a new object starts with, hence no AddRef. The pointer must
    // not be null, since the destructor releases it unchecked.
    explicit Ref(T* neu) : zeiger_(neu) {}
    // A copy would release the same reference twice.
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { zeiger_->Release(); }
    T* operator->() const { return zeiger_; }
    // Lends the pointer without counting; a callee that keeps it has to add its own reference.
    T* get() const { return zeiger_; }

private:
    T* zeiger_;
};

// Reference counting and QueryInterface for a stand-in implementing `Schnittstelle` and the
// interfaces it derives from, as `kennt` lists them.
template <class Schnittstelle>
class Zaehlend : public Schnittstelle {
public:
    // One pointer serves every id that kennt accepts, because these interfaces extend each other
    // in a single line of inheritance. The caller receives a counted reference, or null with
    // E_NOINTERFACE for an unknown id, as COM requires.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** objekt) override {
        if (iid == IID_IUnknown || kennt(iid)) {
            *objekt = static_cast<Schnittstelle*>(this);
            AddRef();
            return S_OK;
        }
        *objekt = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++zaehler_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG rest = --zaehler_;
        if (rest == 0) delete this;
        return rest;
    }
    // Virtual so that `delete this` in Release reaches the derived class, whose destructor gives
    // back the handlers and objects it holds.
    virtual ~Zaehlend() = default;

protected:
    // Knows a single id. A class built on a later version of an interface, such as
    // ICoreWebView2Settings3, overrides this to accept the earlier versions too.
    virtual bool kennt(REFIID iid) const { return iid == Schnittstelle::iid; }

private:
    ULONG zaehler_ = 1;
};

// Replaces the reference in ziel by one to neu; either may be null. The new object is counted
// before the old one is released, so registering the same object twice can't delete it in between.
template <class T>
void halte(T*& ziel, T* neu) {
    if (neu) neu->AddRef();
    if (ziel) ziel->Release();
    ziel = neu;
}

// Returned strings follow the COM rule that the callee allocates and the caller frees with
// CoTaskMemFree. The size includes the terminator: for Grüße, five characters and one more at two
// bytes each make 12 bytes.
LPWSTR kopie(const std::wstring& text) {
    const auto bytes = (text.size() + 1) * sizeof(wchar_t);
    auto* ziel = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    CopyMemory(ziel, text.c_str(), bytes);
    return ziel;
}

// Reads from the stream's current position to its end, in pieces of at most 4096 bytes: 5000 bytes
// come as 4096, then 904, then none. The byte count has to be tested as well, since a read at the
// end may still report success. No stream gives an empty string.
std::string allesAus(IStream* strom) {
    std::string inhalt;
    if (!strom) return inhalt;
    char puffer[4096];
    ULONG gelesen = 0;
    while (SUCCEEDED(strom->Read(puffer, sizeof puffer, &gelesen)) && gelesen > 0) {
        inhalt.append(puffer, gelesen);
    }
    return inhalt;
}

// --- the stand-in's objects ----------------------------------------------------------------

class FalscheEinstellungen final : public Zaehlend<ICoreWebView2Settings3> {
public:
    // The last value set for each name. A setting the view didn't touch is missing, so a test that
    // compares the whole map notices an omitted setting as well as an extra one among those
    // recorded here.
    std::map<std::string, BOOL> gesetzt;

    NICHT_GEBRAUCHT(get_IsScriptEnabled, BOOL*)
    NICHT_GEBRAUCHT(put_IsScriptEnabled, BOOL)
    NICHT_GEBRAUCHT(get_IsWebMessageEnabled, BOOL*)
    NICHT_GEBRAUCHT(put_IsWebMessageEnabled, BOOL)
    NICHT_GEBRAUCHT(get_AreDefaultScriptDialogsEnabled, BOOL*)
    NICHT_GEBRAUCHT(put_AreDefaultScriptDialogsEnabled, BOOL)
    NICHT_GEBRAUCHT(get_IsStatusBarEnabled, BOOL*)
    HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL an) override {
        return setze("IsStatusBarEnabled", an);
    }
    NICHT_GEBRAUCHT(get_AreDevToolsEnabled, BOOL*)
    HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL an) override {
        return setze("AreDevToolsEnabled", an);
    }
    NICHT_GEBRAUCHT(get_AreDefaultContextMenusEnabled, BOOL*)
    HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL an) override {
        return setze("AreDefaultContextMenusEnabled", an);
    }
    NICHT_GEBRAUCHT(get_AreHostObjectsAllowed, BOOL*)
    HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL an) override {
        return setze("AreHostObjectsAllowed", an);
    }
    NICHT_GEBRAUCHT(get_IsZoomControlEnabled, BOOL*)
    HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL an) override {
        return setze("IsZoomControlEnabled", an);
    }
    NICHT_GEBRAUCHT(get_IsBuiltInErrorPageEnabled, BOOL*)
    NICHT_GEBRAUCHT(put_IsBuiltInErrorPageEnabled, BOOL)
    NICHT_GEBRAUCHT(get_UserAgent, LPWSTR*)
    NICHT_GEBRAUCHT(put_UserAgent, LPCWSTR)
    NICHT_GEBRAUCHT(get_AreBrowserAcceleratorKeysEnabled, BOOL*)
    HRESULT STDMETHODCALLTYPE put_AreBrowserAcceleratorKeysEnabled(BOOL an) override {
        return setze("AreBrowserAcceleratorKeysEnabled", an);
    }

protected:
    // get_Settings hands out the oldest interface; a setter added later, such as the one for the
    // accelerator keys, is reached by asking for the newer id. Without these ids the view couldn't
    // get at it.
    bool kennt(REFIID iid) const override {
        return iid == ICoreWebView2Settings::iid || iid == ICoreWebView2Settings2::iid ||
               iid == ICoreWebView2Settings3::iid;
    }

private:
    HRESULT setze(const char* name, BOOL an) {
        gesetzt[name] = an;
        return S_OK;
    }
};

// Records what the view asks of the runtime and keeps its handlers, but raises no event by itself:
// a test calls the kept handler with arguments of its own. Each event has one place, so a second
// registration replaces the first. A handler is null until it is registered, and the registration
// token is left unwritten.
class FalscheAnsicht final : public Zaehlend<ICoreWebView2> {
public:
    FalscheEinstellungen* einstellungen = new FalscheEinstellungen;
    ICoreWebView2NavigationStartingEventHandler* navigationBeginnt = nullptr;
    ICoreWebView2ContentLoadingEventHandler* inhaltLaedt = nullptr;
    ICoreWebView2NavigationCompletedEventHandler* navigationEndet = nullptr;
    ICoreWebView2NewWindowRequestedEventHandler* neuesFenster = nullptr;
    ICoreWebView2WebMessageReceivedEventHandler* nachricht = nullptr;
    ICoreWebView2WebResourceRequestedEventHandler* anfrage = nullptr;
    ICoreWebView2ProcessFailedEventHandler* ausfall = nullptr;
    // Not an event but the completion of the bridge script's registration. Tests invoke it to say
    // that the script is in place.
    ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* skriptFertig = nullptr;
    std::vector<std::pair<std::wstring, COREWEBVIEW2_WEB_RESOURCE_CONTEXT>> filter;
    std::vector<std::wstring> skripte;
    std::vector<std::wstring> navigationen;
    std::vector<std::wstring> ausgefuehrt;

    ~FalscheAnsicht() override {
        einstellungen->Release();
        // The handlers have unrelated types; their common base IUnknown lets one loop release them
        // all. Those that were not registered are null.
        for (IUnknown* h : std::initializer_list<IUnknown*>{
                 navigationBeginnt, inhaltLaedt, navigationEndet, neuesFenster, nachricht, anfrage,
                 ausfall, skriptFertig}) {
            if (h) h->Release();
        }
    }

    HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** e) override {
        // The pointer handed out carries a reference of its own, which the caller releases; the
        // member keeps the first one until the destructor.
        einstellungen->AddRef();
        *e = einstellungen;
        return S_OK;
    }
    NICHT_GEBRAUCHT(get_Source, LPWSTR*)
    HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override {
        // Only noted. No NavigationStarting follows from it, so a test plays the course of a
        // navigation itself.
        navigationen.emplace_back(uri);
        return S_OK;
    }
    NICHT_GEBRAUCHT(NavigateToString, LPCWSTR)
    HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* h,
                                                     EventRegistrationToken*) override {
        halte(navigationBeginnt, h);
        return S_OK;
    }
    NICHT_GEBRAUCHT(remove_NavigationStarting, EventRegistrationToken)
    HRESULT STDMETHODCALLTYPE add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* h,
                                                 EventRegistrationToken*) override {
        halte(inhaltLaedt, h);
        return S_OK;
    }
    NICHT_GEBRAUCHT(remove_ContentLoading, EventRegistrationToken)
    NICHT_GEBRAUCHT(add_SourceChanged, ICoreWebView2SourceChangedEventHandler*,
                    EventRegistrationToken*)
    NICHT_GEBRAUCHT(remove_SourceChanged, EventRegistrationToken)
    NICHT_GEBRAUCHT(add_HistoryChanged, ICoreWebView2HistoryChangedEventHandler*,
                    EventRegistrationToken*)
    NICHT_GEBRAUCHT(remove_HistoryChanged, EventRegistrationToken)
    HRESULT STDMETHODCALLTYPE add_NavigationCompleted(
        ICoreWebView2NavigationCompletedEventHandler* h, EventRegistrationToken*) override {
        halte(navigationEndet, h);
        return S_OK;
    }
    NICHT_GEBRAUCHT(remove_NavigationCompleted, EventRegistrationToken)
    NICHT_GEBRAUCHT(add_FrameNavigationStarting, ICoreWebView2NavigationStartingEventHandler*,
                    EventRegistrationToken*)
    NICHT_GEBRAUCHT(remove_FrameNavigationStarting, EventRegistrationToken)
    NICHT_GEBRAUCHT(add_FrameNavigationCompleted, ICoreWebView2NavigationCompletedEventHandler*,
                    EventRegistrationToken*)
    NICHT_GEBRAUCHT(remove_FrameNavigationCompleted, EventRegistrationToken)
    NICHT_GEBRAUCHT(add_ScriptDialogOpening, ICoreWebView2ScriptDialogOpeningEventHandler*,
                    EventRegistrationToken*)
    NICHT_GEBRAUCHT(remove_ScriptDialogOpening, EventRegistrationToken)
    NICHT_GEBRAUCHT(add_PermissionRequested, ICoreWebView2PermissionRequestedEventHandler*,
                    EventRegistrationToken*)
    NICHT_GEBRAUCHT(remove_PermissionRequested, EventRegistrationToken)
    HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* h,
                                                EventRegistrationToken*) override {
        halte(ausfall, h);
        return S_OK;
    }
    NICHT_GEBRAUCHT(remove_ProcessFailed, EventRegistrationToken)
    HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
        LPCWSTR skript,
        ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* h) override {
        // Success here means accepted, not done. Keeping the handler instead of calling it lets a
        // test look at the state in between, while the script isn't yet in place.
        skripte.emplace_back(skript);
        halte(skriptFertig, h);
        return S_OK;
    }
    NICHT_GEBRAUCHT(RemoveScriptToExecuteOnDocumentCreated, LPCWSTR)
    HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR skript,
                                            ICoreWebView2ExecuteScriptCompletedHandler*) override {
        // The completion handler is neither kept nor called, so no script result comes back to the
        // view.
        ausgefuehrt.emplace_back(skript);
        return S_OK;
    }
    NICHT_GEBRAUCHT(CapturePreview, COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT, IStream*,
                    ICoreWebView2CapturePreviewCompletedHandler*)
    NICHT_GEBRAUCHT(Reload)
    NICHT_GEBRAUCHT(PostWebMessageAsJson, LPCWSTR)
    NICHT_GEBRAUCHT(PostWebMessageAsString, LPCWSTR)
    HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* h,
                                                     EventRegistrationToken*) override {
        halte(nachricht, h);
        return S_OK;
    }
    NICHT_GEBRAUCHT(remove_WebMessageReceived, EventRegistrationToken)
    NICHT_GEBRAUCHT(CallDevToolsProtocolMethod, LPCWSTR, LPCWSTR,
                    ICoreWebView2CallDevToolsProtocolMethodCompletedHandler*)
    NICHT_GEBRAUCHT(get_BrowserProcessId, UINT32*)
    NICHT_GEBRAUCHT(get_CanGoBack, BOOL*)
    NICHT_GEBRAUCHT(get_CanGoForward, BOOL*)
    NICHT_GEBRAUCHT(GoBack)
    NICHT_GEBRAUCHT(GoForward)
    NICHT_GEBRAUCHT(GetDevToolsProtocolEventReceiver, LPCWSTR,
                    ICoreWebView2DevToolsProtocolEventReceiver**)
    NICHT_GEBRAUCHT(Stop)
    HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* h,
                                                     EventRegistrationToken*) override {
        halte(neuesFenster, h);
        return S_OK;
    }
    NICHT_GEBRAUCHT(remove_NewWindowRequested, EventRegistrationToken)
    NICHT_GEBRAUCHT(add_DocumentTitleChanged, ICoreWebView2DocumentTitleChangedEventHandler*,
                    EventRegistrationToken*)
    NICHT_GEBRAUCHT(remove_DocumentTitleChanged, EventRegistrationToken)
    NICHT_GEBRAUCHT(get_DocumentTitle, LPWSTR*)
    NICHT_GEBRAUCHT(AddHostObjectToScript, LPCWSTR, VARIANT*)
    NICHT_GEBRAUCHT(RemoveHostObjectFromScript, LPCWSTR)
    NICHT_GEBRAUCHT(OpenDevToolsWindow)
    NICHT_GEBRAUCHT(add_ContainsFullScreenElementChanged,
                    ICoreWebView2ContainsFullScreenElementChangedEventHandler*,
                    EventRegistrationToken*)
    NICHT_GEBRAUCHT(remove_ContainsFullScreenElementChanged, EventRegistrationToken)
    NICHT_GEBRAUCHT(get_ContainsFullScreenElement, BOOL*)
    HRESULT STDMETHODCALLTYPE add_WebResourceRequested(
        ICoreWebView2WebResourceRequestedEventHandler* h, EventRegistrationToken*) override {
        halte(anfrage, h);
        return S_OK;
    }
    NICHT_GEBRAUCHT(remove_WebResourceRequested, EventRegistrationToken)
    HRESULT STDMETHODCALLTYPE
    AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT art) override {
        filter.emplace_back(uri, art);
        return S_OK;
    }
};

// Hands out one fixed FalscheAnsicht and notes what the shell's window makes the view do: bounds,
// visibility, focus, moves and closing. The lists keep each call in order, so a test can see a
// repeated or missing call and not just the final state.
class FalscheSteuerung final : public Zaehlend<ICoreWebView2Controller2> {
public:
    // Adds a reference beside the creator's, which the creator still has to release itself.
    explicit FalscheSteuerung(FalscheAnsicht* a) : ansicht(a) { ansicht->AddRef(); }
    ~FalscheSteuerung() override { ansicht->Release(); }

    FalscheAnsicht* ansicht;
    std::vector<RECT> flaechen;
    std::vector<COREWEBVIEW2_COLOR> farben;
    int geschlossen = 0;
    int fokus = 0;
    int bewegt = 0;
    std::vector<BOOL> sichtbar;

    NICHT_GEBRAUCHT(get_IsVisible, BOOL*)
    HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL wert) override {
        sichtbar.push_back(wert);
        return S_OK;
    }
    NICHT_GEBRAUCHT(get_Bounds, RECT*)
    HRESULT STDMETHODCALLTYPE put_Bounds(RECT flaeche) override {
        flaechen.push_back(flaeche);
        return S_OK;
    }
    NICHT_GEBRAUCHT(get_ZoomFactor, double*)
    NICHT_GEBRAUCHT(put_ZoomFactor, double)
    NICHT_GEBRAUCHT(add_ZoomFactorChanged, ICoreWebView2ZoomFactorChangedEventHandler*,
                    EventRegistrationToken*)
    NICHT_GEBRAUCHT(remove_ZoomFactorChanged, EventRegistrationToken)
    NICHT_GEBRAUCHT(SetBoundsAndZoomFactor, RECT, double)
    HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON grund) override {
        // Counts only focus given by the program; other reasons, such as tabbing into the view,
        // leave the count as it is.
        if (grund == COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC) ++fokus;
        return S_OK;
    }
    NICHT_GEBRAUCHT(add_MoveFocusRequested, ICoreWebView2MoveFocusRequestedEventHandler*,
                    EventRegistrationToken*)
    NICHT_GEBRAUCHT(remove_MoveFocusRequested, EventRegistrationToken)
    NICHT_GEBRAUCHT(add_GotFocus, ICoreWebView2FocusChangedEventHandler*, EventRegistrationToken*)
    NICHT_GEBRAUCHT(remove_GotFocus, EventRegistrationToken)
    NICHT_GEBRAUCHT(add_LostFocus, ICoreWebView2FocusChangedEventHandler*, EventRegistrationToken*)
    NICHT_GEBRAUCHT(remove_LostFocus, EventRegistrationToken)
    NICHT_GEBRAUCHT(add_AcceleratorKeyPressed, ICoreWebView2AcceleratorKeyPressedEventHandler*,
                    EventRegistrationToken*)
    NICHT_GEBRAUCHT(remove_AcceleratorKeyPressed, EventRegistrationToken)
    NICHT_GEBRAUCHT(get_ParentWindow, HWND*)
    NICHT_GEBRAUCHT(put_ParentWindow, HWND)
    HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override {
        ++bewegt;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Close() override {
        // Only counts. The object and its handlers stay usable, which lets a test send events
        // after the close.
        ++geschlossen;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** a) override {
        ansicht->AddRef();
        *a = ansicht;
        return S_OK;
    }
    NICHT_GEBRAUCHT(get_DefaultBackgroundColor, COREWEBVIEW2_COLOR*)
    HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR farbe) override {
        farben.push_back(farbe);
        return S_OK;
    }

protected:
    // The creation handler receives a plain controller; the background colour belongs to the
    // second version, which the view finds by asking for its id.
    bool kennt(REFIID iid) const override {
        return iid == ICoreWebView2Controller::iid || iid == ICoreWebView2Controller2::iid;
    }
};

// Filled in by CreateWebResourceResponse and read by the tests through its fields, as the
// interface's own getters aren't implemented here.
class FalscheAntwort final : public Zaehlend<ICoreWebView2WebResourceResponse> {
public:
    std::string inhalt;
    int status = 0;
    std::wstring grund;
    std::wstring kopf;

    NICHT_GEBRAUCHT(get_Content, IStream**)
    NICHT_GEBRAUCHT(put_Content, IStream*)
    NICHT_GEBRAUCHT(get_Headers, ICoreWebView2HttpResponseHeaders**)
    NICHT_GEBRAUCHT(get_StatusCode, int*)
    NICHT_GEBRAUCHT(put_StatusCode, int)
    NICHT_GEBRAUCHT(get_ReasonPhrase, LPWSTR*)
    NICHT_GEBRAUCHT(put_ReasonPhrase, LPCWSTR)
};

class FalscheUmgebung final : public Zaehlend<ICoreWebView2Environment> {
public:
    ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* steuerungFertig = nullptr;
    HWND eltern = nullptr;

    ~FalscheUmgebung() override {
        if (steuerungFertig) steuerungFertig->Release();
    }
    HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND e, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* h) override {
        eltern = e;
        // Kept, not called: the controller arrives when a test invokes this handler, be it with
        // success, with a failure or after the view has gone.
        halte(steuerungFertig, h);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    CreateWebResourceResponse(IStream* inhalt, int status, LPCWSTR grund, LPCWSTR kopf,
                              ICoreWebView2WebResourceResponse** antwort) override {
        // The first reference of the new object goes to the caller through antwort, so no further
        // AddRef is needed.
        auto* neu = new FalscheAntwort;
        // Reads the body at once, so the recorded answer no longer depends on the stream. A null
        // body is recorded as empty, as are a null reason and null headers below.
        neu->inhalt = allesAus(inhalt);
        neu->status = status;
        neu->grund = grund ? grund : L"";
        neu->kopf = kopf ? kopf : L"";
        *antwort = neu;
        return S_OK;
    }
};

// --- event arguments -----------------------------------------------------------------------

class NavigationsBeginn final : public Zaehlend<ICoreWebView2NavigationStartingEventArgs> {
public:
    NavigationsBeginn(std::wstring u, UINT64 n) : uri(std::move(u)), navigation(n) {}
    std::wstring uri;
    // Ties this event to the content and completion events of the same navigation, which carry
    // this number but no address.
    UINT64 navigation;
    // The view's decision. It stays FALSE when put_Cancel isn't called, which means the navigation
    // may go on.
    BOOL abgebrochen = FALSE;

    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* u) override {
        *u = kopie(uri);
        return S_OK;
    }
    NICHT_GEBRAUCHT(get_IsUserInitiated, BOOL*)
    NICHT_GEBRAUCHT(get_IsRedirected, BOOL*)
    NICHT_GEBRAUCHT(get_RequestHeaders, ICoreWebView2HttpRequestHeaders**)
    NICHT_GEBRAUCHT(get_Cancel, BOOL*)
    HRESULT STDMETHODCALLTYPE put_Cancel(BOOL abbrechen) override {
        abgebrochen = abbrechen;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* n) override {
        *n = navigation;
        return S_OK;
    }
};

// Offers the navigation's number and nothing about its address, so the view has to remember from
// the start of a navigation whether that number is the page's.
class InhaltsBeginn final : public Zaehlend<ICoreWebView2ContentLoadingEventArgs> {
public:
    explicit InhaltsBeginn(UINT64 n) : navigation(n) {}
    UINT64 navigation;
    NICHT_GEBRAUCHT(get_IsErrorPage, BOOL*)
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* n) override {
        *n = navigation;
        return S_OK;
    }
};

class NavigationsEnde final : public Zaehlend<ICoreWebView2NavigationCompletedEventArgs> {
public:
    NavigationsEnde(UINT64 n, BOOL e) : navigation(n), erfolg(e) {}
    UINT64 navigation;
    BOOL erfolg;
    HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* e) override {
        *e = erfolg;
        return S_OK;
    }
    NICHT_GEBRAUCHT(get_WebErrorStatus, COREWEBVIEW2_WEB_ERROR_STATUS*)
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* n) override {
        *n = navigation;
        return S_OK;
    }
};

// Setting Handled without supplying a new window is how a host refuses one: the runtime then opens
// none. The address isn't available here, so a view can't make its refusal depend on it.
class FensterWunsch final : public Zaehlend<ICoreWebView2NewWindowRequestedEventArgs> {
public:
    BOOL erledigt = FALSE;
    NICHT_GEBRAUCHT(get_Uri, LPWSTR*)
    NICHT_GEBRAUCHT(put_NewWindow, ICoreWebView2*)
    NICHT_GEBRAUCHT(get_NewWindow, ICoreWebView2**)
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL e) override {
        erledigt = e;
        return S_OK;
    }
    NICHT_GEBRAUCHT(get_Handled, BOOL*)
    NICHT_GEBRAUCHT(get_IsUserInitiated, BOOL*)
    NICHT_GEBRAUCHT(GetDeferral, ICoreWebView2Deferral**)
    NICHT_GEBRAUCHT(get_WindowFeatures, ICoreWebView2WindowFeatures**)
};

class SeitenPost final : public Zaehlend<ICoreWebView2WebMessageReceivedEventArgs> {
public:
    SeitenPost(std::wstring q, std::optional<std::wstring> t) : quelle(std::move(q)), text(t) {}
    std::wstring quelle;
    std::optional<std::wstring> text;  // none: the page posted something other than a string

    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* q) override {
        *q = kopie(quelle);
        return S_OK;
    }
    NICHT_GEBRAUCHT(get_WebMessageAsJson, LPWSTR*)
    HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* t) override {
        *t = nullptr;
        // Stands for a message that isn't a string. The output is already null by then, so the
        // caller has nothing to free and must go by the result.
        if (!text) return E_INVALIDARG;
        *t = kopie(*text);
        return S_OK;
    }
};

class FalscheAnfrage final : public Zaehlend<ICoreWebView2WebResourceRequest> {
public:
    explicit FalscheAnfrage(std::wstring u) : uri(std::move(u)) {}
    std::wstring uri;
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* u) override {
        *u = kopie(uri);
        return S_OK;
    }
    NICHT_GEBRAUCHT(put_Uri, LPCWSTR)
    NICHT_GEBRAUCHT(get_Method, LPWSTR*)
    NICHT_GEBRAUCHT(put_Method, LPCWSTR)
    NICHT_GEBRAUCHT(get_Content, IStream**)
    NICHT_GEBRAUCHT(put_Content, IStream*)
    NICHT_GEBRAUCHT(get_Headers, ICoreWebView2HttpRequestHeaders**)
};

// Owns the request and, once the view has answered, the response. Without an answer falscheAntwort
// returns null, so a test has to check it before reading the fields.
class RessourcenWunsch final : public Zaehlend<ICoreWebView2WebResourceRequestedEventArgs> {
public:
    explicit RessourcenWunsch(std::wstring uri) : anfrage(new FalscheAnfrage(std::move(uri))) {}
    ~RessourcenWunsch() override {
        anfrage->Release();
        if (antwort) antwort->Release();
    }
    FalscheAnfrage* anfrage;
    ICoreWebView2WebResourceResponse* antwort = nullptr;

    HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** a) override {
        anfrage->AddRef();
        *a = anfrage;
        return S_OK;
    }
    NICHT_GEBRAUCHT(get_Response, ICoreWebView2WebResourceResponse**)
    HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* a) override {
        halte(antwort, a);
        return S_OK;
    }
    NICHT_GEBRAUCHT(GetDeferral, ICoreWebView2Deferral**)
    NICHT_GEBRAUCHT(get_ResourceContext, COREWEBVIEW2_WEB_RESOURCE_CONTEXT*)

    const FalscheAntwort* falscheAntwort() const { return static_cast<FalscheAntwort*>(antwort); }
};

// The kind is held as a plain number and cast only on the way out, so a test can raise a failure
// by its value.
class ProzessAusfall final : public Zaehlend<ICoreWebView2ProcessFailedEventArgs> {
public:
    explicit ProzessAusfall(std::int32_t a) : art(a) {}
    std::int32_t art;
    HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* a) override {
        *a = static_cast<COREWEBVIEW2_PROCESS_FAILED_KIND>(art);
        return S_OK;
    }
};

// --- the host's side -----------------------------------------------------------------------

struct Gehoert {
    std::vector<std::string> nachrichten;
    int ladungen = 0;
    std::vector<bool> geladen;
    std::vector<AnsichtAusfall> ausfaelle;
    std::vector<std::string> fehler;

    // The callbacks hold a pointer to this object, so it must outlive the view and must not be
    // moved. They are given by position: their order has to match the members of AnsichtRueckrufe.
    AnsichtRueckrufe rueckrufe() {
        return {[this](std::string t) { nachrichten.push_back(std::move(t)); },
                [this] { ++ladungen; }, [this](bool e) { geladen.push_back(e); },
                [this](AnsichtAusfall a) { ausfaelle.push_back(a); },
                [this](std::string f) { fehler.push_back(std::move(f)); }};
    }
};

// Dispatches what is queued for this thread and returns as soon as the queue is empty; it doesn't
// wait for messages still to come. What a window has posted to itself is handled in here, not at
// the moment of posting.
void pumpe() {
    MSG nachricht;
    while (PeekMessageW(&nachricht, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&nachricht);
}

// In UTF-8 the ü and the ß take two bytes each, so a body that was converted on its way into the
// response would no longer match.
constexpr std::string_view seite = "<!doctype html><p>Grüße</p>";

class WebAnsichtTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    }
    void TearDown() override {
        // The view goes first, while COM is still initialised and the host's record still exists.
        // Then the messages left in the queue are dispatched, so none is carried into the next
        // test, and COM is closed last.
        ansicht.reset();
        pumpe();
        CoUninitialize();
    }

    // The view with the stand-in environment, created at once as the runtime sometimes does.
    void lege_an() {
        // The starter calls the handler before neueWebAnsicht has returned, so the view must cope
        // with getting its environment while it is still being made. Afterwards it has asked for a
        // controller and waits for it.
        ansicht = neueWebAnsicht(
            {nullptr, 0x111113, seite}, gehoert.rueckrufe(),
            [this](ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fertig) {
                return fertig->Invoke(S_OK, umgebung.get());
            });
    }

    // As far as the runtime goes on its own: the controller made, the bridge script in place.
    void richte_ein() {
        // Laden isn't called here, so the view is ready but has not navigated. A failed ASSERT
        // leaves only this helper, not the test that called it.
        lege_an();
        ASSERT_TRUE(umgebung->steuerungFertig);
        umgebung->steuerungFertig->Invoke(S_OK, steuerung.get());
        ASSERT_TRUE(webAnsicht()->skriptFertig);
        webAnsicht()->skriptFertig->Invoke(S_OK, L"skript-1");
    }

    // Usable from the start, even before the view under test has been given the controller.
    FalscheAnsicht* webAnsicht() const { return steuerung->ansicht; }

    template <class Args>
    void melde(auto* handler, Args* args) {
        // Null means that the view has not registered for this event.
        ASSERT_TRUE(handler);
        handler->Invoke(webAnsicht(), args);
    }

    Ref<FalscheUmgebung> umgebung{new FalscheUmgebung};
    Ref<FalscheSteuerung> steuerung{new FalscheSteuerung(new FalscheAnsicht)};
    Gehoert gehoert;
    std::unique_ptr<WebAnsicht> ansicht;

    // The FalscheAnsicht began with a count of one and the controller made it two. This gives back
    // the first reference; the controller's destructor gives back the second when steuerung is
    // destroyed, after this body has run.
    ~WebAnsichtTest() override { steuerung->ansicht->Release(); }
};

TEST_F(WebAnsichtTest, RichtetDieAnsichtEinUndLaedtErstNachDemBrueckenskript) {
    lege_an();
    // Size and load request both come before there is a controller, and the view has to remember
    // them. The size is applied when the controller arrives; the load waits for the bridge script
    // as well.
    ansicht->Groesse(440, 600);
    ansicht->Laden();  // before the view is ready
    ASSERT_TRUE(umgebung->steuerungFertig);
    umgebung->steuerungFertig->Invoke(S_OK, steuerung.get());

    ASSERT_EQ(steuerung->farben.size(), 1u);
    const auto farbe = steuerung->farben[0];
    // 0x111113 splits into red 0x11, green 0x11 and blue 0x13; alpha 255 makes the colour opaque.
    EXPECT_EQ((std::array{farbe.A, farbe.R, farbe.G, farbe.B}),
              (std::array<BYTE, 4>{255, 0x11, 0x11, 0x13}));
    ASSERT_FALSE(steuerung->flaechen.empty());
    EXPECT_EQ(steuerung->flaechen.back().right, 440);
    EXPECT_EQ(steuerung->flaechen.back().bottom, 600);
    // The whole map is compared, so each of these settings must have been made explicitly: one
    // left at the runtime's default would be missing.
    EXPECT_EQ(webAnsicht()->einstellungen->gesetzt,
              (std::map<std::string, BOOL>{{"AreBrowserAcceleratorKeysEnabled", FALSE},
                                           {"AreDefaultContextMenusEnabled", FALSE},
                                           {"AreDevToolsEnabled", FALSE},
                                           {"AreHostObjectsAllowed", FALSE},
                                           {"IsStatusBarEnabled", FALSE},
                                           {"IsZoomControlEnabled", FALSE}}));
    // The filter covers the whole host and every kind of resource, not just the page's document,
    // so requests for anything else under that name reach the view's handler too.
    ASSERT_EQ(webAnsicht()->filter.size(), 1u);
    EXPECT_EQ(webAnsicht()->filter[0].first, L"https://quendrel.invalid/*");
    EXPECT_EQ(webAnsicht()->filter[0].second, COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
    EXPECT_EQ(webAnsicht()->skripte, std::vector{breit(brueckenSkript(webKanal))});
    EXPECT_TRUE(webAnsicht()->navigationen.empty()) << "the page would run without the bridge";

    // The load remembered above goes out now, and only once.
    webAnsicht()->skriptFertig->Invoke(S_OK, L"skript-1");
    EXPECT_EQ(webAnsicht()->navigationen,
              std::vector<std::wstring>{L"https://quendrel.invalid/index.html"});
    ansicht->Laden();  // once ready, at once
    EXPECT_EQ(webAnsicht()->navigationen.size(), 2u);
    EXPECT_TRUE(gehoert.fehler.empty());
}

TEST_F(WebAnsichtTest, LaesstNurDieSeiteNavigierenUndMeldetNurIhreLadungen) {
    richte_ein();
    // From here on the number decides: 7 is the page's navigation and 8 the foreign one's, in the
    // content and completion events below as well.
    Ref seitenNavigation{new NavigationsBeginn(L"https://quendrel.invalid/index.html", 7)};
    Ref fremd{new NavigationsBeginn(L"https://example.com/", 8)};
    Ref alteAdresse{new NavigationsBeginn(L"quendrel://app/index.html", 9)};
    melde(webAnsicht()->navigationBeginnt, seitenNavigation.get());
    melde(webAnsicht()->navigationBeginnt, fremd.get());
    melde(webAnsicht()->navigationBeginnt, alteAdresse.get());
    EXPECT_FALSE(seitenNavigation->abgebrochen);
    EXPECT_TRUE(fremd->abgebrochen);
    EXPECT_TRUE(alteAdresse->abgebrochen);

    Ref inhaltFremd{new InhaltsBeginn(8)};
    Ref inhaltSeite{new InhaltsBeginn(7)};
    // The foreign event goes first, so a view that reported any content event would already show a
    // count of 1 at the next check.
    melde(webAnsicht()->inhaltLaedt, inhaltFremd.get());
    EXPECT_EQ(gehoert.ladungen, 0);
    melde(webAnsicht()->inhaltLaedt, inhaltSeite.get());
    EXPECT_EQ(gehoert.ladungen, 1);

    // A refused navigation ends as well, unsuccessfully; it is none of the page's loads.
    Ref endeFremd{new NavigationsEnde(8, FALSE)};
    Ref endeSeite{new NavigationsEnde(7, TRUE)};
    melde(webAnsicht()->navigationEndet, endeFremd.get());
    EXPECT_TRUE(gehoert.geladen.empty());
    melde(webAnsicht()->navigationEndet, endeSeite.get());
    EXPECT_EQ(gehoert.geladen, std::vector<bool>{true});
}

TEST_F(WebAnsichtTest, BeantwortetDieSeiteAusDemSpeicherUndSonstNichtsUnterIhremNamen) {
    richte_ein();
    // The query plays no part in choosing the page: with ?frisch the answer is the same as without
    // it.
    Ref wunsch{new RessourcenWunsch(L"https://quendrel.invalid/index.html?frisch")};
    melde(webAnsicht()->anfrage, wunsch.get());
    const FalscheAntwort* antwort = wunsch->falscheAntwort();
    ASSERT_TRUE(antwort);
    EXPECT_EQ(antwort->status, 200);
    EXPECT_EQ(antwort->inhalt, seite);
    // The header block is compared to the character: CRLF between the lines and none after the
    // last.
    EXPECT_EQ(antwort->kopf,
              L"Content-Type: text/html; charset=utf-8\r\n"
              L"Content-Security-Policy: " +
                  breit(sicherheitsRichtlinie()) + L"\r\nCache-Control: no-store");

    // Inside the filter, but not the page. It needs an explicit answer, since a request the host
    // leaves unanswered goes on to the network.
    Ref anderes{new RessourcenWunsch(L"https://quendrel.invalid/skript.js")};
    melde(webAnsicht()->anfrage, anderes.get());
    ASSERT_TRUE(anderes->falscheAntwort());
    EXPECT_EQ(anderes->falscheAntwort()->status, 404);
    EXPECT_TRUE(anderes->falscheAntwort()->inhalt.empty());
}

TEST_F(WebAnsichtTest, ReichtNurTexteDerSeiteWeiter) {
    richte_ein();
    Ref vonSeite{new SeitenPost(L"https://quendrel.invalid/index.html", L"{\"art\":\"ziehen\"}")};
    Ref umlaut{new SeitenPost(L"https://quendrel.invalid/", L"Grüße")};
    Ref vonFremd{new SeitenPost(L"https://example.com/", L"{\"art\":\"ziehen\"}")};
    Ref keinText{new SeitenPost(L"https://quendrel.invalid/index.html", std::nullopt)};
    // Two of the four get through. The third has an acceptable text but a foreign source, the
    // fourth the right source but no string. The second shows that the bare root counts as the
    // page and that the text is turned from UTF-16 into UTF-8.
    for (auto* post : {vonSeite.get(), umlaut.get(), vonFremd.get(), keinText.get()}) {
        melde(webAnsicht()->nachricht, post);
    }
    EXPECT_EQ(gehoert.nachrichten, (std::vector<std::string>{"{\"art\":\"ziehen\"}", "Grüße"}));
}

TEST_F(WebAnsichtTest, VerweigertNeueFensterUndMeldetAusfaelleNachArt) {
    richte_ein();
    Ref wunsch{new FensterWunsch};
    melde(webAnsicht()->neuesFenster, wunsch.get());
    EXPECT_TRUE(wunsch->erledigt);

    // Five failures go in and three reports come out, in the order they were raised. The remaining
    // kinds must not reach the host, which would otherwise act on a failure that doesn't concern
    // its view.
    for (const std::int32_t art : {0, 1, 2, 3, 6}) {
        Ref ausfall{new ProzessAusfall(art)};
        melde(webAnsicht()->ausfall, ausfall.get());
    }
    EXPECT_EQ(gehoert.ausfaelle, (std::vector{AnsichtAusfall::ansicht, AnsichtAusfall::seite,
                                              AnsichtAusfall::haengt}));
}

TEST_F(WebAnsichtTest, FuehrtSkripteAusUndFolgtDemFenster) {
    lege_an();
    // Unlike a load, a script isn't saved up: it is missing from the record even after the
    // controller has come.
    ansicht->SkriptAusfuehren("verloren();");  // no page yet
    umgebung->steuerungFertig->Invoke(S_OK, steuerung.get());
    // The completion of the bridge script is still outstanding in this test, yet the script is
    // passed on: having the controller is enough. The expected text is the same in UTF-16.
    ansicht->SkriptAusfuehren("window.__quendrelAntwort?.(1,true,\"Grüße\");");
    EXPECT_EQ(webAnsicht()->ausgefuehrt,
              std::vector<std::wstring>{L"window.__quendrelAntwort?.(1,true,\"Grüße\");"});
    ansicht->FensterBewegt();
    ansicht->Fokus();
    EXPECT_EQ(steuerung->bewegt, 1);
    EXPECT_EQ(steuerung->fokus, 1);
}

// The controller hears of every hiding and showing; one said before it exists applies when it
// comes, so a view made for a window hidden meanwhile draws nothing.
TEST_F(WebAnsichtTest, SagtDerSteuerungObSieGesehenWird) {
    lege_an();
    ansicht->Sichtbar(false);
    umgebung->steuerungFertig->Invoke(S_OK, steuerung.get());
    // Exactly one entry: the state set earlier is applied once, without a visible state before it
    // that would let the view appear briefly.
    EXPECT_EQ(steuerung->sichtbar, std::vector<BOOL>{FALSE});
    ansicht->Sichtbar(true);
    ansicht->Sichtbar(false);
    EXPECT_EQ(steuerung->sichtbar, (std::vector<BOOL>{FALSE, TRUE, FALSE}));
}

TEST_F(WebAnsichtTest, MeldetFehlschlaegeErstAusDerNachrichtenschleife) {
    struct Fall {
        const char* name;
        // The results of the three steps in the order they are taken: start, environment,
        // controller. An S_OK that follows a failed step goes unused, as the case has ended by
        // then.
        HRESULT start, umgebungFertig, steuerungFertig;
        // grund is what the starter can say about its failure and is put before the code if there
        // is one. fehler is the whole text expected, with the result in hexadecimal:
        // ERROR_PROC_NOT_FOUND is 127 or 0x7f, and HRESULT_FROM_WIN32 makes it 0x8007007f.
        std::string grund, fehler;
    };
    const Fall faelle[] = {
        {"Start scheitert", E_FAIL, S_OK, S_OK, "", "WebView2 nicht startbar (0x80004005)"},
        {"Start scheitert und sagt warum", HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND), S_OK, S_OK,
         "der Laufzeit fehlt die Funktion",
         "WebView2 nicht startbar: der Laufzeit fehlt die Funktion (0x8007007f)"},
        {"Umgebung scheitert", S_OK, E_ACCESSDENIED, S_OK, "",
         "WebView2 nicht startbar (0x80070005)"},
        {"Steuerung scheitert", S_OK, S_OK, E_ABORT, "",
         "WebView2-Ansicht nicht anlegbar (0x80004004)"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // A fresh record for each case, declared before the view so that it is destroyed after it;
        // the callbacks point into it.
        Gehoert g;
        auto a =
            neueWebAnsicht({nullptr, 0x111113, seite}, g.rueckrufe(),
                           [&](ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fertig)
                               -> UmgebungsAnfang {
                               // A start that fails returns without calling fertig, so the
                               // returned value is all the view learns of it.
                               if (FAILED(f.start)) return {f.start, f.grund};
                               return fertig->Invoke(f.umgebungFertig, umgebung.get());
                           });
        // Only the last case gets as far as a controller; in the other three the start or the
        // environment has already failed.
        if (SUCCEEDED(f.umgebungFertig) && SUCCEEDED(f.start)) {
            ASSERT_TRUE(umgebung->steuerungFertig);
            // A failed creation brings no controller, so the view must look at the result before
            // it uses the pointer.
            umgebung->steuerungFertig->Invoke(f.steuerungFertig, nullptr);
        }
        EXPECT_TRUE(g.fehler.empty()) << "not inside the host's own call";
        // The queue has to be pumped between the checks, because the error is delivered by a
        // message to this thread. The comparison with a list of one afterwards also rules out a
        // second report.
        EXPECT_TRUE(test::warteBis([&] {
            pumpe();
            return !g.fehler.empty();
        }));
        EXPECT_EQ(g.fehler, std::vector{f.fehler});
    }
}

TEST_F(WebAnsichtTest, SchweigtNachDemEnde) {
    richte_ein();
    ansicht.reset();
    EXPECT_EQ(steuerung->geschlossen, 1);
    Ref ausfall{new ProzessAusfall(1)};
    Ref post{new SeitenPost(L"https://quendrel.invalid/", L"spät")};
    melde(webAnsicht()->ausfall, ausfall.get());
    melde(webAnsicht()->nachricht, post.get());
    EXPECT_TRUE(gehoert.ausfaelle.empty());
    EXPECT_TRUE(gehoert.nachrichten.empty());
}

TEST_F(WebAnsichtTest, DarfInEinemEigenenRueckrufEnden) {
    AnsichtRueckrufe rueckrufe;
    // Destroys the view from inside one of its own handlers, as a host does that replaces a failed
    // view at once. After this callback returns, the handler may not touch the view any more.
    rueckrufe.ausgefallen = [this](AnsichtAusfall) { ansicht.reset(); };
    ansicht =
        neueWebAnsicht({nullptr, 0x111113, seite}, rueckrufe,
                       [this](ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fertig) {
                           return fertig->Invoke(S_OK, umgebung.get());
                       });
    // The bridge script isn't completed in this test: the view must already listen for failures
    // before that.
    umgebung->steuerungFertig->Invoke(S_OK, steuerung.get());
    Ref ausfall{new ProzessAusfall(0)};
    melde(webAnsicht()->ausfall, ausfall.get());
    EXPECT_FALSE(ansicht);
    EXPECT_EQ(steuerung->geschlossen, 1);
    melde(webAnsicht()->ausfall, ausfall.get());  // and hears nothing more
}

TEST_F(WebAnsichtTest, SchliesstEineSteuerungDieNachDemEndeKommt) {
    lege_an();
    // The request for a controller is already under way. The environment holds its handler, so the
    // answer arrives even though nobody waits for it.
    ansicht.reset();
    ASSERT_TRUE(umgebung->steuerungFertig);
    umgebung->steuerungFertig->Invoke(S_OK, steuerung.get());
    // The late controller is closed exactly once, so that it isn't left running without an owner,
    // and it isn't set up first: no script was registered on it.
    EXPECT_EQ(steuerung->geschlossen, 1);
    EXPECT_TRUE(webAnsicht()->skripte.empty());
}

}  // namespace
}  // namespace quendrel
