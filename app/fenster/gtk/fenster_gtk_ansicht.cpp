// The web view of the GTK backend: the page served from memory, the channel between the page's
// script and the shared rules, the navigation rules and the reload after a web process crash.
#include <string>

#include "app/fenster/fenster_regeln.hpp"
#include "app/fenster/gtk/fenster_gtk_compat.hpp"
#include "app/fenster/gtk/fenster_gtk_intern.hpp"
#include "app/fenster/seite.hpp"
#include "app/fenster/seitenbruecke.hpp"

namespace quendrel {

namespace {

constexpr const char* kanalName = "quendrel";

// The channel is taken once at document start, so the page cannot swap it under the bridge.
std::string kanal() {
    return std::string("((k) => (text) => k.postMessage(text))(window.webkit.messageHandlers.") +
           kanalName + ")";
}

GtkLauf& lauf(gpointer daten) {
    return *static_cast<GtkLauf*>(daten);
}

void beiSeitenAnfrage(WebKitURISchemeRequest* anfrage, gpointer daten) {
    const char* adresse = webkit_uri_scheme_request_get_uri(anfrage);
    const auto inhalt = seitenInhalt(adresse ? adresse : "", lauf(daten).einstellungen().seite);
    if (!inhalt) {
        GError* fehler =
            g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Nicht Teil der Seite");
        webkit_uri_scheme_request_finish_error(anfrage, fehler);
        g_error_free(fehler);
        return;
    }
    beantworteAnfrage(anfrage, *inhalt, sicherheitsRichtlinie());
}

gboolean beiEntscheidung(WebKitWebView*, WebKitPolicyDecision* entscheidung,
                         WebKitPolicyDecisionType art, gpointer) {
    if (art == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(entscheidung);
        return TRUE;
    }
    if (art != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* aktion = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(entscheidung));
    const char* adresse = webkit_uri_request_get_uri(webkit_navigation_action_get_request(aktion));
    if (istSeitenAdresse(adresse ? adresse : "")) {
        webkit_policy_decision_use(entscheidung);
    } else {
        webkit_policy_decision_ignore(entscheidung);
    }
    return TRUE;
}

void beiNachricht(WebKitUserContentManager*, WebKitJavascriptResult* roh, gpointer daten) {
    lauf(daten).Nachricht(nachrichtText(roh));
}

gboolean beimDruecken(GtkWidget*, GdkEventButton* ereignis, gpointer daten) {
    if (ereignis->type == GDK_BUTTON_PRESS && ereignis->button == GDK_BUTTON_PRIMARY) {
        lauf(daten).druck = {true, ereignis->button, static_cast<gint>(ereignis->x_root),
                             static_cast<gint>(ereignis->y_root), ereignis->time};
    }
    return FALSE;
}

gboolean beimLoslassen(GtkWidget*, GdkEventButton* ereignis, gpointer daten) {
    if (ereignis->button == GDK_BUTTON_PRIMARY) lauf(daten).druck.unten = false;
    return FALSE;
}

void beiLadung(WebKitWebView*, WebKitLoadEvent ereignis, gpointer daten) {
    if (ereignis == WEBKIT_LOAD_COMMITTED) lauf(daten).LadungBeginnt();
    if (ereignis == WEBKIT_LOAD_FINISHED) lauf(daten).Geladen();
}

void beiProzessende(WebKitWebView*, WebKitWebProcessTerminationReason grund, gpointer daten) {
    if (grund != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) lauf(daten).SeiteAusgefallen();
}

WebKitUserContentManager* baueInhalte(GtkLauf& l) {
    WebKitUserContentManager* inhalte = webkit_user_content_manager_new();
    WebKitUserScript* skript = webkit_user_script_new(
        brueckenSkript(kanal()).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(inhalte, skript);
    webkit_user_script_unref(skript);
    const std::string signal = std::string("script-message-received::") + kanalName;
    g_signal_connect(inhalte, signal.c_str(), G_CALLBACK(beiNachricht), &l);
    webkit_user_content_manager_register_script_message_handler(inhalte, kanalName);
    return inhalte;
}

}  // namespace

WebKitWebView* neueAnsicht(GtkLauf& l) {
    l.kontext = neuerKontext();
    const std::string schema(seitenSchema);
    webkit_web_context_register_uri_scheme(l.kontext, schema.c_str(), beiSeitenAnfrage, &l,
                                           nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(
        webkit_web_context_get_security_manager(l.kontext), schema.c_str());

    // Without a graphics processor, WebKit's compositor runs GL in software and composes the
    // whole window again for every frame of an animation; painted without it, a frame redraws
    // only what changed. For one small page that is the cheaper way with a processor too. Set
    // before the view is made, which otherwise tries GL first (and says so when it has none).
    WebKitSettings* einstellungen = webkit_settings_new();
    webkit_settings_set_hardware_acceleration_policy(einstellungen,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    WebKitUserContentManager* inhalte = baueInhalte(l);
    auto* ansicht = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", l.kontext,
                                                 "user-content-manager", inhalte, "settings",
                                                 einstellungen, nullptr));
    g_object_unref(inhalte);
    g_object_unref(einstellungen);
    l.ansicht = ansicht;

    const Farbe farbe = farbeAus(l.einstellungen().hintergrund);
    const GdkRGBA grund{farbe.rot, farbe.gruen, farbe.blau, 1.0};
    webkit_web_view_set_background_color(ansicht, &grund);

    g_signal_connect(ansicht, "decide-policy", G_CALLBACK(beiEntscheidung), &l);
    g_signal_connect(ansicht, "load-changed", G_CALLBACK(beiLadung), &l);
    g_signal_connect(ansicht, "web-process-terminated", G_CALLBACK(beiProzessende), &l);
    g_signal_connect(ansicht, "button-press-event", G_CALLBACK(beimDruecken), &l);
    g_signal_connect(ansicht, "button-release-event", G_CALLBACK(beimLoslassen), &l);
    ohneKontextmenue(ansicht);
    webkit_web_view_load_uri(ansicht, std::string(seitenAdresse).c_str());
    return ansicht;
}

void GtkLauf::fuehreSkriptAus(const std::string& skript) {
    if (ansicht) quendrel::fuehreSkriptAus(ansicht, skript);
}

// A drag asked for after the button is up again would stick the window to the pointer.
void GtkLauf::ziehen() {
    if (!druck.unten) return;
    druck.unten = false;
    gtk_window_begin_move_drag(fenster, static_cast<gint>(druck.knopf), druck.x, druck.y,
                               druck.zeit);
}

void GtkLauf::ladeNeu() {
    if (ansicht) webkit_web_view_load_uri(ansicht, std::string(seitenAdresse).c_str());
}

}  // namespace quendrel
