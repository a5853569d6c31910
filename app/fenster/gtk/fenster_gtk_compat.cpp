/*
 * Wraps the WebKitGTK, GDK and Xlib calls of the window backend in free functions. Page traffic
 * passes through in both directions: posted values come out as strings, scheme requests get a
 * response with a policy header, and scripts go in. The only shared state is the callback for a
 * lost display, which the GDK signal handler and the Xlib exit handler both call.
 */
#include "app/fenster/gtk/fenster_gtk_compat.hpp"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

// Scheme responses with headers came in 2.36, evaluate_javascript in 2.40.
#if !WEBKIT_CHECK_VERSION(2, 40, 0)
#error "Quendrel needs WebKitGTK 2.40 or later"
#endif

namespace quendrel {

WebKitWebContext* neuerKontext() {
    WebKitWebContext* kontext = webkit_web_context_new_ephemeral();
    // The sandbox setting has to be in place before the context starts its first web process, so
    // it is made before a caller can build a view on it.
    webkit_web_context_set_sandbox_enabled(kontext, TRUE);
    return kontext;
}

std::string nachrichtText(WebKitJavascriptResult* nachricht) {
    JSCValue* wert = webkit_javascript_result_get_js_value(nachricht);
    // The type is tested first because the conversion below turns other values into text too: a
    // posted number 5 would arrive as "5".
    if (!jsc_value_is_string(wert)) return {};
    gchar* text = jsc_value_to_string(wert);
    std::string kopie = text ? text : "";
    g_free(text);
    return kopie;
}

void beantworteAnfrage(WebKitURISchemeRequest* anfrage, std::string_view inhalt,
                       std::string_view richtlinie) {
    // With a null destroy function the stream neither copies nor frees the bytes; it reads them
    // from the caller's memory while the response is delivered.
    GInputStream* strom = g_memory_input_stream_new_from_data(
        inhalt.data(), static_cast<gssize>(inhalt.size()), nullptr);
    WebKitURISchemeResponse* antwort =
        webkit_uri_scheme_response_new(strom, static_cast<gint64>(inhalt.size()));
    webkit_uri_scheme_response_set_status(antwort, 200, nullptr);
    webkit_uri_scheme_response_set_content_type(antwort, "text/html; charset=utf-8");
    SoupMessageHeaders* kopf = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // A string_view need not end in a zero byte, but the header call reads a C string, hence the
    // copy.
    const std::string richtlinieText(richtlinie);
    soup_message_headers_append(kopf, "Content-Security-Policy", richtlinieText.c_str());
    webkit_uri_scheme_response_set_http_headers(antwort, kopf);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(anfrage, antwort);
    // The request holds its own references by now, so these two calls only drop the ones from
    // creation.
    g_object_unref(antwort);
    g_object_unref(strom);
}

void fuehreSkriptAus(WebKitWebView* ansicht, const std::string& skript) {
    webkit_web_view_evaluate_javascript(ansicht, skript.data(), static_cast<gssize>(skript.size()),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
}

namespace {

void (*verlust)() = nullptr;

void beiGeschlossen(GdkDisplay*, gboolean durchFehler, gpointer) {
    // An orderly close of the display also raises this signal, with the flag false, and is not
    // reported as a loss.
    if (durchFehler && verlust) verlust();
}

#ifdef GDK_WINDOWING_X11
// Xlib calls the first on a lost connection and then the second, which exits unless it returns.
// GDK's first one exits at once.
int xVerbindungsfehler(Display*) {
    return 0;
}

void xVerbindungVerloren(Display*, void*) {
    if (verlust) verlust();
}
#endif

gboolean keinKontextmenue(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                          gpointer) {
    return TRUE;
}

}  // namespace

void beiAnzeigeverlust(GdkDisplay* anzeige, void (*beiVerlust)()) {
    // There is one slot for the whole process, so a second call replaces the callback for displays
    // connected earlier as well.
    verlust = beiVerlust;
    if (!anzeige) return;
    g_signal_connect(anzeige, "closed", G_CALLBACK(beiGeschlossen), nullptr);
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_DISPLAY(anzeige)) {
        // Both handlers are needed: this one replaces GDK's for the whole process, so that Xlib
        // gets as far as the exit handler, which is set for this one connection.
        XSetIOErrorHandler(xVerbindungsfehler);
        XSetIOErrorExitHandler(gdk_x11_display_get_xdisplay(anzeige), xVerbindungVerloren, nullptr);
    }
#endif
}

void ohneKontextmenue(WebKitWebView* ansicht) {
    g_signal_connect(ansicht, "context-menu", G_CALLBACK(keinKontextmenue), nullptr);
}

}  // namespace quendrel
