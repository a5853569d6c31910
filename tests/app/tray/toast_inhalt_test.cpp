// The toast's template: the title and the text land as its two lines, as text, whatever they
// hold.
#include "app/tray/toast_inhalt.hpp"

#include <gtest/gtest.h>

namespace quendrel {
namespace {

std::string vorlage(const std::string& titel, const std::string& text) {
    return "<toast><visual><binding template=\"ToastGeneric\"><text>" + titel + "</text><text>" +
           text + "</text></binding></visual></toast>";
}

TEST(ToastInhalt, TitelUndTextAlsText) {
    struct Fall {
        std::string titel, text, titelXml, textXml;
    };
    const Fall faelle[] = {
        // What the warnings say, umlauts and all, as it is.
        {"5-Stunden-Limit bei 80 %", "82 % verbraucht · Reset in 1 Std 12 Min",
         "5-Stunden-Limit bei 80 %", "82 % verbraucht · Reset in 1 Std 12 Min"},
        {"", "", "", ""},
        // Markup stays text: no element, attribute or entity of its own.
        {"a < b & c > d", "</text></binding><image src=\"x\"/>", "a &lt; b &amp; c &gt; d",
         "&lt;/text&gt;&lt;/binding&gt;&lt;image src=&quot;x&quot;/&gt;"},
        {"&amp; schon", "'x'", "&amp;amp; schon", "&apos;x&apos;"},
        // Characters that XML 1.0 forbids would make the document unreadable; line breaks and
        // tabs are allowed.
        {std::string("a\x01"
                     "b\x1f"
                     "c") +
             '\0' + "d",
         "Zeile 1\nZeile 2\tTab\r", "abcd", "Zeile 1\nZeile 2\tTab\r"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(toastInhalt(f.titel, f.text), vorlage(f.titelXml, f.textXml)) << f.titel;
}

}  // namespace
}  // namespace quendrel
