#include "app/fenster/win/webview2_laufzeit.hpp"

#include <algorithm>
#include <charconv>

namespace quendrel {

namespace {

constexpr std::string_view trenner = "\\/";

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

bool gleicherOrdner(std::string_view a, std::string_view b) {
    a = ohneEndtrenner(a);
    b = ohneEndtrenner(b);
    return std::ranges::equal(a, b,
                              [](char x, char y) { return ordnerZeichen(x) == ordnerZeichen(y); });
}

bool nennt(const LaufzeitVersion& v) {
    return v != LaufzeitVersion{};
}

void nimmAuf(std::vector<LaufzeitOrt>& orte, std::string_view versionTeil, std::string ordner) {
    const auto version = leseLaufzeitVersion(versionTeil);
    if (!version || !nennt(*version)) return;
    for (const auto& ort : orte) {
        if (gleicherOrdner(ort.ordner, ordner)) return;
    }
    orte.push_back({*version, std::move(ordner)});
}

std::string fehlerGrund(const LaufzeitLage& lage) {
    if (lage.befund == LaufzeitBefund::zuAlt && lage.neueste) {
        return "WebView2-Laufzeit " + versionText(*lage.neueste) + " ist zu alt, nötig ist " +
               versionText(mindestLaufzeit) + " oder neuer";
    }
    return "WebView2-Laufzeit fehlt";
}

}  // namespace

std::optional<LaufzeitVersion> leseLaufzeitVersion(std::string_view text) {
    LaufzeitVersion version;
    for (std::size_t i = 0; i < version.teile.size(); ++i) {
        const auto ende = i + 1 < version.teile.size() ? text.find('.') : text.size();
        if (ende == std::string_view::npos || ende == 0) return std::nullopt;
        const auto teil = text.substr(0, ende);
        if (teil.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        const auto [rest, fehler] =
            std::from_chars(teil.data(), teil.data() + teil.size(), version.teile[i]);
        if (fehler != std::errc{} || rest != teil.data() + teil.size()) return std::nullopt;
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
    std::vector<LaufzeitOrt> orte;
    for (const auto& f : fundstellen) {
        // The folder in use is what the runtime's own loader takes; the newest installed one
        // beside it may wait for the runtime's next start.
        if (!f.ordner.empty()) {
            nimmAuf(orte, letzterTeil(f.ordner), std::string(ohneEndtrenner(f.ordner)));
        }
        if (!f.ort.empty() && !f.version.empty()) {
            nimmAuf(orte, f.version, std::string(ohneEndtrenner(f.ort)) + '\\' + f.version);
        }
    }
    std::ranges::stable_sort(orte, std::ranges::greater{}, &LaufzeitOrt::version);
    return orte;
}

std::string laufzeitBibliothek(std::string_view ordner) {
    return std::string(ohneEndtrenner(ordner)) + "\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";
}

LaufzeitLage bewerteLaufzeit(std::span<const Fundstelle> fundstellen,
                             const std::function<bool(const std::string&)>& bibliothekDa) {
    LaufzeitLage lage;
    const auto orte = laufzeitOrte(fundstellen);
    if (!orte.empty()) lage.neueste = orte.front().version;
    for (const auto& ort : orte) {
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
    if (!nachfrage.fragen || !nachfrage.fragen(laufzeitFrage(lage))) {
        return grund + "; Installation abgelehnt";
    }
    if (!nachfrage.oeffnen || !nachfrage.oeffnen(laufzeitDownload)) {
        return grund +
               "; die Download-Seite ließ sich nicht öffnen: " + std::string(laufzeitDownload);
    }
    return grund + "; die Download-Seite ist geöffnet, nach der Installation Quendrel neu starten";
}

}  // namespace quendrel
