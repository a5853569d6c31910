#include "app/autostart/autostart_eintrag.hpp"

namespace quendrel {

namespace {

std::string_view ohneRand(std::string_view s) {
    const auto anfang = s.find_first_not_of(" \t\r");
    if (anfang == std::string_view::npos) return {};
    const auto ende = s.find_last_not_of(" \t\r");
    return s.substr(anfang, ende - anfang + 1);
}

}  // namespace

std::string execZeile(std::string_view programm) {
    // Two layers: the Exec quoting (backslash before " ` $ \, %% for %), then the escapes of a
    // desktop-entry string value (\\ \n \t \r), which a reader undoes first.
    std::string zitiert = "\"";
    for (char c : programm) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') zitiert += '\\';
        if (c == '%') zitiert += '%';
        zitiert += c;
    }
    zitiert += "\" --hintergrund";

    std::string wert;
    for (char c : zitiert) {
        switch (c) {
            case '\\':
                wert += "\\\\";
                break;
            case '\n':
                wert += "\\n";
                break;
            case '\t':
                wert += "\\t";
                break;
            case '\r':
                wert += "\\r";
                break;
            default:
                wert += c;
        }
    }
    return wert;
}

std::string autostartEintrag(std::string_view programm) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Quendrel\n"
           "Comment=Verbrauchsanzeige für Claude Code\n"
           "Exec=" +
           execZeile(programm) +
           "\n"
           "Icon=quendrel\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool eintragVersteckt(std::string_view text) {
    bool inHauptgruppe = false;
    while (!text.empty()) {
        const auto ende = text.find('\n');
        const std::string_view zeile = ohneRand(text.substr(0, ende));
        text = ende == std::string_view::npos ? std::string_view{} : text.substr(ende + 1);
        if (zeile.starts_with('[')) {
            inHauptgruppe = zeile == "[Desktop Entry]";
            continue;
        }
        const auto gleich = zeile.find('=');
        if (!inHauptgruppe || gleich == std::string_view::npos) continue;
        if (ohneRand(zeile.substr(0, gleich)) == "Hidden" &&
            ohneRand(zeile.substr(gleich + 1)) == "true")
            return true;
    }
    return false;
}

}  // namespace quendrel
