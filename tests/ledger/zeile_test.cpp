#include <gtest/gtest.h>

#include "ledger/bereinigen.hpp"
#include "ledger/vorfilter.hpp"
#include "ledger/zeile.hpp"

namespace quendrel {
namespace {

TEST(Bereinigt, RepairsCharactersAndRangesButNotStructure) {
    const std::pair<std::string, std::string> faelle[] = {
        {R"({"a":"ok","b":[1,-2,true,null]})", R"({"a":"ok","b":[1,-2,true,null]})"},
        {"{\"a\":\"x\xFFy\"}", "{\"a\":\"x\xEF\xBF\xBDy\"}"},
        {"{\"a\":\"\xF0\x9F\x98\"}", "{\"a\":\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"}"},
        {"{\"a\":\"\xC0\xAF\"}", "{\"a\":\"\xEF\xBF\xBD\xEF\xBF\xBD\"}"},  // overlong
        {"{\"a\":\"\xED\xA0\x80\"}",
         "{\"a\":\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"}"},  // surrogate
        {"{\"a\":\"\xF0\x9F\x98\x80\"}", "{\"a\":\"\xF0\x9F\x98\x80\"}"},
        {R"({"a":"\ud83d"})", R"({"a":"\ufffd"})"},
        {R"({"a":"\ud83dx\ude00"})", R"({"a":"\ufffdx\ufffd"})"},
        {R"({"a":"\ud83d\ude00"})", R"({"a":"\ud83d\ude00"})"},
        {R"({"a":"\ud83d\ud83d\ude00"})", R"({"a":"\ufffd\ud83d\ude00"})"},
        {R"({"a":"\\ud83d"})", R"({"a":"\\ud83d"})"},  // an escaped backslash, no escape
        {R"({"a":1e400,"b":12345678901234567890123,"c":1.5})", R"({"a":0.5,"b":0.5,"c":0.5})"},
        {R"({"a":9223372036854775807,"b":-9223372036854775808})",
         R"({"a":9223372036854775807,"b":-9223372036854775808})"},
        {R"({"a":9223372036854775808,"b":-9223372036854775809})", R"({"a":0.5,"b":0.5})"},
        {R"({"a":01,"b":1.,"c":-,"d":"1e400"})", R"({"a":01,"b":1.,"c":-,"d":"1e400"})"},
        {R"({"a":"unclosed)", R"({"a":"unclosed)"},
        {R"({"a":"\u12)", R"({"a":"\u12)"},
    };
    for (const auto& [ein, aus] : faelle) EXPECT_EQ(bereinigt(ein), aus) << ein;
}

// The block test works sixteen bytes at a time: every key is tried at every offset within
// and across blocks, and near the end of the line.
TEST(SchluesselSpuren, FindsKeysAtEveryOffset) {
    const std::pair<std::string, unsigned> schluessel[] = {
        {"\"cwd\"", spurCwd},
        {"\"usage\"", spurUsage | spurUsageBeliebig},
        {"\"uSaGe\"", spurUsageBeliebig},
        {"\\u0075", spurUsageBeliebig},
        {"\\u0047", spurUsageBeliebig},
        {"\\u001b", 0},
        {"\"cwd \"", 0},
        {"\\\"usage\\\"", 0},
        {"\"usag\"", 0},
    };
    for (const auto& [text, spur] : schluessel)
        for (std::size_t vorne = 0; vorne < 40; ++vorne)
            for (std::size_t hinten : {0, 1, 5, 21, 40}) {
                const std::string zeile = std::string(vorne, 'x') + text + std::string(hinten, 'y');
                EXPECT_EQ(schluesselSpuren(zeile), spur) << zeile;
            }
    EXPECT_EQ(schluesselSpuren(R"({"cwd":"/x","message":{"usage":{}}})"),
              spurCwd | spurUsage | spurUsageBeliebig);
    EXPECT_EQ(schluesselSpuren(""), 0u);
}

std::optional<jsonZeile> lies(zeilenLeser& leser, const std::string& text) {
    const std::string gepolstert = text + std::string(simdjson::SIMDJSON_PADDING, 'z');
    return leser.lies(std::string_view(gepolstert).substr(0, text.size()));
}

TEST(ZeilenLeser, ReadsTheMembersAndKeepsTextsAcrossFallback) {
    zeilenLeser leser;
    auto z = lies(leser, R"({"Type":"assistant","CWD":"/p","requestId":"r","message":)"
                         R"({"id":"m","model":"x","USAGE":{"input_tokens":1,)"
                         R"("output_tokens":-2,"cache_creation_input_tokens":null,)"
                         R"("Cache_Read_Input_Tokens":4}}})");
    ASSERT_TRUE(z && z->Message && z->Message->Usage);
    EXPECT_EQ(z->Type, "assistant");
    EXPECT_EQ(z->Cwd, "/p");
    EXPECT_EQ(z->RequestID, "r");
    EXPECT_EQ(z->Message->ID, "m");
    const nutzung& n = *z->Message->Usage;
    EXPECT_EQ(std::tie(n.Input, n.Output, n.CacheCreation, n.CacheRead),
              std::make_tuple(1, -2, 0, 4));

    z = lies(leser, "{\"cwd\":\"/p/\xFF\",\"n\":1e999,\"message\":{\"model\":\"\\ud800\"}}");
    ASSERT_TRUE(z && z->Message);
    EXPECT_EQ(z->Cwd, "/p/\xEF\xBF\xBD");
    EXPECT_EQ(z->Message->Model, "\xEF\xBF\xBD");
    EXPECT_FALSE(z->Message->Usage);
}

}  // namespace
}  // namespace quendrel
