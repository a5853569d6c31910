/*
 * Queries windows and sends close requests and mouse events over one Xlib connection. Searches
 * walk the window tree from the root and return handles that the other methods take. A window may
 * vanish between two calls, so X errors are swallowed and failed requests come back as empty
 * results. Methods that send something flush afterwards, because they await no reply that would
 * push the request out. The connection must be open before any window is queried.
 */
#include "x11_blick.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace quendrel::test {

namespace {

// Reads at most 1024 units of 32 bits, so 4096 bytes. A missing property, or one of another type
// than `art`, gives an empty string.
std::string textEigenschaft(Display* anzeige, Window fenster, const char* name, Atom art) {
    Atom typ = None;
    int format = 0;
    unsigned long anzahl = 0, rest = 0;
    unsigned char* daten = nullptr;
    const Atom eigenschaft = XInternAtom(anzeige, name, False);
    if (XGetWindowProperty(anzeige, fenster, eigenschaft, 0, 1024, False, art, &typ, &format,
                           &anzahl, &rest, &daten) != Success ||
        !daten) {
        return {};
    }
    std::string text(reinterpret_cast<char*>(daten), anzahl);
    XFree(daten);
    return text;
}

std::string titel(Display* anzeige, Window fenster) {
    const std::string utf8 = textEigenschaft(anzeige, fenster, "_NET_WM_NAME",
                                             XInternAtom(anzeige, "UTF8_STRING", False));
    // WM_NAME may come in several encodings, hence any type is accepted for it.
    return utf8.empty() ? textEigenschaft(anzeige, fenster, "WM_NAME", AnyPropertyType) : utf8;
}

// Client windows sit below the root, or below a window manager's frame.
void sammle(Display* anzeige, Window wurzel, std::string_view gesucht, int tiefe,
            std::vector<XFenster>& gefunden) {
    Window w = 0, eltern = 0;
    Window* kinder = nullptr;
    unsigned int anzahl = 0;
    if (!XQueryTree(anzeige, wurzel, &w, &eltern, &kinder, &anzahl)) return;
    for (unsigned int i = 0; i < anzahl; ++i) {
        // A match is not searched further, so a child carrying the same title is not listed beside
        // its parent.
        if (titel(anzeige, kinder[i]) == gesucht) {
            gefunden.push_back(kinder[i]);
        } else if (tiefe > 0) {
            sammle(anzeige, kinder[i], gesucht, tiefe - 1, gefunden);
        }
    }
    if (kinder) XFree(kinder);
}

// One colour channel of a TrueColor pixel, scaled to 0..255.
std::uint32_t kanal(unsigned long pixel, unsigned long maske) {
    // A mask of 0 has no lowest set bit to find and would lead to a division by 0 below.
    if (maske == 0) return 0;
    const int verschiebung = __builtin_ctzl(maske);
    const unsigned long groesste = maske >> verschiebung;
    // For a 5-bit red with mask 0xF800 the shift is 11 and the largest value 31, so 31 becomes 255
    // and 16 becomes 131.
    return static_cast<std::uint32_t>(((pixel & maske) >> verschiebung) * 255 / groesste);
}

// Windows come and go while a test looks at them; Xlib's default handler would end the test
// program on the first request for a window that has just gone. The request then simply
// yields nothing.
int uebergeheFehler(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

X11Blick::X11Blick() : anzeige_(XOpenDisplay(nullptr)) {
    // The handler applies to the whole process, including other Xlib connections in it. A lost
    // connection is not covered; Xlib handles that separately.
    XSetErrorHandler(uebergeheFehler);
}

X11Blick::~X11Blick() {
    if (anzeige_) XCloseDisplay(anzeige_);
}

std::vector<XFenster> X11Blick::fenster(std::string_view gesucht) {
    std::vector<XFenster> gefunden;
    // Depth 2 covers three levels: the root's children, their children and the level below that.
    sammle(anzeige_, DefaultRootWindow(anzeige_), gesucht, 2, gefunden);
    return gefunden;
}

bool X11Blick::sichtbar(XFenster fenster) {
    XWindowAttributes attribute{};
    // IsViewable requires the ancestors to be mapped as well; a mapped window inside an unmapped
    // frame does not count.
    return XGetWindowAttributes(anzeige_, fenster, &attribute) && attribute.map_state == IsViewable;
}

Rechteck X11Blick::lage(XFenster fenster) {
    XWindowAttributes attribute{};
    if (!XGetWindowAttributes(anzeige_, fenster, &attribute)) return {};
    int x = 0, y = 0;
    Window kind = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the window's origin is translated to the root.
    XTranslateCoordinates(anzeige_, fenster, DefaultRootWindow(anzeige_), 0, 0, &x, &y, &kind);
    return {x, y, attribute.width, attribute.height};
}

std::optional<Groessengrenzen> X11Blick::grenzen(XFenster fenster) {
    XSizeHints hinweise{};
    long gesetzt = 0;
    if (!XGetWMNormalHints(anzeige_, fenster, &hinweise, &gesetzt)) return std::nullopt;
    Groessengrenzen g;
    // The flags tell which fields the window really set; the others stay 0 in the result.
    if (hinweise.flags & PMinSize)
        g.minBreite = hinweise.min_width, g.minHoehe = hinweise.min_height;
    if (hinweise.flags & PMaxSize)
        g.maxBreite = hinweise.max_width, g.maxHoehe = hinweise.max_height;
    return g;
}

int X11Blick::symbolBreite(XFenster fenster) {
    Atom typ = None;
    int format = 0;
    unsigned long anzahl = 0, rest = 0;
    unsigned char* daten = nullptr;
    const Atom eigenschaft = XInternAtom(anzeige_, "_NET_WM_ICON", False);
    if (XGetWindowProperty(anzeige_, fenster, eigenschaft, 0, 1 << 20, False, XA_CARDINAL, &typ,
                           &format, &anzahl, &rest, &daten) != Success ||
        !daten)
        return 0;
    // Icons one after another: width, height, then width × height pixels (as longs).
    const auto* werte = reinterpret_cast<const unsigned long*>(daten);
    unsigned long groesste = 0;
    for (unsigned long i = 0; i + 2 <= anzahl;) {
        const unsigned long breite = werte[i], hoehe = werte[i + 1];
        // Stops at an empty icon or one whose pixels would run past the data, so the next header
        // is read only from inside it. Icons of 16×16 and 32×32 take 258 and 1026 values: i goes
        // 0, 258, 1284 and the result is 32.
        if (breite == 0 || hoehe == 0 || breite * hoehe > anzahl - i - 2) break;
        groesste = std::max(groesste, breite);
        i += 2 + breite * hoehe;
    }
    XFree(daten);
    return static_cast<int>(groesste);
}

std::optional<Bild> X11Blick::foto(XFenster fenster) {
    // XGetImage() fails for a window that is not viewable. One that disappears or shrinks after
    // this check makes it return null, which also ends in no picture.
    if (!sichtbar(fenster)) return std::nullopt;
    const Rechteck r = lage(fenster);
    const auto freigeben = [](XImage* bild) { XDestroyImage(bild); };
    std::unique_ptr<XImage, decltype(freigeben)> roh(
        XGetImage(anzeige_, fenster, 0, 0, static_cast<unsigned>(r.breite),
                  static_cast<unsigned>(r.hoehe), AllPlanes, ZPixmap),
        freigeben);
    if (!roh) return std::nullopt;
    Bild bild{r.breite, r.hoehe, {}};
    bild.pixel.reserve(static_cast<std::size_t>(r.breite) * r.hoehe);
    for (int y = 0; y < r.hoehe; ++y) {
        for (int x = 0; x < r.breite; ++x) {
            const unsigned long p = XGetPixel(roh.get(), x, y);
            // The masks come from the image, so the result is 0xRRGGBB whatever the server's pixel
            // layout: red 255, green 128 and blue 0 give 0xFF8000.
            bild.pixel.push_back(kanal(p, roh->red_mask) << 16 | kanal(p, roh->green_mask) << 8 |
                                 kanal(p, roh->blue_mask));
        }
    }
    return bild;
}

// Only a request: the program decides whether it closes, so a caller has to wait for the effect.
// With an empty event mask the message goes to the client that created the window.
void X11Blick::schliessen(XFenster fenster) {
    XEvent ereignis{};
    ereignis.xclient.type = ClientMessage;
    ereignis.xclient.window = fenster;
    ereignis.xclient.message_type = XInternAtom(anzeige_, "WM_PROTOCOLS", False);
    ereignis.xclient.format = 32;
    ereignis.xclient.data.l[0] =
        static_cast<long>(XInternAtom(anzeige_, "WM_DELETE_WINDOW", False));
    ereignis.xclient.data.l[1] = CurrentTime;
    XSendEvent(anzeige_, fenster, False, NoEventMask, &ereignis);
    XFlush(anzeige_);
}

bool X11Blick::hatZeiger() {
    int ereignis = 0, fehler = 0, haupt = 0, neben = 0;
    return XTestQueryExtension(anzeige_, &ereignis, &fehler, &haupt, &neben);
}

void X11Blick::bewegeZeiger(int x, int y) {
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the event happens at
    // once.
    XTestFakeMotionEvent(anzeige_, DefaultScreen(anzeige_), x, y, CurrentTime);
    XFlush(anzeige_);
}

// The button stays down until lasseKnopfLos(); a click needs both calls and lands where the
// pointer is.
void X11Blick::drueckeKnopf(int knopf) {
    XTestFakeButtonEvent(anzeige_, static_cast<unsigned>(knopf), True, CurrentTime);
    XFlush(anzeige_);
}

void X11Blick::lasseKnopfLos(int knopf) {
    XTestFakeButtonEvent(anzeige_, static_cast<unsigned>(knopf), False, CurrentTime);
    XFlush(anzeige_);
}

std::vector<XFenster> X11Blick::aufklapper() {
    std::vector<XFenster> gefunden;
    Window w = 0, eltern = 0;
    Window* kinder = nullptr;
    unsigned int anzahl = 0;
    // Looking at the root's direct children is enough, as window managers put no frame around
    // override-redirect windows. The server lists them from bottom to top, so the topmost popup
    // comes last.
    if (!XQueryTree(anzeige_, DefaultRootWindow(anzeige_), &w, &eltern, &kinder, &anzahl))
        return gefunden;
    for (unsigned int i = 0; i < anzahl; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(anzeige_, kinder[i], &a) && a.override_redirect &&
            a.map_state == IsViewable)
            gefunden.push_back(kinder[i]);
    }
    if (kinder) XFree(kinder);
    return gefunden;
}

}  // namespace quendrel::test
