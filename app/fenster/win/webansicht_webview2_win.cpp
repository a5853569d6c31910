// The web view of the Windows shell: Microsoft Edge WebView2, reached through our own
// declarations of its interfaces (webview2_win.hpp) and started without Microsoft's loader
// (webview2_lader_win.hpp). The page is answered from memory under webSeitenWurzel with the
// same Content-Security-Policy as on Linux; the bridge script is in place before the first
// navigation; every other navigation and every new window is refused.
#include <windows.h>

#include <shlwapi.h>

#include <map>
#include <utility>

#include "app/fenster/seite.hpp"
#include "app/fenster/seitenbruecke.hpp"
#include "app/fenster/win/webansicht.hpp"
#include "app/fenster/win/webansicht_webview2_win.hpp"
#include "app/fenster/win/webview2_lader_win.hpp"
#include "app/fenster/win/webview2_win.hpp"
#include "base/com_win.hpp"
#include "base/utf16_win.hpp"

namespace quendrel {

namespace {

// A completion or event handler that runs a function.
template <class Schnittstelle, class... Argumente>
class Rueckruf final : public ComObjekt<Rueckruf<Schnittstelle, Argumente...>, Schnittstelle> {
public:
    using Arbeit = std::function<HRESULT(Argumente...)>;
    explicit Rueckruf(Arbeit arbeit) : arbeit_(std::move(arbeit)) {}

    HRESULT STDMETHODCALLTYPE Invoke(Argumente... argumente) override {
        // The work may close the view, and the runtime drop us with it, while it runs.
        this->AddRef();
        HRESULT ergebnis = E_FAIL;
        // The runtime calls in here: nothing may unwind into it.
        try {
            ergebnis = arbeit_(argumente...);
        } catch (...) {
            // stays E_FAIL
        }
        // This may drop the last reference and destroy the object, so only the local `ergebnis` is
        // used afterwards.
        this->Release();
        return ergebnis;
    }

private:
    Arbeit arbeit_;
};

// Left undefined on purpose of the match below: a pointer type that is not an HRESULT-returning
// COM method fails to compile.
template <class Zeiger>
struct AufrufArt;
// Takes the handler's parameter list from the type of its Invoke. An Invoke(ICoreWebView2*, Args*)
// gives Rueckruf<S, ICoreWebView2*, Args*>, so callers name the interface alone.
template <class S, class... A>
struct AufrufArt<HRESULT (STDMETHODCALLTYPE S::*)(A...)> {
    using Art = Rueckruf<S, A...>;
};

template <class Schnittstelle, class Funktion>
Com<Schnittstelle> rueckruf(Funktion funktion) {
    using Art = typename AufrufArt<decltype(&Schnittstelle::Invoke)>::Art;
    return Com<Schnittstelle>(new Art(std::move(funktion)));
}

// The text of a string the runtime hands over, which we must free.
std::string nimmText(LPWSTR text) {
    // A getter that failed leaves its caller's pointer null. That gives an empty string here,
    // which istWebSeitenAdresse refuses, so callers need not check the getter's result;
    // CoTaskMemFree ignores null.
    std::string ergebnis = text ? schmal(text) : std::string();
    CoTaskMemFree(text);
    return ergebnis;
}

// Runs `arbeit` from the message loop of this thread, after the caller has returned, so a host
// never hears of a failure inside its own call.
std::map<UINT_PTR, std::function<void()>>& spaeterListe() {
    // One list per thread, because a timer without a window belongs to the thread that set it and
    // its id has a meaning only there.
    thread_local std::map<UINT_PTR, std::function<void()>> liste;
    return liste;
}

void CALLBACK spaeterFaellig(HWND, UINT, UINT_PTR id, DWORD) {
    // A Win32 timer repeats until it is killed; the work is due once.
    KillTimer(nullptr, id);
    auto& liste = spaeterListe();
    const auto eintrag = liste.find(id);
    if (eintrag == liste.end()) return;
    // Moved out and erased before it runs: the work may call spaeter again and change the list,
    // and it may destroy the view.
    const auto arbeit = std::move(eintrag->second);
    liste.erase(eintrag);
    arbeit();
}

void spaeter(std::function<void()> arbeit) {
    // Without a window SetTimer chooses the id itself. The timer fires only when this thread
    // dispatches messages, so storing the work after the call is early enough.
    if (const UINT_PTR id = SetTimer(nullptr, 0, 0, spaeterFaellig)) {
        spaeterListe()[id] = std::move(arbeit);
    }
}

COREWEBVIEW2_COLOR farbe(std::uint32_t rgb) {
    // The order is alpha, red, green, blue, and each cast keeps the low byte: 0x111113 becomes
    // {255, 0x11, 0x11, 0x13}, fully opaque.
    return {255, static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb)};
}

std::wstring antwortKopf() {
    // Header lines are separated by CRLF, with none after the last. no-store keeps the page out of
    // the browser's cache, so a reload asks for it again and beiAnfrage answers.
    return L"Content-Type: text/html; charset=utf-8\r\nContent-Security-Policy: " +
           breit(sicherheitsRichtlinie()) + L"\r\nCache-Control: no-store";
}

// Everything the view and its handlers share. The handlers hold it weakly: once the view is
// gone, whatever the runtime still delivers finds nothing to act on.
struct Zustand {
    // A copy, but its `seite` is only a view: the page's text must stay alive as long as requests
    // can be answered.
    AnsichtEinstellungen einstellungen;
    AnsichtRueckrufe rueckrufe;
    HWND eltern = nullptr;
    // The size last given by the host. It is kept here because the controller arrives later;
    // richteEin applies it then.
    RECT flaeche{};
    Com<ICoreWebView2Environment> umgebung;
    Com<ICoreWebView2Controller> steuerung;
    Com<ICoreWebView2> ansicht;
    // Needed beside the weak reference: a handler that is running holds the state alive, so a
    // successful lock alone does not prove that the view still exists.
    bool geschlossen = false;
    bool skriptBereit = false;     // the bridge script is in place for every document
    bool ladenGewuenscht = false;  // the host asked for the page before that
    bool sichtbar = true;          // what the host last said; the controller starts visible
    UINT64 seitenNavigation = 0;   // the page's latest navigation; 0 before the first
};

using Anker = std::weak_ptr<Zustand>;

void meldeFehler(const Anker& anker, std::string text) {
    // The state is looked up when the timer fires, not when it is set, as the host may destroy the
    // view in between. The failure is then dropped.
    spaeter([anker, text = std::move(text)] {
        const auto z = anker.lock();
        if (z && !z->geschlossen && z->rueckrufe.fehlgeschlagen) z->rueckrufe.fehlgeschlagen(text);
    });
}

void navigiere(Zustand& z) {
    if (z.ansicht) z.ansicht->Navigate(breit(webSeitenAdresse).c_str());
}

// --- the page's navigations ----------------------------------------------------------------

void beiNavigation(Zustand& z, ICoreWebView2NavigationStartingEventArgs* args) {
    LPWSTR uri = nullptr;
    args->get_Uri(&uri);
    if (!istWebSeitenAdresse(nimmText(uri))) {
        args->put_Cancel(TRUE);
        return;
    }
    // Reached only by the page's own navigations. If the page is navigation 5 and a link elsewhere
    // starts 6, that one is cancelled above, 5 stays recorded, and the end of 6 is not taken for
    // the page's.
    UINT64 navigation = 0;
    if (SUCCEEDED(args->get_NavigationId(&navigation))) z.seitenNavigation = navigation;
}

bool istSeitenNavigation(const Zustand& z, UINT64 navigation) {
    // An earlier load that a newer one replaced no longer matches, so its late events are ignored.
    // The test for 0 keeps everything out until the page has navigated once.
    return z.seitenNavigation != 0 && navigation == z.seitenNavigation;
}

void beiInhalt(Zustand& z, ICoreWebView2ContentLoadingEventArgs* args) {
    UINT64 navigation = 0;
    if (FAILED(args->get_NavigationId(&navigation)) || !istSeitenNavigation(z, navigation)) return;
    if (z.rueckrufe.ladungBeginnt) z.rueckrufe.ladungBeginnt();
}

void beiLadeende(Zustand& z, ICoreWebView2NavigationCompletedEventArgs* args) {
    UINT64 navigation = 0;
    if (FAILED(args->get_NavigationId(&navigation)) || !istSeitenNavigation(z, navigation)) return;
    // Starts as FALSE, so a result that cannot be read counts as a failed load.
    BOOL erfolg = FALSE;
    args->get_IsSuccess(&erfolg);
    if (z.rueckrufe.geladen) z.rueckrufe.geladen(erfolg != FALSE);
}

// --- the page's requests, messages and failures --------------------------------------------

Com<ICoreWebView2WebResourceResponse> antwortFuer(Zustand& z, const std::string& uri) {
    Com<ICoreWebView2WebResourceResponse> antwort;
    const auto inhalt = webSeitenInhalt(uri, z.einstellungen.seite);
    if (!inhalt) {
        // Answered all the same, so nothing under the page's host reaches the network.
        z.umgebung->CreateWebResourceResponse(nullptr, 404, L"Not Found", L"", antwort.neu());
        return antwort;
    }
    // The stream gets its own copy of the bytes, so the response does not depend on the page's
    // text while the runtime reads it.
    Com<IStream> strom(SHCreateMemStream(reinterpret_cast<const BYTE*>(inhalt->data()),
                                         static_cast<UINT>(inhalt->size())));
    if (!strom) return antwort;
    z.umgebung->CreateWebResourceResponse(strom.get(), 200, L"OK", antwortKopf().c_str(),
                                          antwort.neu());
    return antwort;
}

void beiAnfrage(Zustand& z, ICoreWebView2WebResourceRequestedEventArgs* args) {
    Com<ICoreWebView2WebResourceRequest> anfrage;
    // antwortFuer uses the environment without a check of its own, so its presence is settled
    // here.
    if (FAILED(args->get_Request(anfrage.neu())) || !anfrage || !z.umgebung) return;
    LPWSTR uri = nullptr;
    anfrage->get_Uri(&uri);
    if (const auto antwort = antwortFuer(z, nimmText(uri))) args->put_Response(antwort.get());
}

void beiNachricht(Zustand& z, ICoreWebView2WebMessageReceivedEventArgs* args) {
    LPWSTR quelle = nullptr;
    args->get_Source(&quelle);
    // The source is the address of the document that posted. Only the page's own documents reach
    // the host; a source that cannot be read is dropped as well.
    if (!istWebSeitenAdresse(nimmText(quelle))) return;
    LPWSTR text = nullptr;
    // Fails for anything but a string, which the bridge never posts.
    if (FAILED(args->TryGetWebMessageAsString(&text))) return;
    auto nachricht = nimmText(text);
    if (z.rueckrufe.nachricht) z.rueckrufe.nachricht(std::move(nachricht));
}

void beiAusfall(Zustand& z, ICoreWebView2ProcessFailedEventArgs* args) {
    COREWEBVIEW2_PROCESS_FAILED_KIND art{};
    if (FAILED(args->get_ProcessFailedKind(&art))) return;
    // Set by every case that goes on to the callback; the default returns before it is read.
    AnsichtAusfall ausfall;
    switch (art) {
        case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED:
            ausfall = AnsichtAusfall::ansicht;
            break;
        case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED:
            ausfall = AnsichtAusfall::seite;
            break;
        case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE:
            ausfall = AnsichtAusfall::haengt;
            break;
        default:
            return;  // helper processes and frames: the runtime recovers them itself
    }
    if (z.rueckrufe.ausgefallen) z.rueckrufe.ausgefallen(ausfall);
}

// --- setting the view up -------------------------------------------------------------------

// Wraps a handler body: runs it only while the view exists, and keeps the state alive while it
// runs even if a host callback destroys the view.
template <class Args>
auto solangeOffen(Anker anker, void (*arbeit)(Zustand&, Args*)) {
    // Takes the work as a plain function pointer so that Args is deduced from functions such as
    // beiNavigation. `z` is a strong reference for the whole call. A skipped event still returns
    // S_OK, as a closed view is no error to the runtime.
    return [anker, arbeit](ICoreWebView2*, Args* args) -> HRESULT {
        const auto z = anker.lock();
        if (z && !z->geschlossen && args) arbeit(*z, args);
        return S_OK;
    };
}

void stelleEin(ICoreWebView2& ansicht) {
    Com<ICoreWebView2Settings> einstellungen;
    if (FAILED(ansicht.get_Settings(einstellungen.neu())) || !einstellungen) return;
    // Settings take effect with the next navigation, so richteEin calls this before the bridge
    // script's completion can start the first one.
    einstellungen->put_AreDevToolsEnabled(FALSE);
    einstellungen->put_AreDefaultContextMenusEnabled(FALSE);
    einstellungen->put_IsZoomControlEnabled(FALSE);
    einstellungen->put_IsStatusBarEnabled(FALSE);
    einstellungen->put_AreHostObjectsAllowed(FALSE);  // the bridge is our own script
    // A newer interface that an older runtime may not offer; there the accelerator keys keep their
    // default.
    if (const auto neuere = einstellungen.als<ICoreWebView2Settings3>()) {
        neuere->put_AreBrowserAcceleratorKeysEnabled(FALSE);
    }
}

void haengeAn(const Anker& anker, ICoreWebView2& ansicht) {
    // One token serves all registrations and each call overwrites it, because no handler is
    // removed singly: closing the controller releases them together. The runtime holds its own
    // reference to each handler, so the temporaries here may go at the end of their statement.
    EventRegistrationToken marke{};
    ansicht.add_NavigationStarting(
        rueckruf<ICoreWebView2NavigationStartingEventHandler>(solangeOffen(anker, beiNavigation))
            .get(),
        &marke);
    ansicht.add_ContentLoading(
        rueckruf<ICoreWebView2ContentLoadingEventHandler>(solangeOffen(anker, beiInhalt)).get(),
        &marke);
    ansicht.add_NavigationCompleted(
        rueckruf<ICoreWebView2NavigationCompletedEventHandler>(solangeOffen(anker, beiLadeende))
            .get(),
        &marke);
    ansicht.add_NewWindowRequested(
        rueckruf<ICoreWebView2NewWindowRequestedEventHandler>(
            [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) -> HRESULT {
                if (args) args->put_Handled(TRUE);  // and no window opens
                return S_OK;
            })
            .get(),
        &marke);
    ansicht.add_WebMessageReceived(
        rueckruf<ICoreWebView2WebMessageReceivedEventHandler>(solangeOffen(anker, beiNachricht))
            .get(),
        &marke);
    ansicht.add_WebResourceRequested(
        rueckruf<ICoreWebView2WebResourceRequestedEventHandler>(solangeOffen(anker, beiAnfrage))
            .get(),
        &marke);
    ansicht.add_ProcessFailed(
        rueckruf<ICoreWebView2ProcessFailedEventHandler>(solangeOffen(anker, beiAusfall)).get(),
        &marke);
    const std::wstring filter = breit(webSeitenWurzel) + L"*";
    ansicht.AddWebResourceRequestedFilter(filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
}

void setzeBrueckeEin(const Anker& anker, ICoreWebView2& ansicht) {
    // The script is registered asynchronously, and a document started before this completes could
    // lack the bridge. Hence Laden waits for skriptBereit.
    auto fertig = rueckruf<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
        [anker](HRESULT fehler, LPCWSTR) -> HRESULT {
            const auto z = anker.lock();
            if (!z || z->geschlossen) return S_OK;
            if (FAILED(fehler)) {
                meldeFehler(anker, "Brückenskript nicht einsetzbar (" + hresultText(fehler) + ")");
                return S_OK;
            }
            z->skriptBereit = true;
            // A Laden made during the setup left the flag set; it is cleared and answered with one
            // navigation. Without such a request nothing loads until the host asks.
            if (std::exchange(z->ladenGewuenscht, false)) navigiere(*z);
            return S_OK;
        });
    const HRESULT ergebnis = ansicht.AddScriptToExecuteOnDocumentCreated(
        breit(brueckenSkript(webKanal)).c_str(), fertig.get());
    if (FAILED(ergebnis)) {
        meldeFehler(anker, "Brückenskript nicht einsetzbar (" + hresultText(ergebnis) + ")");
    }
}

void richteEin(const Anker& anker, Zustand& z, ICoreWebView2Controller* steuerung) {
    // The parameter belongs to the caller, hence geteilt; a pointer we own, like the stream in
    // antwortFuer, goes to the constructor instead.
    z.steuerung = Com<ICoreWebView2Controller>::geteilt(steuerung);
    if (const auto mitFarbe = z.steuerung.als<ICoreWebView2Controller2>()) {
        mitFarbe->put_DefaultBackgroundColor(farbe(z.einstellungen.hintergrund));
    }
    // Size and visibility may have changed while the controller was being made. Groesse and
    // Sichtbar only stored them then, and they are caught up here.
    z.steuerung->put_Bounds(z.flaeche);
    if (!z.sichtbar) z.steuerung->put_IsVisible(FALSE);
    if (FAILED(z.steuerung->get_CoreWebView2(z.ansicht.neu())) || !z.ansicht) {
        meldeFehler(anker, "WebView2 ohne Ansicht");
        return;
    }
    // The order matters: settings and event handlers come first, the script last, because its
    // completion may navigate at once and that first load must already be filtered, answered and
    // reported.
    stelleEin(*z.ansicht.get());
    haengeAn(anker, *z.ansicht.get());
    setzeBrueckeEin(anker, *z.ansicht.get());
}

void legeSteuerungAn(const Anker& anker, Zustand& z) {
    auto fertig = rueckruf<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        [anker](HRESULT fehler, ICoreWebView2Controller* steuerung) -> HRESULT {
            const auto z = anker.lock();
            if (!z || z->geschlossen) {
                // Nobody else would close this controller, and it would keep its browser processes
                // running.
                if (steuerung) steuerung->Close();  // made for a view that is gone
                return S_OK;
            }
            if (FAILED(fehler) || !steuerung) {
                meldeFehler(anker, "WebView2-Ansicht nicht anlegbar (" + hresultText(fehler) + ")");
                return S_OK;
            }
            richteEin(anker, *z, steuerung);
            return S_OK;
        });
    // Returns before the controller exists; the setup goes on in `fertig` from the message loop.
    const HRESULT ergebnis = z.umgebung->CreateCoreWebView2Controller(z.eltern, fertig.get());
    if (FAILED(ergebnis)) {
        meldeFehler(anker, "WebView2-Ansicht nicht anlegbar (" + hresultText(ergebnis) + ")");
    }
}

// First link of the asynchronous chain: environment, controller, richteEin, bridge script. Each
// completion starts the next step, and each checks first that the view is still open. A failure
// ends the chain with meldeFehler.
void legeUmgebungAn(const Anker& anker, const UmgebungsStart& start) {
    auto fertig = rueckruf<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [anker](HRESULT fehler, ICoreWebView2Environment* umgebung) -> HRESULT {
            const auto z = anker.lock();
            if (!z || z->geschlossen) return S_OK;
            if (FAILED(fehler) || !umgebung) {
                meldeFehler(anker, "WebView2 nicht startbar (" + hresultText(fehler) + ")");
                return S_OK;
            }
            z->umgebung = Com<ICoreWebView2Environment>::geteilt(umgebung);
            legeSteuerungAn(anker, *z);
            return S_OK;
        });
    // An empty `start` is treated like a start that failed, so the host still gets its report.
    const UmgebungsAnfang anfang = start ? start(fertig.get()) : UmgebungsAnfang(E_POINTER);
    if (FAILED(anfang.ergebnis)) {
        meldeFehler(anker, "WebView2 nicht startbar" +
                               (anfang.grund.empty() ? "" : ": " + anfang.grund) + " (" +
                               hresultText(anfang.ergebnis) + ")");
    }
}

// The host's handle on the shared state. Calls made before the controller exists are either
// remembered for later (Laden, Groesse, Sichtbar) or have no effect (SkriptAusfuehren,
// FensterBewegt, Fokus).
class WebView2Ansicht final : public WebAnsicht {
public:
    WebView2Ansicht(const AnsichtEinstellungen& einstellungen, AnsichtRueckrufe rueckrufe,
                    const UmgebungsStart& start)
        : z_(std::make_shared<Zustand>()) {
        z_->einstellungen = einstellungen;
        z_->rueckrufe = std::move(rueckrufe);
        z_->eltern = static_cast<HWND>(einstellungen.elternFenster);
        if (z_->eltern) GetClientRect(z_->eltern, &z_->flaeche);
        // Last in the constructor, as the chain it starts reads the fields set above.
        legeUmgebungAn(z_, start);
    }

    ~WebView2Ansicht() override {
        // Set before Close, so that an event delivered during the closing, or a handler further up
        // the stack, finds the view closed.
        z_->geschlossen = true;
        // Releases the runtime's references to our handlers, which would otherwise keep the
        // view's processes running.
        if (z_->steuerung) z_->steuerung->Close();
        // Released by hand, since a handler that is running may keep the state alive beyond this
        // destructor. The view goes before its controller, and the controller before its
        // environment.
        z_->ansicht = {};
        z_->steuerung = {};
        z_->umgebung = {};
    }

    void Laden() override {
        if (z_->skriptBereit) {
            navigiere(*z_);
        } else {
            // A flag and not a count: several calls before the script is ready lead to one
            // navigation.
            z_->ladenGewuenscht = true;
        }
    }

    void SkriptAusfuehren(const std::string& skript) override {
        if (z_->ansicht) z_->ansicht->ExecuteScript(breit(skript).c_str(), nullptr);
    }

    void Groesse(int breite, int hoehe) override {
        z_->flaeche = {0, 0, breite, hoehe};
        if (z_->steuerung) z_->steuerung->put_Bounds(z_->flaeche);
    }

    void FensterBewegt() override {
        if (z_->steuerung) z_->steuerung->NotifyParentWindowPositionChanged();
    }

    void Fokus() override {
        if (z_->steuerung) z_->steuerung->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    }

    void Sichtbar(bool sichtbar) override {
        z_->sichtbar = sichtbar;
        if (z_->steuerung) z_->steuerung->put_IsVisible(sichtbar ? TRUE : FALSE);
    }

private:
    // The only lasting owner; handlers and delayed reports hold it weakly, or strongly just while
    // they run.
    std::shared_ptr<Zustand> z_;
};

}  // namespace

UmgebungsStart installierteUmgebung() {
    return [](ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fertig) {
        // Looked up at each start, so a view made anew after a failure uses the runtime as it is
        // found then.
        const LaufzeitLage lage = findeLaufzeit();
        if (lage.befund != LaufzeitBefund::bereit) {
            return UmgebungsAnfang(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
        }
        return erzeugeUmgebung(lage, nutzerDatenOrdner(), fertig);
    };
}

std::unique_ptr<WebAnsicht> neueWebAnsicht(const AnsichtEinstellungen& einstellungen,
                                           AnsichtRueckrufe rueckrufe,
                                           const UmgebungsStart& start) {
    return std::make_unique<WebView2Ansicht>(einstellungen, std::move(rueckrufe), start);
}

std::unique_ptr<WebAnsicht> neueWebAnsicht(const AnsichtEinstellungen& einstellungen,
                                           AnsichtRueckrufe rueckrufe) {
    // The temporary `start` lives long enough: the constructor calls it before returning and does
    // not keep it.
    return neueWebAnsicht(einstellungen, std::move(rueckrufe), installierteUmgebung());
}

}  // namespace quendrel
