/*
 * Decides from plain texts which WebView2 runtime can be used, and words what the user reads when
 * none can. Two paths build a LaufzeitLage: bewerteLaufzeit orders the registered folders through
 * laufzeitOrte and keeps those that pass its checks, while bewerteVorgabe judges a single folder,
 * such as the one leseVorgaben yields. nimmLadeprogramm can then raise an existing result.
 * pruefeLaufzeit comes last, since it reads the finished result and turns it into either nothing
 * or an error text. No state is kept between calls; it all travels in arguments and return values.
 */
#include "app/fenster/win/webview2_laufzeit.hpp"

#include <algorithm>
#include <charconv>

namespace quendrel {

namespace {

constexpr std::string_view trenner = "\\/";

// The result is a view into the caller's text, so that text must outlive it. Repeated separators
// go too: "C:\a\\/" becomes "C:\a", and a text of separators alone becomes empty.
std::string_view ohneEndtrenner(std::string_view pfad) {
    while (!pfad.empty() && trenner.find(pfad.back()) != std::string_view::npos) {
        pfad.remove_suffix(1);
    }
    return pfad;
}

std::string_view letzterTeil(std::string_view pfad) {
    pfad = ohneEndtrenner(pfad);
    const auto stelle = pfad.find_last_of(trenner);
    return stelle == std::string_view::npos ? pfad : pfad.substr(stelle + 1);
}

// Windows compares folder names without regard to ASCII case and takes either separator.
char ordnerZeichen(char c) {
    if (c == '/') return '\\';
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c;
}

// Letters outside ASCII are compared byte by byte, so two folders that differ in the case of an
// umlaut count as different.
bool gleicherOrdner(std::string_view a, std::string_view b) {
    a = ohneEndtrenner(a);
    b = ohneEndtrenner(b);
    return std::ranges::equal(a, b,
                              [](char x, char y) { return ordnerZeichen(x) == ordnerZeichen(y); });
}

bool nennt(const LaufzeitVersion& v) {
    return v != LaufzeitVersion{};
}

// The rank rides along just for sorting in laufzeitOrte and is dropped from the result.
struct gefunden {
    int rang;
    LaufzeitOrt ort;
};

void nimmAuf(std::vector<gefunden>& orte, int rang, std::string_view versionTeil,
             std::string ordner) {
    const auto version = leseLaufzeitVersion(versionTeil);
    if (!version || !nennt(*version)) return;
    // The first entry for a folder wins and keeps its rank and version, so the order in which the
    // caller adds entries decides between duplicates.
    for (const auto& g : orte) {
        if (gleicherOrdner(g.ort.ordner, ordner)) return;
    }
    orte.push_back({rang, {*version, std::move(ordner)}});
}

std::string_view ohneRand(std::string_view text) {
    const auto anfang = text.find_first_not_of(" \t");
    if (anfang == std::string_view::npos) return {};
    // Once a first character other than a blank is known, a last one exists as well, so the length
    // cannot underflow.
    return text.substr(anfang, text.find_last_not_of(" \t") - anfang + 1);
}

bool istAbsolut(std::string_view pfad) {
    const bool laufwerk =
        pfad.size() >= 3 && pfad[1] == ':' && trenner.find(pfad[2]) != std::string_view::npos &&
        ((pfad[0] >= 'A' && pfad[0] <= 'Z') || (pfad[0] >= 'a' && pfad[0] <= 'z'));
    // Accepts "C:\x", "c:/x" and paths with two leading separators of the same kind. "C:x" and
    // "\x" are not absolute here, because they depend on a current folder or drive.
    return laufwerk || pfad.starts_with("\\\\") || pfad.starts_with("//");
}

// The stable Edge browser's folders, which hold a WebView2 library that hosts may not use.
bool istEdgeBrowser(std::string_view ordner) {
    std::string vergleich;
    for (const char c : ordner) vergleich += ordnerZeichen(c);
    // The added separator lets a path that ends in "\Edge\Application" match as well, not just the
    // version folders below it. Case and slashes were already evened out by ordnerZeichen.
    vergleich += '\\';
    return vergleich.find("\\edge\\application\\") != std::string::npos;
}

std::string fehlerGrund(const LaufzeitLage& lage) {
    const std::string wo = lage.vorgabe.empty() ? "" : " im vorgegebenen Ordner " + lage.vorgabe;
    if (lage.befund == LaufzeitBefund::zuAlt && lage.neueste) {
        return "WebView2-Laufzeit " + versionText(*lage.neueste) + wo + " ist zu alt, nötig ist " +
               versionText(mindestLaufzeit) + " oder neuer";
    }
    if (!lage.vorgabe.empty()) return "keine nutzbare WebView2-Laufzeit" + wo;
    return "WebView2-Laufzeit fehlt";
}

// The override names the folder: installing the runtime would change nothing.
std::string vorgabeMeldung(const LaufzeitLage& lage) {
    return "Quendrel zeigt sein Fenster mit der Microsoft Edge WebView2-Laufzeit an. Die "
           "Umgebungsvariable WEBVIEW2_BROWSER_EXECUTABLE_FOLDER oder die Richtlinie "
           "BrowserExecutableFolder verlangt die Laufzeit aus dem Ordner \"" +
           lage.vorgabe + "\", doch dort ist " +
           (lage.befund == LaufzeitBefund::zuAlt && lage.neueste
                ? "nur Version " + versionText(*lage.neueste) + ", Quendrel braucht " +
                      versionText(mindestLaufzeit) + " oder neuer."
                : "keine Laufzeit, die WebView2-Programme nutzen können.") +
           "\n\nQuendrel kann sein Fenster so nicht zeigen und endet.";
}

}  // namespace

std::optional<LaufzeitVersion> leseLaufzeitVersion(std::string_view text) {
    LaufzeitVersion version;
    for (std::size_t i = 0; i < version.teile.size(); ++i) {
        // The first three parts end at a dot and the fourth takes all that is left. For
        // "1.2.3.4.5" the fourth part is therefore "4.5", which the digit check refuses.
        const auto ende = i + 1 < version.teile.size() ? text.find('.') : text.size();
        if (ende == std::string_view::npos || ende == 0) return std::nullopt;
        const auto teil = text.substr(0, ende);
        if (teil.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        const auto [rest, fehler] =
            std::from_chars(teil.data(), teil.data() + teil.size(), version.teile[i]);
        // Digits alone are not enough: 4294967296 does not fit 32 bits, and from_chars reports it
        // as out of range.
        if (fehler != std::errc{} || rest != teil.data() + teil.size()) return std::nullopt;
        // After the last part, ende equals the text's size, and removing one more character than
        // the text holds would be undefined; the minimum prevents that.
        text.remove_prefix(std::min(text.size(), ende + 1));
    }
    return version;
}

std::string versionText(const LaufzeitVersion& version) {
    std::string text;
    for (const auto teil : version.teile) {
        if (!text.empty()) text += '.';
        text += std::to_string(teil);
    }
    return text;
}

std::vector<LaufzeitOrt> laufzeitOrte(std::span<const Fundstelle> fundstellen) {
    std::vector<gefunden> alle;
    for (const auto& f : fundstellen) {
        // The folder in use is what the runtime's own loader takes; the newest installed one
        // beside it may wait for the runtime's next start.
        if (!f.ordner.empty()) {
            // The version comes from the folder's own name here, so a folder whose last part is
            // not a full version is dropped by nimmAuf.
            nimmAuf(alle, f.rang, letzterTeil(f.ordner), std::string(ohneEndtrenner(f.ordner)));
        }
        if (!f.ort.empty() && !f.version.empty()) {
            // When the version in use is also the newest, both entries build the same path and
            // nimmAuf keeps the first.
            nimmAuf(alle, f.rang, f.version, std::string(ohneEndtrenner(f.ort)) + '\\' + f.version);
        }
    }
    // A channel found is taken before any later one, however new that is.
    std::ranges::stable_sort(alle, [](const gefunden& a, const gefunden& b) {
        return a.rang != b.rang ? a.rang < b.rang : a.ort.version > b.ort.version;
    });
    std::vector<LaufzeitOrt> orte;
    for (auto& g : alle) orte.push_back(std::move(g.ort));
    return orte;
}

std::string laufzeitBibliothek(std::string_view ordner) {
    return std::string(ohneEndtrenner(ordner)) + "\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";
}

LaufzeitLage bewerteLaufzeit(std::span<const Fundstelle> fundstellen,
                             const std::function<bool(const std::string&)>& bibliothekDa) {
    LaufzeitLage lage;
    const auto orte = laufzeitOrte(fundstellen);
    // All places are searched for the highest version because the list is sorted by rank first, so
    // its front need not be the newest.
    for (const auto& ort : orte) {
        if (!lage.neueste || ort.version > *lage.neueste) lage.neueste = ort.version;
    }
    for (const auto& ort : orte) {
        // The version is tested first, so the callback is not asked about runtimes that are too
        // old. An empty callback leaves nothing usable.
        if (ort.version >= mindestLaufzeit && bibliothekDa &&
            bibliothekDa(laufzeitBibliothek(ort.ordner))) {
            lage.nutzbar.push_back(ort);
        }
    }
    if (!lage.nutzbar.empty()) {
        lage.befund = LaufzeitBefund::bereit;
    } else if (lage.neueste && *lage.neueste < mindestLaufzeit) {
        lage.befund = LaufzeitBefund::zuAlt;
    }
    return lage;
}

LaufzeitVorgaben leseVorgaben(const std::optional<std::string>& ordner,
                              const std::optional<std::string>& kanal,
                              std::string_view programmOrdner) {
    LaufzeitVorgaben vorgaben;
    // An override of blanks alone counts as none, just like an absent one.
    const std::string_view text = ordner ? ohneRand(*ordner) : std::string_view{};
    if (!text.empty()) {
        vorgaben.browserOrdner = istAbsolut(text) ? std::string(ohneEndtrenner(text))
                                                  : std::string(ohneEndtrenner(programmOrdner)) +
                                                        '\\' + std::string(ohneEndtrenner(text));
    }
    vorgaben.umgekehrt = kanal && ohneRand(*kanal) == "1";
    return vorgaben;
}

LaufzeitLage bewerteVorgabe(const std::string& ordner, std::optional<LaufzeitVersion> version) {
    LaufzeitLage lage;
    lage.vorgabe = ordner;
    lage.neueste = version;
    // The folder and version stay recorded even when refused, so pruefeLaufzeit can name the
    // folder and does not offer a download.
    if (!version || istEdgeBrowser(ordner)) return lage;
    if (*version < mindestLaufzeit) {
        lage.befund = LaufzeitBefund::zuAlt;
        return lage;
    }
    lage.befund = LaufzeitBefund::bereit;
    lage.nutzbar.push_back({*version, std::string(ohneEndtrenner(ordner)), true});
    return lage;
}

void nimmLadeprogramm(LaufzeitLage& lage, const std::string& bibliothek,
                      std::optional<LaufzeitVersion> version) {
    if (!version || !nennt(*version)) return;
    if (!lage.neueste || *version > *lage.neueste) lage.neueste = version;
    // This can make a result ready while its list of usable folders stays empty, so code that
    // starts the runtime must look at ladeprogramm as well.
    if (*version >= mindestLaufzeit) {
        lage.ladeprogramm = bibliothek;
        lage.befund = LaufzeitBefund::bereit;
    } else if (lage.befund == LaufzeitBefund::fehlt) {
        lage.befund = LaufzeitBefund::zuAlt;
    }
}

std::optional<LaufzeitVersion> leseAngeboteneVersion(std::string_view text) {
    // Without a space, find yields npos and substr takes the whole text, so a plain version passes
    // too.
    return leseLaufzeitVersion(text.substr(0, text.find(' ')));
}

std::string fehlendeFunktion(const LaufzeitOrt& ort) {
    return "der WebView2-Laufzeit " + versionText(ort.version) + " in " + ort.ordner +
           " fehlt die Funktion CreateWebViewEnvironmentWithOptionsInternal, über die Quendrel "
           "sie ohne Microsofts Ladeprogramm startet; mit WebView2Loader.dll aus Microsofts "
           "WebView2-SDK neben quendrel.exe startet Quendrel sie über dieses";
}

std::string laufzeitFrage(const LaufzeitLage& lage) {
    std::string frage = "Quendrel zeigt sein Fenster mit der Microsoft Edge WebView2-Laufzeit an. ";
    if (lage.befund == LaufzeitBefund::zuAlt && lage.neueste) {
        frage += "Installiert ist Version " + versionText(*lage.neueste) + ", Quendrel braucht " +
                 versionText(mindestLaufzeit) + " oder neuer.";
    } else {
        frage += "Sie ist auf diesem Computer nicht installiert.";
    }
    return frage + "\n\nSoll die Download-Seite von Microsoft jetzt geöffnet werden?";
}

std::optional<std::string> pruefeLaufzeit(const LaufzeitLage& lage, const Nachfrage& nachfrage) {
    if (lage.befund == LaufzeitBefund::bereit) return std::nullopt;
    const std::string grund = fehlerGrund(lage);
    // This branch comes before the question, so with an override neither fragen nor oeffnen is
    // called.
    if (!lage.vorgabe.empty()) {
        if (nachfrage.melden) nachfrage.melden(vorgabeMeldung(lage));
        return grund;
    }
    if (!nachfrage.fragen || !nachfrage.fragen(laufzeitFrage(lage))) {
        return grund + "; Installation abgelehnt";
    }
    // Reached after a yes. An empty or failing oeffnen puts the address into the error text, so
    // the user can still open it by hand.
    if (!nachfrage.oeffnen || !nachfrage.oeffnen(laufzeitDownload)) {
        return grund +
               "; die Download-Seite ließ sich nicht öffnen: " + std::string(laufzeitDownload);
    }
    return grund + "; die Download-Seite ist geöffnet, nach der Installation Quendrel neu starten";
}

}  // namespace quendrel
