#include "display/protokoll.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace quendrel {
namespace {

TEST(Protokoll, HelloIsTheFixed36Bytes) {
    EXPECT_EQ(halloZeile, "{\"typ\":\"hallo\",\"begleiter\":\"1.1.0\"}\n");
    EXPECT_EQ(halloZeile.size(), 36u);
}

struct antwortFall {
    const char* zeile;
    bool antwort;
    const char* firmware;
};

TEST(Protokoll, RecognisesTheReplyAndItsFirmware) {
    const antwortFall faelle[] = {
        {R"({"geraet":"quendrel","fw":"1.4.2"})", true, "1.4.2"},
        {"{\"geraet\":\"quendrel\",\"fw\":\"1.4.2\"}\r\n", true, "1.4.2"},
        {"   \t{\"quendrel\":true,\"fw\":\"x\"}", true, "x"},
        {"\xC2\xA0{\"fw\":\"a\",\"q\":\"quendrel\"}\xE2\x80\xA9", true, "a"},
        {R"({"fw":"quendrel-2"})", true, "quendrel-2"},
        {R"({"quendrel":1,"fw":"caf\u00e9 \"b\""})", true, "caf\xC3\xA9 \"b\""},
        {R"({"geraet":"quendrel","FW":"2.0"})", true, "2.0"},
        // the marker is enough; the firmware needs one valid object with a string "fw"
        {R"({"geraet":"quendrel","fw":"1.0")", true, ""},
        {R"({"geraet":"quendrel","fw":"1.0"} mehr)", true, ""},
        {R"({"geraet":"quendrel","fw":3})", true, ""},
        {R"({"geraet":"quendrel","fw":null})", true, ""},
        {R"({"geraet":"quendrel"})", true, ""},
        {R"({quendrel)", true, ""},
        // not a reply
        {R"(["quendrel"])", false, ""},
        {R"(quendrel {"fw":"1"})", false, ""},
        {R"({"geraet":"display","fw":"1"})", false, ""},
        {R"({"geraet":"Quendrel"})", false, ""},
        {R"({"geraet":"QUENDREL"})", false, ""},
        {"\xE2\x80\x8B{\"geraet\":\"quendrel\"}", false, ""},  // zero-width space is no space
        {"", false, ""},
        {" \r\n", false, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeile);
        EXPECT_EQ(istAntwort(f.zeile), f.antwort);
        if (f.antwort) {
            EXPECT_EQ(firmwareAus(f.zeile), f.firmware);
        }
    }
}

TEST(Protokoll, TrimsAsciiAndUnicodeSpaceOnly) {
    const std::pair<const char*, const char*> faelle[] = {
        {" \t\v\f a b \r\n", "a b"},
        {"\xC2\x85x\xC2\xA0", "x"},                                  // NEL, no-break space
        {"\xE3\x80\x80x\xE2\x80\x8A\xE2\x80\xAF\xE1\x9A\x80", "x"},  // ideographic, hair, ...
        {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},                          // zero-width space stays
        {"\xC2x\xC2", "\xC2x\xC2"},                                  // broken bytes stay
        {"\xC0\xA0x", "\xC0\xA0x"},                                  // overlong space stays
        {"\r\n", ""},
        {"", ""},
    };
    for (const auto& [roh, getrimmt] : faelle) EXPECT_EQ(trimmen(roh), getrimmt) << roh;
}

TEST(Protokoll, DataLineIsTheSummaryJsonAndOneLf) {
    Zusammenfassung z;
    z.Typ = "daten";
    z.Projekte = std::vector<rang>{{"R&D\ttools", 5}};
    z.Limits = LimitWerte{LimitWert{23, 134}, std::nullopt};
    const std::string zeile = datenZeile(z);
    EXPECT_EQ(zeile, *alsJson(z) + "\n");
    EXPECT_EQ(zeile.find_first_of("\r\n"), zeile.size() - 1);

    z.Limits->H5->P = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(datenZeile(z), "\n");
}

}  // namespace
}  // namespace quendrel
