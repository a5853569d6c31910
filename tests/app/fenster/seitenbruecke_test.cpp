#include "app/fenster/seitenbruecke.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quendrel {
namespace {

TEST(SeitenNachrichtTest, LiestAufrufGroesseUndZiehen) {
    const auto aufruf = leseSeitenNachricht(
        R"({"art":"aufruf","id":9007199254740991,"name":"SetzeAutostart","argumente":"[true, \"x\"]"})");
    ASSERT_TRUE(aufruf);
    const auto& a = std::get<SeitenAufruf>(*aufruf);
    EXPECT_EQ(a.id, 9007199254740991u);
    EXPECT_EQ(a.name, "SetzeAutostart");
    EXPECT_EQ(a.argumenteJson, R"([true, "x"])");  // passed on as the page wrote it

    const auto groesse = leseSeitenNachricht(R"({"art":"groesse","breite":440,"hoehe":612.5})");
    ASSERT_TRUE(groesse);
    EXPECT_EQ(std::get<GroessenWunsch>(*groesse).breite, 440);
    EXPECT_EQ(std::get<GroessenWunsch>(*groesse).hoehe, 612.5);

    const auto ziehen = leseSeitenNachricht(R"({"art":"ziehen","x":3})");
    ASSERT_TRUE(ziehen);
    EXPECT_TRUE(std::holds_alternative<ZiehWunsch>(*ziehen));

    // Member names match regardless of case, as everywhere in Quendrel.
    const auto gross =
        leseSeitenNachricht(R"({"ART":"aufruf","Id":1,"NAME":"Zustand","argumente":"[]"})");
    ASSERT_TRUE(gross);
    EXPECT_EQ(std::get<SeitenAufruf>(*gross).name, "Zustand");
}

TEST(SeitenNachrichtTest, VerwirftAllesAndere) {
    for (const char* json : {
             "",
             "nicht json",
             R"(["aufruf"])",
             R"({"art":"aufruf","id":1,"name":"Zustand","argumente":"[]"} x)",
             R"({})",
             R"({"art":"beenden"})",
             R"({"art":7})",
             R"({"art":"aufruf","name":"Zustand","argumente":"[]"})",
             R"({"art":"aufruf","id":-1,"name":"Zustand","argumente":"[]"})",
             R"({"art":"aufruf","id":1.5,"name":"Zustand","argumente":"[]"})",
             R"({"art":"aufruf","id":"1","name":"Zustand","argumente":"[]"})",
             R"({"art":"aufruf","id":1,"name":"","argumente":"[]"})",
             R"({"art":"aufruf","id":1,"argumente":"[]"})",
             R"({"art":"aufruf","id":1,"name":"Zustand"})",
             R"({"art":"aufruf","id":1,"name":"Zustand","argumente":[]})",
             R"({"art":"aufruf","id":1,"name":"Zustand","argumente":"{}"})",
             R"({"art":"aufruf","id":1,"name":"Zustand","argumente":"true"})",
             R"({"art":"aufruf","id":1,"name":"Zustand","argumente":"[1,"})",
             R"({"art":"groesse","breite":"440","hoehe":640})",
             R"({"art":"groesse","breite":440})",
             R"({"art":"groesse","breite":440,"hoehe":null})",
         }) {
        EXPECT_FALSE(leseSeitenNachricht(json)) << json;
    }
}

TEST(AntwortSkriptTest, UebergibtDenTextAlsZeichenkette) {
    EXPECT_EQ(antwortSkript(7, {true, R"({"a":1})"}),
              R"(window.__quendrelAntwort?.(7,true,"{\"a\":1}");)");
    EXPECT_EQ(antwortSkript(8, {false, "nein"}), R"(window.__quendrelAntwort?.(8,false,"nein");)");

    // Whatever the text holds, it cannot end the literal or the script line early.
    const std::string boese = "\");alert(1);//\n\\</script>\xe2\x80\xa8\xe2\x80\xa9\x01\xff";
    const std::string skript = antwortSkript(1, {false, boese});
    const std::string anfang = R"(window.__quendrelAntwort?.(1,false,")";
    ASSERT_EQ(skript.rfind(anfang, 0), 0u);
    ASSERT_EQ(skript.substr(skript.size() - 3), "\");");
    const std::string literal = skript.substr(anfang.size(), skript.size() - anfang.size() - 3);
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == '\\') {
            ++i;  // an escape: the next character is part of it
            continue;
        }
        EXPECT_NE(literal[i], '"') << "unescaped quote at " << i;
        EXPECT_GE(static_cast<unsigned char>(literal[i]), 0x20) << "control at " << i;
    }
    EXPECT_EQ(literal.find("\xe2\x80\xa8"), std::string::npos);  // line separators end JS lines
    EXPECT_EQ(literal.find("\xe2\x80\xa9"), std::string::npos);
    EXPECT_EQ(literal.find("</script"), std::string::npos);
    EXPECT_NE(literal.find("\xef\xbf\xbd"), std::string::npos);  // the stray byte, replaced
}

}  // namespace
}  // namespace quendrel
