// The ledger's first scan against the plain reading of tests/ledger/referenz.hpp, over lines
// that try its shortcuts: the usage key looked for from the end and in one spelling, members
// read in one walk, lines that cannot change anything passed over.
#include <gtest/gtest.h>

#include <random>

#include "ledger/zeile.hpp"
#include "tests/ledger/referenz.hpp"
#include "tests/ledger/transkript.hpp"

namespace quendrel {
namespace {

using namespace quendrel::test;

std::string ersetze(std::string s, const std::string& alt, const std::string& neu) {
    const std::size_t stelle = s.find(alt);
    if (stelle == std::string::npos) ADD_FAILURE() << alt << " not in " << s;
    return stelle == std::string::npos ? s : s.replace(stelle, alt.size(), neu);
}

std::string nutzung(std::int64_t ein, std::int64_t aus, std::int64_t cs, std::int64_t cl) {
    return "{\"input_tokens\":" + std::to_string(ein) +
           ",\"cache_creation_input_tokens\":" + std::to_string(cs) +
           ",\"cache_read_input_tokens\":" + std::to_string(cl) +
           ",\"output_tokens\":" + std::to_string(aus) + "}";
}

// Lines of a few answers, most of them later lines of answer m1 that would raise its counts if
// they were read as valid.
std::vector<std::string> knifflig() {
    const std::string g = antwort{.id = "m1", .aus = 2}.json();
    const std::string u =
        "\"usage\":{\"input_tokens\":1,\"cache_creation_input_tokens\":3,"
        "\"cache_read_input_tokens\":4,\"output_tokens\":2,\"service_tier\":"
        "\"standard\"}";
    const auto mit = [&](const std::string& ersatz) { return ersetze(g, u, ersatz); };
    const auto zeile = [](std::string s) {
        if (s.empty() || s.back() != '\n') s += '\n';
        return s;
    };
    const std::string ohneLf = g.substr(0, g.size() - 1);
    return {
        g,
        mit("\"usage\":" + nutzung(1, 50, 3, 4)),
        zeile(ersetze(mit("\"usage\":" + nutzung(1, 90, 3, 4)), "}\n", "} x\n")),
        zeile(ersetze(mit("\"usage\":" + nutzung(1, 91, 3, 4)), "}\n", "}}\n")),
        mit("\"usage\":" + nutzung(1, 3, 3, 4) + ",\"usage\":" + nutzung(9, 95, 9, 9)),
        mit("\"Usage\":" + nutzung(9, 96, 9, 9) + ",\"usage\":" + nutzung(1, 4, 3, 4)),
        mit("\"USAGE\":" + nutzung(2, 97, 5, 6)),
        mit("\"us\\u0061ge\":" + nutzung(2, 98, 5, 6)),
        mit("\"usage\":{\"INPUT_TOKENS\":7,\"input_tokens\":2,\"Output_Tokens\":99}"),
        mit("\"USAGE\":" + nutzung(2, 160, 5, 6) + ",\"Usage\":" + nutzung(2, 997, 5, 6)),
        mit("\"usage\":{\"Output_Tokens\":161,\"OUTPUT_TOKENS\":998}"),
        mit("\"usage\":{\"output_tokens\":\"999\"}"),
        mit("\"usage\":{\"output_tokens\":999.0}"),
        mit("\"usage\":{\"output_tokens\":1e3}"),
        mit("\"usage\":{\"output_tokens\":9223372036854775808}"),
        mit("\"usage\":{\"output_tokens\":-9223372036854775808,\"input_tokens\":null}"),
        mit("\"usage\":[" + nutzung(1, 999, 1, 1) + "]"),
        mit("\"usage\":null"),
        mit("\"usage\":" + nutzung(1, 120, 3, 4) + ",\"n\":1e400"),
        mit("\"usage\":" + nutzung(1, 125, 3, 4) + ",\"n\":123456789012345678901234567890"),
        ersetze(mit("\"usage\":" + nutzung(1, 130, 3, 4)), "Gern.", "Gern\xF0\x9F."),
        ersetze(mit("\"usage\":" + nutzung(1, 135, 3, 4)), "Gern.", "Gern\\ud83d."),
        ersetze(mit("\"usage\":" + nutzung(1, 136, 3, 4)), "Gern.", "Gern\x01."),
        ersetze(mit("\"usage\":" + nutzung(1, 137, 3, 4)), "\"id\":\"m1\"", "\"id\":\"\\u006d1\""),
        ersetze(mit("\"usage\":" + nutzung(1, 138, 3, 4)), "\"id\":\"m1\"",
                "\"id\":\"m1\",\"ID\":\"m9\""),
        ersetze(mit("\"usage\":" + nutzung(1, 139, 3, 4)), "\"id\":\"m1\"",
                "\"Id\":\"m9\",\"id\":\"m1\""),
        ersetze(mit("\"usage\":" + nutzung(1, 140, 3, 4)), "\"requestId\":\"req_1\"",
                "\"requestId\":\"req_1\",\"requestId\":\"req_9\""),
        ersetze(mit("\"usage\":" + nutzung(1, 141, 3, 4)), "\"requestId\":\"req_1\"",
                "\"requestId\":\"req_9\",\"REQUESTID\":\"req_1\""),
        ersetze(mit("\"usage\":" + nutzung(1, 142, 3, 4)), "\"requestId\":\"req_1\"",
                "\"RequestId\":\"req_1\""),
        ersetze(mit("\"usage\":" + nutzung(1, 143, 3, 4)), "\"message\":{",
                "\"message\":{\"content\":[{\"usage\":" + nutzung(0, 900, 0, 0) + "}],"),
        ersetze(mit("\"usage\":" + nutzung(1, 144, 3, 4)), "\"parentUuid\":null",
                "\"toolUseResult\":{\"message\":{\"id\":\"m1\",\"usage\":" + nutzung(0, 901, 0, 0) +
                    "}}"),
        ersetze(
            mit("\"usage\":" + nutzung(1, 145, 3, 4)), "\"message\":{",
            "\"message\":{\"id\":\"m1\",\"usage\":" + nutzung(0, 902, 0, 0) + "},\"message\":{"),
        ersetze(mit("\"usage\":" + nutzung(1, 146, 3, 4)), "\"message\":{", "\"Message\":{"),
        ersetze(
            mit("\"usage\":" + nutzung(1, 147, 3, 4)), "\"message\":{",
            "\"Message\":{\"id\":\"m1\",\"usage\":" + nutzung(0, 903, 0, 0) + "},\"message\":{"),
        ersetze(mit("\"usage\":" + nutzung(1, 148, 3, 4)), "\"type\":\"assistant\"",
                "\"type\":\"user\""),
        ersetze(mit("\"usage\":" + nutzung(1, 149, 3, 4)), "\"type\":\"assistant\"",
                "\"type\":\"assistant\",\"type\":\"user\""),
        ersetze(mit("\"usage\":" + nutzung(1, 150, 3, 4)),
                "\"model\":\"claude-sonnet-4-5-20250929\"", "\"model\":\"<synthetic>\""),
        ersetze(mit("\"usage\":" + nutzung(1, 151, 3, 4)), "2025-03-07T10:00:00.000Z",
                "2025-03-09T10:00:00Z"),
        ersetze(mit("\"usage\":" + nutzung(1, 152, 3, 4)), "2025-03-07T10:00:00.000Z", "gestern"),
        ersetze(mit("\"usage\":" + nutzung(1, 153, 3, 4)), "\"cwd\"", "\"dir\""),
        ersetze(mit("\"USAGE\":" + nutzung(1, 154, 3, 4)), "\"cwd\"", "\"dir\""),
        ersetze(mit("\"usage\" : " + nutzung(1, 155, 3, 4) + " "),
                "\"message\":", "\"message\" :\t"),
        zeile(ohneLf + "\r"),
        zeile(ersetze(mit("\"usage\":" + nutzung(1, 156, 3, 4)), "\n", "\r\n")),
        mit("\"usage\":" + nutzung(1, 157, 3, 4) + ",\"text\":\"\\\"usage\\\":{}\""),
        antwort{.id = "", .req = "", .aus = 5}.json(),
        antwort{.id = "", .req = "", .aus = 60}.json(),
        antwort{.id = "", .aus = 7}.json(),
        antwort{.id = "", .aus = 70}.json(),
        antwort{.id = "m2", .zeit = "2025-02-20T10:00:00Z", .aus = 1}.json(),
        antwort{.id = "m2", .aus = 80}.json(),
        zeile(ersetze(antwort{.id = "m3", .aus = 1}.json(), "}\n", "} x\n")),
        antwort{.id = "m3", .aus = 2}.json(),
        antwort{.id = "m3", .ein = 40, .aus = 1}.json(),
        antwort{.id = "m4", .modell = "<synthetic>", .aus = 3}.json(),
        antwort{.id = "m4", .aus = 300}.json(),
        R"({"type":"user","cwd":"/x/anders","message":{"role":"user","content":"usage"}})"
        "\n",
        "\n",
        "nicht json \"usage\"\n",
    };
}

// A long line is read through its extract; every tricky line must read the same that way,
// member by member, in its first and its cleaned form alike.
TEST(ZeilenGleich, TheExtractReadsAsTheWholeLine) {
    const auto alsText = [](const std::optional<jsonZeile>& z) {
        if (!z) return std::string("keine");
        std::string s = std::string(z->Type) + "|" + std::string(z->Timestamp) + "|" +
                        std::string(z->RequestID) + "|" + std::string(z->Cwd) + "|";
        if (!z->Message) return s + "-";
        const nachricht& m = *z->Message;
        s += std::string(m.ID) + "|" + std::string(m.Model) + "|";
        if (m.Usage)
            s += std::to_string(m.Usage->Input) + "," + std::to_string(m.Usage->Output) + "," +
                 std::to_string(m.Usage->CacheCreation) + "," + std::to_string(m.Usage->CacheRead);
        return s;
    };
    auto zeilen = knifflig();
    for (const char* weitere :
         {R"([1,2])", R"("usage")", R"({"usage":{"input_tokens":1}} {})", R"({"a":[1,2,]})",
          R"({"a":{"b":nul}})", R"({"a":"\x"})", R"({"usage":{"input_tokens":01}})",
          R"({"a":[[[[[[[[[[]]]]]]]]]],"type":"assistant"})", R"({"type":{"x":1},"TYPE":"a"})",
          R"({"Message":[],"message":{"usage":{"input_tokens":3}}})", "{\"cwd\":\"/a\"\t}\r",
          R"({"message":{"model":"m","usage":{"input_tokens":"7"},"Usage":{}}})"})
        zeilen.push_back(weitere);
    // Deeper than the parser goes.
    zeilen.push_back("{\"a\":" + std::string(1100, '[') + std::string(1100, ']') + "}");
    zeilen.push_back("{\"a\":" + std::string(1000, '[') + std::string(1000, ']') + "}");
    zeilenLeser ganz, ueberAuszug(0);
    for (std::string z : zeilen) {
        if (!z.empty() && z.back() == '\n') z.pop_back();
        const simdjson::padded_string gepolstert(z);
        const std::string_view text(gepolstert.data(), z.size());
        const std::string erwartet = alsText(ganz.lies(text));
        EXPECT_EQ(alsText(ueberAuszug.lies(text)), erwartet) << z;
    }
}

// Each case in its own folder: the ledger's first scan and the plain reading, for every block
// size, must give the same entries, field by field.
void vergleiche(const std::vector<std::string>& dateien, const std::string& name) {
    const Zeitpunkt jetzt = utc(2025, 3, 7, 12);
    const auto erwartet = referenzEintraege(dateien, jetzt);
    for (const std::size_t block : {Verbrauch::standardBlock, std::size_t{64}, std::size_t{7}}) {
        TempOrdner tmp;
        // Names of one length, so that the walk's byte order is the order of the list.
        for (std::size_t i = 0; i < dateien.size(); ++i)
            schreibe(tmp / ("d" + std::to_string(1000 + i) + ".jsonl"), dateien[i]);
        Verbrauch v({tmp.pfad()}, block);
        v.Aktualisieren(jetzt);
        const auto e = v.Eintraege();
        ASSERT_EQ(e.size(), erwartet.size()) << name << ", block " << block;
        for (std::size_t i = 0; i < e.size(); ++i) {
            EXPECT_EQ(std::tie(e[i].zeit, e[i].ein, e[i].aus, e[i].cs, e[i].cl, e[i].modell,
                               e[i].projekt),
                      std::tie(erwartet[i].zeit, erwartet[i].ein, erwartet[i].aus, erwartet[i].cs,
                               erwartet[i].cl, erwartet[i].modell, erwartet[i].projekt))
                << name << ", block " << block << ", entry " << i;
        }
    }
}

// Every tricky line right after a valid first line of its answer, once with the file's project
// known from a line before, once without.
TEST(ZeilenGleich, EachTrickyLineAfterItsAnswer) {
    const auto zeilen = knifflig();
    const std::string projekt = R"({"type":"user","cwd":"/x/vorher","message":{}})"
                                "\n";
    std::vector<std::string> dateien;
    for (const std::string& z : zeilen) {
        dateien.push_back(projekt + antwort{.id = "m1", .aus = 2}.json() + z);
        dateien.push_back(z + antwort{.id = "m1", .aus = 2}.json() + z);
    }
    // One file each so that every answer starts afresh: the first file's m1 is met first.
    for (std::size_t i = 0; i < dateien.size(); ++i)
        vergleiche({dateien[i]}, "case " + std::to_string(i / 2) + (i % 2 ? " alone" : ""));
}

// Many files of tricky lines in random order and number, all in one scan, so that answers
// recur across files and lines of one answer stand apart.
TEST(ZeilenGleich, RandomFilesOfTrickyLines) {
    const auto zeilen = knifflig();
    std::mt19937 zufall(7);
    for (int runde = 0; runde < 20; ++runde) {
        std::vector<std::string> dateien(12);
        for (std::string& d : dateien) {
            const int anzahl = std::uniform_int_distribution<int>(0, 12)(zufall);
            for (int i = 0; i < anzahl; ++i)
                d += zeilen[std::uniform_int_distribution<std::size_t>(0,
                                                                       zeilen.size() - 1)(zufall)];
        }
        vergleiche(dateien, "round " + std::to_string(runde));
    }
}

}  // namespace
}  // namespace quendrel
