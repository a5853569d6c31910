// Looks at and acts on the X server the tests run on ($DISPLAY), the way a user or a window
// manager would: find a window by its title, see whether it is mapped, where it is and how
// large, read its size hints, grab its pixels, ask it to close, move and press the mouse.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct _XDisplay;  // Xlib's Display, kept out of this header

namespace quendrel::test {

using XFenster = unsigned long;

struct Rechteck {
    int x = 0;
    int y = 0;
    int breite = 0;
    int hoehe = 0;
};

// The size limits a window sets for the window manager (WM_NORMAL_HINTS); 0 where unset.
struct Groessengrenzen {
    int minBreite = 0;
    int minHoehe = 0;
    int maxBreite = 0;
    int maxHoehe = 0;
};

// Pixels as 0xRRGGBB, row by row.
struct Bild {
    int breite = 0;
    int hoehe = 0;
    std::vector<std::uint32_t> pixel;

    std::uint32_t an(int x, int y) const { return pixel[static_cast<std::size_t>(y) * breite + x]; }
};

class X11Blick {
public:
    X11Blick();  // connects to $DISPLAY; see verbunden()
    ~X11Blick();
    X11Blick(const X11Blick&) = delete;
    X11Blick& operator=(const X11Blick&) = delete;

    bool verbunden() const { return anzeige_ != nullptr; }

    // The top-level client windows whose title (_NET_WM_NAME, else WM_NAME) is `titel`,
    // mapped or not.
    std::vector<XFenster> fenster(std::string_view titel);
    bool sichtbar(XFenster fenster);
    Rechteck lage(XFenster fenster);  // in root window coordinates
    std::optional<Groessengrenzen> grenzen(XFenster fenster);
    // The width of the largest icon the window gives the window manager (_NET_WM_ICON), 0 if
    // it gives none.
    int symbolBreite(XFenster fenster);
    std::optional<Bild> foto(XFenster fenster);  // the window's content; none unless mapped

    // What a window manager sends when the user clicks the close button.
    void schliessen(XFenster fenster);

    // The mouse, through the XTEST extension, in root coordinates. hatZeiger() is false when
    // the server lacks XTEST.
    bool hatZeiger();
    void bewegeZeiger(int x, int y);
    void drueckeKnopf(int knopf = 1);  // 1 the primary button, 3 the secondary
    void lasseKnopfLos(int knopf = 1);

    // Mapped windows that bypass the window manager: menus, tooltips and other popups.
    std::vector<XFenster> aufklapper();

private:
    ::_XDisplay* anzeige_ = nullptr;
};

}  // namespace quendrel::test
