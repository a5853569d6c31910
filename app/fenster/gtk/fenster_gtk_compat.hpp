// Every difference between WebKitGTK versions, and between the displays GDK runs on, that the
// window backend meets is settled here, so the rest of the backend is written against one API.
#pragma once

#include <string>
#include <string_view>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace quendrel {

// A fresh web context that keeps nothing on disk and runs its web processes sandboxed.
WebKitWebContext* neuerKontext();

// The text a page posted to a script message handler; empty for anything but a string.
std::string nachrichtText(WebKitJavascriptResult* nachricht);

// Answers a request of the page's scheme with an HTML body and the given
// Content-Security-Policy. `inhalt` must outlive the request.
void beantworteAnfrage(WebKitURISchemeRequest* anfrage, std::string_view inhalt,
                       std::string_view richtlinie);

// Runs a script in the page's main world, without waiting for or looking at its result.
void fuehreSkriptAus(WebKitWebView* ansicht, const std::string& skript);

// Makes the loss of the display's connection call `beiVerlust` on the GTK thread, which must end
// the main loop, where GDK would end the process with status 1 at once. Once per process.
void beiAnzeigeverlust(GdkDisplay* anzeige, void (*beiVerlust)());

// Keeps the web view from showing a context menu: WebKit's own offers Back, Forward and Reload,
// in English, which have no place in the dashboard.
void ohneKontextmenue(WebKitWebView* ansicht);

}  // namespace quendrel
