#include "base/json_text.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace quendrel {
namespace {

std::string text(std::string_view s) {
    std::string aus;
    schreibeText(aus, s);
    return aus;
}

std::string zahl(double d) {
    std::string aus;
    EXPECT_TRUE(schreibeZahl(aus, d));
    return aus;
}

TEST(JsonText, EscapesHtmlQuotesAndControls) {
    const struct {
        std::string_view ein, aus;
    } faelle[] = {
        {"R&D-tools", R"("R\u0026D-tools")"},
        {"<b>", R"("\u003cb\u003e")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string_view("\x00\x1f\x0b", 3), R"("\u0000\u001f\u000b")"},
        {"a/b\x7f", "\"a/b\x7f\""},
        {"Grüße €", "\"Grüße €\""},
        {"\xE2\x80\xA8|\xE2\x80\xA9", R"("\u2028|\u2029")"},
        {"", R"("")"},
    };
    for (const auto& f : faelle) EXPECT_EQ(text(f.ein), f.aus) << f.ein;
}

TEST(JsonText, ReplacesEachInvalidByteWithRawReplacementCharacter) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        std::string_view ein;
        std::string aus;
    } faelle[] = {
        {"a\xFF"
         "b",
         "\"a" + fffd + "b\""},
        {"\xE2\x82", "\"" + fffd + fffd + "\""},                        // cut-off euro sign
        {"\xC0\xAF", "\"" + fffd + fffd + "\""},                        // overlong slash
        {"\xED\xA0\x80", "\"" + fffd + fffd + fffd + "\""},             // encoded surrogate
        {"\xF4\x90\x80\x80", "\"" + fffd + fffd + fffd + fffd + "\""},  // above U+10FFFF
        {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},                   // emoji stays raw
    };
    for (const auto& f : faelle) EXPECT_EQ(text(f.ein), f.aus);
}

TEST(JsonText, NumbersInShortestRoundTripForm) {
    const struct {
        double ein;
        std::string_view aus;
    } faelle[] = {
        {23, "23"},
        {41.5, "41.5"},
        {0, "0"},
        {-0.0, "0"},
        {100, "100"},
        {7.25, "7.25"},
        {0.1, "0.1"},
        {-3.5, "-3.5"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1.5e21, "1.5e+21"},
        {0.000001, "0.000001"},
        {1e-7, "1e-7"},
        {1.25e-7, "1.25e-7"},
        {123456.789, "123456.789"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
    };
    for (const auto& f : faelle) EXPECT_EQ(zahl(f.ein), f.aus);
}

TEST(JsonText, NonFiniteNumbersHaveNoForm) {
    std::string aus = "x";
    EXPECT_FALSE(schreibeZahl(aus, std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(schreibeZahl(aus, std::nan("")));
    EXPECT_EQ(aus, "x");
}

TEST(JsonText, Integers) {
    std::string aus;
    schreibeGanzzahl(aus, std::numeric_limits<std::int64_t>::min());
    aus += ' ';
    schreibeGanzzahl(aus, 0);
    EXPECT_EQ(aus, "-9223372036854775808 0");
}

}  // namespace
}  // namespace quendrel
