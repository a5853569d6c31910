// The WebView2 view with the start of its environment as a seam: the program starts the
// installed runtime, tests a stand-in runtime of their own. Window's thread only, as every
// call of a WebAnsicht.
#pragma once

#include <functional>
#include <memory>

#include "app/fenster/win/webansicht.hpp"
#include "app/fenster/win/webview2_lader_win.hpp"
#include "app/fenster/win/webview2_win.hpp"

namespace quendrel {

// Starts creating an environment and hands it to `fertig` then (or at once). S_OK when started;
// otherwise the failure (with its reason where known), and `fertig` is not called.
using UmgebungsStart = std::function<UmgebungsAnfang(
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fertig)>;

// The runtime the search finds (webview2_lader_win.hpp), with the user data folder
// %LOCALAPPDATA%\Quendrel\WebView2.
UmgebungsStart installierteUmgebung();

std::unique_ptr<WebAnsicht> neueWebAnsicht(const AnsichtEinstellungen& einstellungen,
                                           AnsichtRueckrufe rueckrufe, const UmgebungsStart& start);

}  // namespace quendrel
