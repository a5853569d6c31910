// A stand-in for the web view in the Windows shell's tests: a plain child window in the shell's
// client area whose page is a fixed script. Each load begins a document, calls App.Zustand
// through the bridge (call id 1), ends the load and, if asked to, requests a window height and
// fails once. Its top 48 pixels are a drag region. It reports through `melde`, one line each:
//   ansicht N     the N-th view of the process was made
//   ansicht frei  a view was given back
//   sichtbar ja   the shell said the view is seen (nein: not seen)
//   laden         the shell asked for the page
//   skript TEXT   the shell ran TEXT in the page
//   maus kopf     the primary button went down in the drag region (after the drag request)
//   maus seite    the primary button went down elsewhere
// Window thread only, like every web view.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/fenster/win/webansicht.hpp"

namespace quendrel::test {

inline constexpr wchar_t stellvertreterKlasse[] = L"QuendrelStellvertreterAnsicht";

struct StellvertreterSeite {
    std::optional<double> hoehe;            // asks for 440 x hoehe after each load
    std::optional<AnsichtAusfall> ausfall;  // fails so once, after the process's first load
    std::function<void(const std::string&)> melde;
};

std::unique_ptr<WebAnsicht> neueStellvertreterAnsicht(const AnsichtEinstellungen& einstellungen,
                                                      AnsichtRueckrufe rueckrufe,
                                                      const StellvertreterSeite& seite);

}  // namespace quendrel::test
