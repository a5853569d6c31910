#include "app/tray/toast_inhalt.hpp"

namespace quendrel {

namespace {

void alsText(std::string& aus, const std::string& text) {
    for (const char z : text) {
        switch (z) {
            case '&':
                aus += "&amp;";
                break;
            case '<':
                aus += "&lt;";
                break;
            case '>':
                aus += "&gt;";
                break;
            case '"':
                aus += "&quot;";
                break;
            case '\'':
                aus += "&apos;";
                break;
            default:
                // Control characters other than tab and line breaks are not allowed in XML
                // 1.0, even as references: the document would not load, and no toast appear.
                if (static_cast<unsigned char>(z) < 0x20 && z != '\t' && z != '\n' && z != '\r')
                    break;
                aus += z;
        }
    }
}

}  // namespace

std::string toastInhalt(const std::string& titel, const std::string& text) {
    std::string xml = "<toast><visual><binding template=\"ToastGeneric\"><text>";
    alsText(xml, titel);
    xml += "</text><text>";
    alsText(xml, text);
    xml += "</text></binding></visual></toast>";
    return xml;
}

}  // namespace quendrel
