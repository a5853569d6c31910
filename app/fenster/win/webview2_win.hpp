// Our own declarations of the few Microsoft Edge WebView2 COM interfaces Quendrel uses, and of
// nothing else. The WebView2 SDK (its header and its loader library) is not at hand when
// Quendrel is built, so the interfaces are declared here from public facts: the interface ids,
// the order of the methods and their parameter types as Microsoft's WebView2 Win32 reference
// and the WebView2 interface definition (IDL) published with the SDK give them, and the SDK
// release notes for the version that brought each interface.
//
// A COM interface is a table of functions in a fixed order: every method up to the last one we
// call is declared, in that order, with its exact parameters, used or not. Methods after the
// last one we call are left out. Enumerations are 32-bit integers in the interface definition
// and declared here with only the values we use; interfaces we only pass along are declared
// but not defined.
//
// Runtime versions: everything here is part of the first stable SDK, except
// ICoreWebView2Controller2 (DefaultBackgroundColor, SDK 1.0.774.44) and ICoreWebView2Settings3
// (AreBrowserAcceleratorKeysEnabled, SDK 1.0.864.35, runtime 91.0.864.35); both are older than
// the oldest runtime we accept (94.0.992.31). Both are still asked for with QueryInterface,
// and their absence is no failure.
#pragma once

#include <windows.h>

#include <eventtoken.h>
#include <objidl.h>
#include <oleauto.h>
#include <unknwn.h>

#include <cstdint>

namespace quendrel {

// The enumerators land directly in the namespace, since the enum is unscoped; their long prefixes
// keep them apart. This value is a filter that matches every kind of resource.
enum COREWEBVIEW2_WEB_RESOURCE_CONTEXT : std::int32_t {
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL = 0,
};

// With a fixed underlying type the enum can hold any 32-bit value. The runtime may report a kind
// that is not listed here, so a switch over it needs a default branch.
enum COREWEBVIEW2_PROCESS_FAILED_KIND : std::int32_t {
    COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED = 0,
    COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED = 1,
    COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE = 2,
};

// Says why focus enters the web view. This reason gives it focus without moving to the next or
// previous element, as tabbing in would.
enum COREWEBVIEW2_MOVE_FOCUS_REASON : std::int32_t {
    COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC = 0,
};

// No enumerator is needed, but the type must still be 32 bits wide, because the runtime writes
// through a pointer to it in get_WebErrorStatus. Its value can be read as a number.
enum COREWEBVIEW2_WEB_ERROR_STATUS : std::int32_t {};
enum COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT : std::int32_t {};

// The order of the bytes is part of the binary interface: alpha comes first, not last. Opaque red
// is {255, 255, 0, 0}. The struct is passed by value, so its size of four bytes matters too.
struct COREWEBVIEW2_COLOR {
    BYTE A;
    BYTE R;
    BYTE G;
    BYTE B;
};

// These names are needed early because the handlers below take pointers to types that are defined
// further down, and the interfaces also refer to one another.
struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;
struct ICoreWebView2Settings;
struct ICoreWebView2NavigationStartingEventArgs;
struct ICoreWebView2ContentLoadingEventArgs;
struct ICoreWebView2NavigationCompletedEventArgs;
struct ICoreWebView2NewWindowRequestedEventArgs;
struct ICoreWebView2WebMessageReceivedEventArgs;
struct ICoreWebView2WebResourceRequestedEventArgs;
struct ICoreWebView2WebResourceRequest;
struct ICoreWebView2WebResourceResponse;
struct ICoreWebView2ProcessFailedEventArgs;

// Passed along only.
struct ICoreWebView2AcceleratorKeyPressedEventHandler;
// A pointer to an incomplete type can be stored and passed, but no method can be called on it, not
// even Release, and it does not convert to IUnknown*. Code that needs one of these objects must
// first define its interface in full.
struct ICoreWebView2CallDevToolsProtocolMethodCompletedHandler;
struct ICoreWebView2CapturePreviewCompletedHandler;
struct ICoreWebView2ContainsFullScreenElementChangedEventHandler;
// GetDeferral hands one of these out with a reference that has to be completed and released. That
// takes a full definition, so a handler that wants to answer later must add one here first.
struct ICoreWebView2Deferral;
struct ICoreWebView2DevToolsProtocolEventReceiver;
struct ICoreWebView2DocumentTitleChangedEventHandler;
struct ICoreWebView2FocusChangedEventHandler;
struct ICoreWebView2HistoryChangedEventHandler;
// The same holds for both header collections: their getters below keep their place in the tables,
// but reading a header would need the definition.
struct ICoreWebView2HttpRequestHeaders;
struct ICoreWebView2HttpResponseHeaders;
struct ICoreWebView2MoveFocusRequestedEventHandler;
struct ICoreWebView2NewBrowserVersionAvailableEventHandler;
struct ICoreWebView2PermissionRequestedEventHandler;
struct ICoreWebView2ScriptDialogOpeningEventHandler;
struct ICoreWebView2SourceChangedEventHandler;
struct ICoreWebView2WindowCloseRequestedEventHandler;
struct ICoreWebView2WindowFeatures;
struct ICoreWebView2ZoomFactorChangedEventHandler;

// --- completion handlers and event handlers (implemented by us) ------------------------------

struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
    // As a static member the id takes no room in the object or its function table, so the binary
    // layout stays as COM expects. Being constexpr it is also inline, so every source file that
    // includes this header shares one address to pass to QueryInterface.
    static constexpr IID iid{
        0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
    // Invoke takes slot 3, right after the three methods of IUnknown. The implementing class must
    // declare nothing virtual ahead of it. On failure the environment pointer must not be used; on
    // success it is borrowed for the call, so keeping it takes an AddRef.
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT fehler,
                                             ICoreWebView2Environment* umgebung) = 0;
};

// Called once for each controller asked for through CreateCoreWebView2Controller.
struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
    static constexpr IID iid{
        0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
    // The controller is lent for the duration of the call. A host that keeps the plain pointer
    // without AddRef may be left with an object that is already gone.
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT fehler,
                                             ICoreWebView2Controller* steuerung) = 0;
};

struct ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler : IUnknown {
    static constexpr IID iid{
        0xb99369f3, 0x9b11, 0x47b5, {0xbc, 0x6f, 0x8e, 0x78, 0x95, 0xfc, 0xea, 0x17}};
    // The id names the script that was added and is what RemoveScriptToExecuteOnDocumentCreated
    // takes back. The text belongs to the caller, so copy it if it is needed after the call.
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT fehler, LPCWSTR id) = 0;
};

struct ICoreWebView2ExecuteScriptCompletedHandler : IUnknown {
    static constexpr IID iid{
        0x49511172, 0xcc67, 0x4bca, {0x99, 0x23, 0x13, 0x71, 0x12, 0xf4, 0xc4, 0xcc}};
    // The result is JSON, not plain text: a script that yields the string ok arrives as "ok" with
    // its quotation marks, and one that yields undefined arrives as null.
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT fehler, LPCWSTR ergebnisJson) = 0;
};

// Both add_NavigationStarting and add_FrameNavigationStarting take this type, so one class can
// serve the page itself and its frames. Separate objects are needed if the two must be told apart.
struct ICoreWebView2NavigationStartingEventHandler : IUnknown {
    static constexpr IID iid{
        0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
    // The arguments belong to the runtime. What a handler wants to change, such as cancelling, it
    // sets on args before it returns.
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2NavigationStartingEventArgs* args) = 0;
};

// Comes between the start and the completion of a navigation, when the new document begins to
// load.
struct ICoreWebView2ContentLoadingEventHandler : IUnknown {
    static constexpr IID iid{
        0x364471e7, 0xf2be, 0x4910, {0xbd, 0xba, 0xd7, 0x20, 0x77, 0xd5, 0x1c, 0x4b}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2ContentLoadingEventArgs* args) = 0;
};

// Shared by add_NavigationCompleted and add_FrameNavigationCompleted, in the same way as the
// starting handler.
struct ICoreWebView2NavigationCompletedEventHandler : IUnknown {
    static constexpr IID iid{
        0xd33a35bf, 0x1c49, 0x4f98, {0x93, 0xab, 0x00, 0x6e, 0x05, 0x33, 0xfe, 0x1c}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2NavigationCompletedEventArgs* args) = 0;
};

// Runs when a page asks for another window, for example through window.open or a link that targets
// a new one.
struct ICoreWebView2NewWindowRequestedEventHandler : IUnknown {
    static constexpr IID iid{
        0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2NewWindowRequestedEventArgs* args) = 0;
};

// Receives what a page sends with window.chrome.webview.postMessage, as long as web messages are
// enabled in the settings.
struct ICoreWebView2WebMessageReceivedEventHandler : IUnknown {
    static constexpr IID iid{
        0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2WebMessageReceivedEventArgs* args) = 0;
};

// Registering a handler is not enough: it is called just for requests that match a filter set with
// AddWebResourceRequestedFilter.
struct ICoreWebView2WebResourceRequestedEventHandler : IUnknown {
    static constexpr IID iid{
        0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2WebResourceRequestedEventArgs* args) = 0;
};

// Runs when a process of the runtime ends or hangs. The kind in the arguments decides whether the
// view can still be used.
struct ICoreWebView2ProcessFailedEventHandler : IUnknown {
    static constexpr IID iid{
        0x79e0aea4, 0x990b, 0x42d9, {0xaa, 0x1d, 0x0f, 0xcc, 0x2e, 0x5b, 0xc7, 0xf1}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2ProcessFailedEventArgs* args) = 0;
};

// --- event arguments, requests and responses (implemented by the runtime) --------------------

struct ICoreWebView2NavigationStartingEventArgs : IUnknown {
    static constexpr IID iid{
        0x5b495469, 0xe119, 0x438a, {0x9b, 0x18, 0x76, 0x04, 0xf2, 0x5f, 0x2e, 0x49}};
    // For each LPWSTR* getter in these interfaces the runtime allocates the text and the caller
    // frees it with CoTaskMemFree. The LPCWSTR parameters of the setters stay with the caller.
    virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
    // BOOL is a 32-bit integer. A C++ bool must not stand in for the target, because the runtime
    // would write four bytes into one.
    virtual HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* vomNutzer) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* umgeleitet) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RequestHeaders(ICoreWebView2HttpRequestHeaders** k) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* abbrechen) = 0;
    // Takes effect when the handler returns. These arguments offer no deferral, so the decision
    // has to be made within Invoke.
    virtual HRESULT STDMETHODCALLTYPE put_Cancel(BOOL abbrechen) = 0;
    // The same number appears in the content-loading and completed events of one navigation, which
    // lets a host match them when navigations overlap. A redirect raises the starting event again
    // under the same number.
    virtual HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* navigation) = 0;
};

struct ICoreWebView2ContentLoadingEventArgs : IUnknown {
    static constexpr IID iid{
        0x0c8a1275, 0x9b6b, 0x4901, {0x87, 0xad, 0x70, 0xdf, 0x25, 0xba, 0xfa, 0x6e}};
    // Tells the runtime's own error page from the content that was asked for, so a host does not
    // take the former for its loaded page.
    virtual HRESULT STDMETHODCALLTYPE get_IsErrorPage(BOOL* fehlerSeite) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* navigation) = 0;
};

struct ICoreWebView2NavigationCompletedEventArgs : IUnknown {
    static constexpr IID iid{
        0x30d68b7d, 0x20d9, 0x4752, {0xa9, 0xca, 0xec, 0x84, 0x48, 0xfb, 0xb5, 0xc1}};
    virtual HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* erfolg) = 0;
    // Meaningful when get_IsSuccess yields false; it then gives the reason as a number.
    virtual HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* s) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* navigation) = 0;
};

struct ICoreWebView2NewWindowRequestedEventArgs : IUnknown {
    static constexpr IID iid{
        0x34acb11c, 0xfc37, 0x4418, {0x91, 0x32, 0xf9, 0xc2, 0x1d, 0x1e, 0xaf, 0xb9}};
    virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
    // Gives the page a web view of the host's as its new window. With none set and the request
    // marked as handled, no window opens.
    virtual HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2* fenster) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NewWindow(ICoreWebView2** fenster) = 0;
    // Without TRUE here the runtime opens a window of its own. A host that sends links to the
    // user's browser therefore sets this and reads get_Uri itself.
    virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL erledigt) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Handled(BOOL* erledigt) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* vomNutzer) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** aufschub) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_WindowFeatures(ICoreWebView2WindowFeatures** m) = 0;
};

struct ICoreWebView2WebMessageReceivedEventArgs : IUnknown {
    static constexpr IID iid{
        0x0f99a40c, 0xe962, 0x4207, {0x9e, 0x92, 0xe3, 0xd5, 0x42, 0xef, 0xf8, 0x49}};
    // The address of the document that sent the message, which lets a handler tell its own page
    // from another one that was navigated to.
    virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* quelle) = 0;
    // Works for any message: a posted string x arrives as "x" with its quotation marks, an object
    // as its JSON text.
    virtual HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* json) = 0;
    // Yields the bare text when the page posted a string and fails for anything else, so the
    // HRESULT must be checked before the pointer is used.
    virtual HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* text) = 0;
};

// The setters change the request that is about to be sent. They matter when the handler lets the
// request go on instead of answering it with a response.
struct ICoreWebView2WebResourceRequest : IUnknown {
    static constexpr IID iid{
        0x97055cd4, 0x512c, 0x4264, {0x8b, 0x5f, 0xe3, 0xf4, 0x46, 0xce, 0xa6, 0xa5}};
    virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* methode) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR methode) = 0;
    // Interface pointers handed out through a double pointer carry a reference that the caller
    // must release; this holds for the streams and headers here as for the getters further down.
    virtual HRESULT STDMETHODCALLTYPE get_Content(IStream** inhalt) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Content(IStream* inhalt) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders** kopf) = 0;
};

// An object of this type comes from CreateWebResourceResponse on the environment, not from a class
// of ours.
struct ICoreWebView2WebResourceResponse : IUnknown {
    static constexpr IID iid{
        0xaafcc94f, 0xfa27, 0x48fd, {0x97, 0xdf, 0x83, 0x0e, 0xf7, 0x5a, 0xae, 0xc9}};
    virtual HRESULT STDMETHODCALLTYPE get_Content(IStream** inhalt) = 0;
    // The runtime reads the stream after the handler has returned, so the data behind it must live
    // as long as the stream does.
    virtual HRESULT STDMETHODCALLTYPE put_Content(IStream* inhalt) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpResponseHeaders** kopf) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_StatusCode(int* status) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_StatusCode(int status) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR* grund) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR grund) = 0;
};

struct ICoreWebView2WebResourceRequestedEventArgs : IUnknown {
    static constexpr IID iid{
        0x453e667f, 0x12c7, 0x49d4, {0xbe, 0x6d, 0xdd, 0xbe, 0x79, 0x56, 0xf5, 0x7a}};
    virtual HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** anfrage) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse** a) = 0;
    // A response set here is delivered in place of the one from the network. Left unset, the
    // request goes on as usual.
    virtual HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* a) = 0;
    // Lets a handler return without an answer and supply it later; the request waits until the
    // deferral is completed.
    virtual HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** aufschub) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* art) = 0;
};

struct ICoreWebView2ProcessFailedEventArgs : IUnknown {
    static constexpr IID iid{
        0x8155a9a4, 0x1474, 0x4a86, {0x8c, 0xae, 0x15, 0x1b, 0x0f, 0xa6, 0xb8, 0xca}};
    // The declarations stop at the kind. Later interfaces derive from this one to tell more, so
    // this table must not be extended with their methods out of order.
    virtual HRESULT STDMETHODCALLTYPE
    get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* art) = 0;
};

// --- the environment, the controller, the web view and its settings --------------------------

struct ICoreWebView2Environment : IUnknown {
    static constexpr IID iid{
        0xb96d755e, 0x0319, 0x4e92, {0xa2, 0x96, 0x23, 0x43, 0x6f, 0x46, 0xa1, 0xfc}};
    // Returns before the controller exists. A failure to start shows in this HRESULT, a later one
    // in the error passed to the handler, so both need checking. The calling thread must pump
    // messages, or the handler does not run.
    virtual HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND eltern, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* fertig) = 0;
    // The header lines come as one string, separated by line breaks, for example "Content-Type:
    // text/html\r\nCache-Control: no-store". The finished response is returned with a reference
    // for the caller to release.
    virtual HRESULT STDMETHODCALLTYPE
    CreateWebResourceResponse(IStream* inhalt, int status, LPCWSTR grund, LPCWSTR kopfzeilen,
                              ICoreWebView2WebResourceResponse** antwort) = 0;
};

// The controller ties the web view to its host window: size, visibility, focus and lifetime are
// handled here, while the content is handled by ICoreWebView2.
struct ICoreWebView2Controller : IUnknown {
    static constexpr IID iid{
        0x4d00c0d1, 0x9434, 0x4eb6, {0x80, 0x78, 0x86, 0x97, 0xa5, 0x60, 0x33, 0x4f}};
    virtual HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* sichtbar) = 0;
    // Hiding the host window does not tell the runtime by itself; a host passes on being minimised
    // or restored through this call.
    virtual HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL sichtbar) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Bounds(RECT* flaeche) = 0;
    // The rectangle is relative to the client area of the parent window and goes by value, not by
    // pointer. The view does not follow its parent's size, so a host sets this whenever the window
    // is resized.
    virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT flaeche) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* zoom) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ZoomFactor(double zoom) = 0;
    // Every add method fills a token that the matching remove method takes back by value. Without
    // keeping the token, a single handler can no longer be taken off.
    virtual HRESULT STDMETHODCALLTYPE add_ZoomFactorChanged(
        ICoreWebView2ZoomFactorChangedEventHandler* h, EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ZoomFactorChanged(EventRegistrationToken marke) = 0;
    // Sets both at once, which avoids an intermediate layout that two separate calls would cause.
    virtual HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT flaeche, double zoom) = 0;
    // Needed when the host window receives the keyboard focus, since the web content lives in a
    // child window that does not get it by itself.
    virtual HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON grund) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_MoveFocusRequested(
        ICoreWebView2MoveFocusRequestedEventHandler* h, EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_MoveFocusRequested(EventRegistrationToken marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_GotFocus(ICoreWebView2FocusChangedEventHandler* h,
                                                   EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_GotFocus(EventRegistrationToken marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_LostFocus(ICoreWebView2FocusChangedEventHandler* h,
                                                    EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_LostFocus(EventRegistrationToken marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(
        ICoreWebView2AcceleratorKeyPressedEventHandler* h, EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(EventRegistrationToken m) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* eltern) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND eltern) = 0;
    // To be called when the host window moves, so that things the runtime places in screen
    // coordinates, such as menus and drop-down lists, appear in the right spot.
    virtual HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() = 0;
    // Ends the view in an orderly way. It should come before the last Release, since handlers that
    // hold references back to the host can otherwise keep the objects alive. Calls made afterwards
    // fail.
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
    // The way from the controller to the content. The returned view carries a reference of its
    // own, but is of no use once the controller is closed.
    virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** ansicht) = 0;
};

// Deriving keeps the base table in front: the controller fills slots 3 to 25, so the two methods
// here land in 26 and 27. A method left out of the base would shift both, and a call would reach
// the wrong function.
struct ICoreWebView2Controller2 : ICoreWebView2Controller {
    static constexpr IID iid{
        0xc979903e, 0xd4ca, 0x4228, {0x92, 0xeb, 0x47, 0xee, 0x3f, 0xa9, 0x6e, 0xab}};
    virtual HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* farbe) = 0;
    // Shown before a page paints and wherever it paints nothing, so a matching colour avoids a
    // flash at startup. The runtime takes an alpha of 0 or 255 and refuses values between them.
    virtual HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR farbe) = 0;
};

// The nine pairs fill slots 3 to 20. A changed setting applies from the next navigation on, so a
// host sets them before it loads its page.
struct ICoreWebView2Settings : IUnknown {
    static constexpr IID iid{
        0xe562e4f0, 0xd7fa, 0x43ac, {0x8d, 0x71, 0xc0, 0x51, 0x50, 0x49, 0x9f, 0x00}};
    virtual HRESULT STDMETHODCALLTYPE get_IsScriptEnabled(BOOL* an) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL an) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsWebMessageEnabled(BOOL* an) = 0;
    // Switches the channel to the page as a whole: when off, WebMessageReceived is not raised and
    // posted messages do not reach the page.
    virtual HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL an) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AreDefaultScriptDialogsEnabled(BOOL* an) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AreDefaultScriptDialogsEnabled(BOOL an) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsStatusBarEnabled(BOOL* an) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL an) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AreDevToolsEnabled(BOOL* an) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL an) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AreDefaultContextMenusEnabled(BOOL* an) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL an) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AreHostObjectsAllowed(BOOL* an) = 0;
    // Governs whether pages can reach objects added with AddHostObjectToScript. A host that talks
    // through web messages does not need it.
    virtual HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL an) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsZoomControlEnabled(BOOL* an) = 0;
    // Concerns zooming by the user with the keyboard or the mouse wheel. The host can still set a
    // factor through put_ZoomFactor.
    virtual HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL an) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsBuiltInErrorPageEnabled(BOOL* an) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsBuiltInErrorPageEnabled(BOOL an) = 0;
};

// Serves as the step between the first settings and the third: its pair takes slots 21 and 22 and
// must be declared even if just the later interface is called.
struct ICoreWebView2Settings2 : ICoreWebView2Settings {
    static constexpr IID iid{
        0xee9a0f68, 0xf46c, 0x4e32, {0xac, 0x23, 0xef, 0x8c, 0xac, 0x22, 0x4d, 0x2a}};
    virtual HRESULT STDMETHODCALLTYPE get_UserAgent(LPWSTR* kennung) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_UserAgent(LPCWSTR kennung) = 0;
};

struct ICoreWebView2Settings3 : ICoreWebView2Settings2 {
    static constexpr IID iid{
        0xfdb5ab74, 0xaf33, 0x4854, {0x84, 0xf0, 0x0a, 0x63, 0x1d, 0xeb, 0x5e, 0xba}};
    // Takes slots 23 and 24 together with its setter. The keys meant are those of the browser
    // itself, such as reload, find and print; editing keys like copy and paste keep working.
    virtual HRESULT STDMETHODCALLTYPE get_AreBrowserAcceleratorKeysEnabled(BOOL* an) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AreBrowserAcceleratorKeysEnabled(BOOL an) = 0;
};

// The longest table here, with its last declared method in slot 57. Inserting, removing or
// swapping a line above a method that is called would compile without complaint and send that call
// to another function at run time.
struct ICoreWebView2 : IUnknown {
    static constexpr IID iid{
        0x76eceacb, 0x0462, 0x4d94, {0xac, 0x83, 0x42, 0x3a, 0x67, 0x93, 0x77, 0x5e}};
    virtual HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** einstellungen) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) = 0;
    // Returns once the navigation is under way, not when the page is there; success or failure
    // arrives through NavigationCompleted. The address needs its scheme.
    virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR html) = 0;
    // Handlers should be registered before the first Navigate, or the events of that navigation
    // can be missed.
    virtual HRESULT STDMETHODCALLTYPE add_NavigationStarting(
        ICoreWebView2NavigationStartingEventHandler* h, EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_NavigationStarting(EventRegistrationToken marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* h,
                                                         EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ContentLoading(EventRegistrationToken marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_SourceChanged(ICoreWebView2SourceChangedEventHandler* h,
                                                        EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_SourceChanged(EventRegistrationToken marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_HistoryChanged(ICoreWebView2HistoryChangedEventHandler* h,
                                                         EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_HistoryChanged(EventRegistrationToken marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_NavigationCompleted(
        ICoreWebView2NavigationCompletedEventHandler* h, EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(EventRegistrationToken m) = 0;
    // Covers frames inside the page, which the event for the page itself does not report.
    virtual HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(
        ICoreWebView2NavigationStartingEventHandler* h, EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_FrameNavigationStarting(EventRegistrationToken m) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_FrameNavigationCompleted(
        ICoreWebView2NavigationCompletedEventHandler* h, EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_FrameNavigationCompleted(EventRegistrationToken m) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ScriptDialogOpening(
        ICoreWebView2ScriptDialogOpeningEventHandler* h, EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ScriptDialogOpening(EventRegistrationToken m) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_PermissionRequested(
        ICoreWebView2PermissionRequestedEventHandler* h, EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_PermissionRequested(EventRegistrationToken m) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* h,
                                                        EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ProcessFailed(EventRegistrationToken marke) = 0;
    // Applies to documents created after the script has been added, not to the one already shown,
    // and runs before the page's own scripts. Waiting for the handler before navigating makes sure
    // the first page gets it.
    virtual HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
        LPCWSTR skript, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* h) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) = 0;
    // Runs in the document shown at that moment. The handler may be null when the result does not
    // matter.
    virtual HRESULT STDMETHODCALLTYPE
    ExecuteScript(LPCWSTR skript, ICoreWebView2ExecuteScriptCompletedHandler* h) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT format, IStream* bild,
                   ICoreWebView2CapturePreviewCompletedHandler* h) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reload() = 0;
    // The text must be valid JSON, or the call fails. The page receives it already parsed, as the
    // data of its message event.
    virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) = 0;
    // Takes any text and hands it to the page as a plain string, so no quoting is needed here.
    virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR text) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_WebMessageReceived(
        ICoreWebView2WebMessageReceivedEventHandler* h, EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(EventRegistrationToken marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    CallDevToolsProtocolMethod(LPCWSTR methode, LPCWSTR parameterJson,
                               ICoreWebView2CallDevToolsProtocolMethodCompletedHandler* h) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* prozess) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CanGoBack(BOOL* zurueck) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CanGoForward(BOOL* vor) = 0;
    virtual HRESULT STDMETHODCALLTYPE GoBack() = 0;
    virtual HRESULT STDMETHODCALLTYPE GoForward() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDevToolsProtocolEventReceiver(
        LPCWSTR ereignis, ICoreWebView2DevToolsProtocolEventReceiver** empfaenger) = 0;
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    virtual HRESULT STDMETHODCALLTYPE add_NewWindowRequested(
        ICoreWebView2NewWindowRequestedEventHandler* h, EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(EventRegistrationToken marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_DocumentTitleChanged(
        ICoreWebView2DocumentTitleChangedEventHandler* h, EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_DocumentTitleChanged(EventRegistrationToken m) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* titel) = 0;
    // The VARIANT wraps a COM object that page scripts can then call into by name.
    virtual HRESULT STDMETHODCALLTYPE AddHostObjectToScript(LPCWSTR name, VARIANT* objekt) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveHostObjectFromScript(LPCWSTR name) = 0;
    virtual HRESULT STDMETHODCALLTYPE OpenDevToolsWindow() = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ContainsFullScreenElementChanged(
        ICoreWebView2ContainsFullScreenElementChangedEventHandler* h,
        EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    remove_ContainsFullScreenElementChanged(EventRegistrationToken marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL* vollbild) = 0;
    // Works together with AddWebResourceRequestedFilter; either one alone has no effect.
    virtual HRESULT STDMETHODCALLTYPE add_WebResourceRequested(
        ICoreWebView2WebResourceRequestedEventHandler* h, EventRegistrationToken* marke) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(EventRegistrationToken m) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT art) = 0;
};

}  // namespace quendrel
