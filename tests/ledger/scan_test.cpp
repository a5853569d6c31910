#include <gtest/gtest.h>

#include "ledger/verbrauch.hpp"
#include "tests/hilfen/umgebung.hpp"
#include "tests/ledger/transkript.hpp"

namespace quendrel {
namespace {

using namespace std::chrono;
using namespace quendrel::test;

// Every reading case runs with the normal block size and with tiny ones, so that lines
// split across reads are checked against whole reads.
class Scan : public ::testing::TestWithParam<std::size_t> {
protected:
    TempOrdner tmp;
    fs::path a = tmp / "claude", b = tmp / "config";
    Zeitpunkt jetzt = utc(2025, 3, 7, 12);
    Verbrauch v{{a, b}, GetParam()};

    void datei(const fs::path& p, const std::string& text, bool anhaengen = false) {
        schreibe(p, text, anhaengen);
        setzeZeit(p, jetzt - minutes{1});
    }
    std::vector<eintrag> scan() {
        v.Aktualisieren(jetzt);
        return v.Eintraege();
    }
};

INSTANTIATE_TEST_SUITE_P(Bloecke, Scan, ::testing::Values(Verbrauch::standardBlock, 7, 1));

std::string ohneZeilenende(std::string s) {
    s.pop_back();
    return s;
}

TEST_P(Scan, HalfWrittenLineWaitsForItsLineFeed) {
    const std::string zeile = antwort{}.json();
    datei(a / "p/s.jsonl", zeile.substr(0, 40));
    EXPECT_TRUE(scan().empty());
    datei(a / "p/s.jsonl", ohneZeilenende(zeile.substr(40)), true);
    EXPECT_TRUE(scan().empty());
    datei(a / "p/s.jsonl", "\n", true);
    ASSERT_EQ(scan().size(), 1u);
    EXPECT_EQ(scan().size(), 1u);
}

// The file is changed in place here, which Claude Code never does, to show which bytes are
// read: an unfinished line is looked at again only when its file grows, and then only the
// new bytes are searched for its line feed.
TEST_P(Scan, UnfinishedLineIsSearchedOnlyInItsNewBytes) {
    const std::string zeile = ohneZeilenende(antwort{.id = "m1"}.json());
    datei(a / "s.jsonl", zeile + " ");
    EXPECT_TRUE(scan().empty());
    datei(a / "s.jsonl", zeile + "\n");  // the same size: not looked at
    EXPECT_TRUE(scan().empty());
    datei(a / "s.jsonl", "x", true);  // grown by one byte, which holds no line feed
    EXPECT_TRUE(scan().empty());
    datei(a / "s.jsonl", "\n" + antwort{.id = "m2"}.json(), true);
    EXPECT_EQ(scan().size(), 2u);
}

// Lines above the cap, one arriving in pieces over several scans and one whole, are passed
// over up to their line feed; a line of exactly the cap counts.
TEST_P(Scan, LineLongerThanTheCapIsPassedOverUpToItsLineFeed) {
    const std::string kurz = antwort{.id = "m1"}.json();
    std::string lang = antwort{.id = "m2"}.json();
    lang.replace(lang.find("Gern."), 5, std::string(3 * kurz.size(), 'x'));
    Verbrauch w({a}, GetParam(), kurz.size() - 1);
    const std::size_t drittel = lang.size() / 3;
    for (const std::size_t von : {std::size_t{0}, drittel, 2 * drittel}) {
        datei(a / "s.jsonl", lang.substr(von, von == 2 * drittel ? lang.size() - 1 - von : drittel),
              true);
        w.Aktualisieren(jetzt);
        EXPECT_TRUE(w.Eintraege().empty());
    }
    datei(a / "s.jsonl", "\n" + kurz, true);
    datei(a / "t.jsonl", antwort{.id = "m3"}.json() + lang + antwort{.id = "m4"}.json());
    w.Aktualisieren(jetzt);
    const auto e = w.Eintraege();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(w.Bestand().schluessel, 3u);  // the long line was never parsed
}

TEST_P(Scan, ShortenedFileIsReadAgainWithoutCountingKnownAnswers) {
    datei(a / "s.jsonl", antwort{.id = "m1"}.json() + antwort{.id = "m2"}.json());
    ASSERT_EQ(scan().size(), 2u);
    datei(a / "s.jsonl",
          antwort{.id = "m2"}.json() + antwort{.id = "m3", .ein = 70}.json().substr(0, 10));
    EXPECT_EQ(scan().size(), 2u);  // shorter than its offset: read again, m2 known
    datei(a / "s.jsonl", antwort{.id = "m3", .ein = 70}.json().substr(10), true);
    const auto e = scan();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[2].ein, 70);
}

TEST_P(Scan, FileReplacedBySameSizeIsNotReadAgain) {
    datei(a / "s.jsonl", antwort{.id = "m1"}.json());
    ASSERT_EQ(scan().size(), 1u);
    datei(a / "s.jsonl", antwort{.id = "m2"}.json());
    EXPECT_EQ(scan().size(), 1u);
}

TEST_P(Scan, RepeatedAnswerCountsOnceWithTheProjectOfTheFirstFileInWalkOrder) {
    // Byte order puts "B" before "a", a folder before the files that follow its name, and
    // the first transcript folder before the second.
    datei(b / "A.jsonl", antwort{.id = "m1", .cwd = "/x/viertes"}.json());
    datei(a / "a.jsonl", antwort{.id = "m1", .cwd = "/x/drittes"}.json());
    datei(a / "a/z.jsonl", antwort{.id = "m1", .cwd = "/x/zweites"}.json());
    datei(a / "B.jsonl", antwort{.id = "m1", .cwd = "/x/erstes"}.json() +
                             antwort{.id = "m1", .cwd = "/x/erstes"}.json());
    const auto e = scan();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].projekt, "erstes");
}

TEST_P(Scan, AnswersWithoutIdsShareOneKey) {
    datei(a / "s.jsonl", antwort{.id = "", .req = "", .ein = 5}.json() +
                             antwort{.id = "", .req = "", .ein = 6}.json());
    const auto e = scan();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].ein, 5);
}

// Claude Code streams one answer as several lines with the same ids; the output count grows
// toward the last while the others repeat. Later lines raise the entry count by count, even
// many scans later and from another file; their own time, model and file change nothing.
TEST_P(Scan, LaterLinesOfAnAnswerRaiseItsCounts) {
    datei(a / "s.jsonl", antwort{.id = "m1", .ein = 5, .aus = 1, .cs = 30, .cl = 40}.json() +
                             antwort{.id = "m1",
                                     .zeit = "2025-03-07T10:00:09Z",
                                     .modell = "claude-opus-4-1",
                                     .ein = 5,
                                     .aus = 120,
                                     .cs = 30,
                                     .cl = 40}
                                 .json());
    auto e = scan();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].aus, 120);
    scan();
    datei(b / "t.jsonl",
          antwort{.id = "m1", .ein = 3, .aus = 130, .cs = 31, .cl = 39, .cwd = "/x/anders"}.json());
    e = scan();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(std::tie(e[0].ein, e[0].aus, e[0].cs, e[0].cl), std::make_tuple(5, 130, 31, 40));
    EXPECT_EQ(e[0].zeit, utc(2025, 3, 7, 10));
    EXPECT_EQ(e[0].modell, "claude-sonnet-4-5-20250929");
    EXPECT_EQ(e[0].projekt, "webshop");
    // The summary is made afresh from the entries: the raised counts are in its minute total.
    EXPECT_EQ(v.Zusammenfassen(std::nullopt, jetzt).MinuteMax, 5 + 130 + 31 + 40);
}

// Lines without a message id share a key without being one answer, and an answer whose first
// line added no entry gets none from its later lines: for both the first line decides.
TEST_P(Scan, FirstLineDecidesWithoutIdOrWithoutEntry) {
    datei(a / "s.jsonl", antwort{.id = "", .aus = 1}.json() + antwort{.id = "", .aus = 50}.json() +
                             antwort{.id = "m2", .zeit = "2025-02-20T10:00:00Z"}.json() +
                             antwort{.id = "m2", .aus = 70}.json());
    const auto e = scan();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].aus, 1);
}

// Memory stays bounded: answer keys go nine days after they were met (all but the one key of
// lines without ids, which stays so that only the first such line ever counts), and what was
// known of a deleted file goes with it.
TEST_P(Scan, OldKeysAndDeletedFilesAreForgotten) {
    datei(a / "s.jsonl", antwort{.id = "m1"}.json() + antwort{.id = "", .req = ""}.json());
    datei(a / "t.jsonl", antwort{.id = "m2"}.json());
    scan();
    EXPECT_EQ(v.Bestand().schluessel, 3u);
    EXPECT_EQ(v.Bestand().dateien, 2u);
    fs::remove(a / "t.jsonl");
    scan();
    EXPECT_EQ(v.Bestand().dateien, 1u);
    jetzt += hours{24 * 9} - minutes{1};
    scan();
    EXPECT_EQ(v.Bestand().schluessel, 3u);
    jetzt += hours{2};  // keys are aged out once an hour
    scan();
    EXPECT_EQ(v.Bestand().schluessel, 1u);
    EXPECT_EQ(v.Bestand().dateien, 1u);  // still there, though too old to be opened
    datei(a / "u.jsonl", antwort{.id = "", .req = "", .zeit = stempel(jetzt)}.json() +
                             antwort{.id = "m3", .zeit = stempel(jetzt)}.json());
    const auto e = scan();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].zeit, jetzt);
}

TEST_P(Scan, RefusedLineStillMarksItsAnswer) {
    const antwort abgelehnt[] = {
        {.zeit = "2025-02-20T10:00:00Z"},  // older than eight days
        {.zeit = "2025-03-07 10:00:00Z"},  // no T
        {.modell = "<synthetic>"},
    };
    for (const antwort& erste : abgelehnt) {
        TempOrdner eigen;
        Verbrauch w({eigen.pfad()}, GetParam());
        schreibe(eigen / "s.jsonl", erste.json() + antwort{}.json() + antwort{.id = "m2"}.json());
        w.Aktualisieren(jetzt);
        const auto e = w.Eintraege();
        ASSERT_EQ(e.size(), 1u) << erste.json();
        EXPECT_EQ(e[0].modell, "claude-sonnet-4-5-20250929");
    }
}

TEST_P(Scan, ProjectComesFromTheFirstLineNamingAFolderAndStays) {
    const std::string nutzerZeile =
        R"({"type":"user","cwd":"C:\\Users\\anna\\webshop\\","message":{"role":"user",)"
        R"("content":"hi","usage":{"input_tokens":9}},"timestamp":"2025-03-07T10:00:00Z"})"
        "\n";
    datei(a / "s.jsonl", antwort{.id = "m1", .cwd = ""}.json() + nutzerZeile);
    datei(a / "s.jsonl", antwort{.id = "m2", .cwd = "/x/anders"}.json(), true);
    auto e = scan();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].projekt, ".");
    EXPECT_EQ(e[1].projekt, "webshop");
    datei(a / "s.jsonl", antwort{.id = "m3", .cwd = ""}.json(), true);
    e = scan();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[2].projekt, "webshop");
}

TEST_P(Scan, OnlyPathsEndingInJsonlAreRead) {
    datei(a / "gross.JSONL", antwort{.id = "m1"}.json());
    datei(a / "s.json", antwort{.id = "m2"}.json());
    datei(a / ".jsonl", antwort{.id = "m3"}.json());
    datei(a / "ordner.jsonl/innen.jsonl", antwort{.id = "m4"}.json());
    const auto e = scan();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].ein + e[1].ein, 2);
    EXPECT_TRUE(fs::is_directory(a / "ordner.jsonl"));
}

TEST_P(Scan, FileUnchangedForNineDaysIsNotOpened) {
    datei(a / "alt.jsonl", antwort{}.json());
    setzeZeit(a / "alt.jsonl", jetzt - hours{24 * 9});
    EXPECT_TRUE(scan().empty());
    EXPECT_EQ(v.LetzteAenderung(), nullZeit);
}

TEST_P(Scan, NewestModificationTimeIsNotedEvenWhenNothingIsNew) {
    datei(a / "s.jsonl", antwort{}.json());
    datei(b / "t.jsonl", antwort{.id = "m2"}.json());
    setzeZeit(b / "t.jsonl", jetzt - seconds{30});
    scan();
    EXPECT_EQ(v.LetzteAenderung(), jetzt - seconds{30});
    setzeZeit(a / "s.jsonl", jetzt - seconds{3});
    scan();
    EXPECT_EQ(v.LetzteAenderung(), jetzt - seconds{3});
}

TEST_P(Scan, OldEntriesArePrunedOnlyByAScanThatAddsOne) {
    datei(a / "s.jsonl", antwort{.zeit = "2025-03-06T12:00:00Z"}.json());
    ASSERT_EQ(scan().size(), 1u);
    jetzt += hours{24 * 7 + 12};  // the entry is now eight and a half days old
    EXPECT_EQ(scan().size(), 1u);
    datei(a / "s.jsonl", antwort{.id = "m2", .zeit = "2025-03-14T20:00:00Z"}.json(), true);
    const auto e = scan();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].zeit, utc(2025, 3, 14, 20));
}

TEST_P(Scan, MissingFoldersChangeNothing) {
    EXPECT_TRUE(scan().empty());
    EXPECT_EQ(v.LetzteAenderung(), nullZeit);
}

TEST_P(Scan, EntryCarriesTheLinesValues) {
    datei(a / "s.jsonl",
          antwort{.zeit = "2025-03-07T11:30:00.5+01:00", .ein = 11, .aus = 22, .cs = 33, .cl = 44}
              .json());
    const auto e = scan();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].zeit, utc(2025, 3, 7, 10, 30) + milliseconds{500});
    EXPECT_EQ(std::tie(e[0].ein, e[0].aus, e[0].cs, e[0].cl), std::make_tuple(11, 22, 33, 44));
    EXPECT_EQ(e[0].modell, "claude-sonnet-4-5-20250929");
    EXPECT_EQ(e[0].projekt, "webshop");
}

// A line, and whether it counts. Lines are whole files of their own, so each row is judged
// alone.
struct zeilenFall {
    const char* name;
    std::string zeile;
    bool zaehlt;
};

std::string ersetze(std::string s, const std::string& alt, const std::string& neu) {
    s.replace(s.find(alt), alt.size(), neu);
    return s;
}

std::vector<zeilenFall> zeilenFaelle() {
    const std::string g = ohneZeilenende(antwort{}.json());
    const auto tokens = [&](const std::string& wert) {
        return ersetze(g, "\"input_tokens\":1", "\"input_tokens\":" + wert);
    };
    return {
        {"plain", g, true},
        {"fraction", tokens("12.5"), false},
        {"string count", tokens("\"12\""), false},
        {"exponent", tokens("1e3"), false},
        {"integral fraction", tokens("12.0"), false},
        {"beyond int64", tokens("9223372036854775808"), false},
        {"far beyond int64", tokens("123456789012345678901234567890"), false},
        {"int64 minimum", tokens("-9223372036854775808"), true},
        {"null count", tokens("null"), true},
        {"message not object", ersetze(g, "\"message\":{", "\"message\":\"x\",\"m\":{"), false},
        {"usage array", ersetze(ersetze(g, "\"usage\":{", "\"usage\":[{"), "}}", "}]}"), false},
        {"model number", ersetze(g, "\"claude-sonnet-4-5-20250929\"", "5"), false},
        {"requestId bool", ersetze(g, "\"req_1\"", "true"), false},
        {"cwd object", ersetze(g, "\"/home/anna/webshop\"", "{}"), false},
        {"type user", ersetze(g, "\"type\":\"assistant\"", "\"type\":\"user\""), false},
        {"type case", ersetze(g, "\"type\":\"assistant\"", "\"type\":\"Assistant\""), false},
        {"key case", ersetze(g, "\"type\":\"assistant\"", "\"TYPE\":\"assistant\""), true},
        {"exact key wins",
         ersetze(g, "\"type\":\"assistant\"", "\"Type\":\"assistant\",\"type\":\"user\""), false},
        {"usage key case", ersetze(g, "\"usage\"", "\"Usage\""), true},
        {"usage key escaped", ersetze(g, "\"usage\"", "\"us\\u0061ge\""), true},
        {"usage key case, no cwd",
         ersetze(ersetze(g, "\"usage\"", "\"USAGE\""), "\"cwd\"", "\"dir\""), false},
        {"message null", ersetze(g, "\"message\":{", "\"message\":null,\"m\":{"), false},
        {"carriage return", g + "\r", true},
        {"trailing text", g + " x", false},
        {"two objects", g + g, false},
        {"array", "[" + g + "]", false},
        {"broken structure", ersetze(g, "\"role\":", "\"role\"::"), false},
        {"invalid UTF-8 in text", ersetze(g, "Gern.", "Gern\xF0\x9F."), true},
        {"lone surrogate in text", ersetze(g, "Gern.", "Gern\\ud83d."), true},
        {"lone low surrogate", ersetze(g, "Gern.", "\\ude00Gern."), true},
        {"raw control in text", ersetze(g, "Gern.", "Gern\x01."), false},
        {"huge float elsewhere", ersetze(g, "\"isSidechain\":false", "\"n\":1e400"), true},
        {"huge integer elsewhere",
         ersetze(g, "\"isSidechain\":false", "\"n\":123456789012345678901234567890"), true},
        {"stamp beyond what a time point holds",
         ersetze(g, "2025-03-07T10:00:00.000Z", "9999-12-31T23:59:59Z"), false},
        {"bad number elsewhere", ersetze(g, "\"isSidechain\":false", "\"n\":01"), false},
        {"bad UTF-8 outside strings", ersetze(g, "\"isSidechain\":false", "\"n\":\xFF"), false},
    };
}

TEST_P(Scan, StrictLineRules) {
    for (const zeilenFall& f : zeilenFaelle()) {
        TempOrdner eigen;
        Verbrauch w({eigen.pfad()}, GetParam());
        schreibe(eigen / "s.jsonl", f.zeile + "\n");
        w.Aktualisieren(jetzt);
        EXPECT_EQ(w.Eintraege().size(), f.zaehlt ? 1u : 0u) << f.name << ": " << f.zeile;
    }
}

TEST_P(Scan, UsageKeyInAnyCaseCountsAfterTheProjectIsKnown) {
    const std::string g = antwort{}.json();
    datei(a / "s.jsonl", R"({"type":"user","cwd":"/p/web","message":{"content":"x"}})"
                         "\n" +
                             ersetze(ersetze(g, "msg_1", "m1"), "\"usage\"", "\"Usage\"") +
                             ersetze(ersetze(g, "msg_1", "m2"), "\"usage\"", "\"us\\u0061ge\""));
    const auto e = scan();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].projekt, "web");
}

TEST_P(Scan, CleanedCharactersReadAsReplacementCharacter) {
    datei(a / "s.jsonl", antwort{.id = "m1", .cwd = "/p/caf\xC3"}.json() +
                             antwort{.id = "m2", .modell = "claude-\\udc00x"}.json());
    const auto e = scan();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].projekt, "caf\xEF\xBF\xBD");
    EXPECT_EQ(e[1].modell, "claude-\xEF\xBF\xBDx");
}

TEST(ScanGross, LineOfAHundredMebibytesIsReadWhole) {
    TempOrdner tmp;
    std::string riesig = antwort{.id = "m1"}.json();
    riesig.replace(riesig.find("Gern."), 5, std::string(100u << 20, 'x'));
    schreibe(tmp / "s.jsonl", riesig + antwort{.id = "m2"}.json());
    Verbrauch v({tmp.pfad()});
    v.Aktualisieren(utc(2025, 3, 7, 12));
    EXPECT_EQ(v.Eintraege().size(), 2u);
}

// A long line is read through its extract, which must read it as the whole line: its figures,
// model and project count, and a flaw anywhere in it still refuses it.
TEST(ScanGross, LongLinesOfSmallValuesCountAsTheyRead) {
    TempOrdner tmp;
    std::string werte = "[1";
    for (int i = 0; i < (2 << 20); ++i) werte += ",1";
    werte += "]";
    const auto lang = [&](const antwort& a, const std::string& zahlen) {
        std::string z = a.json();
        return z.replace(z.find("\"Gern.\""), 7, zahlen);
    };
    schreibe(tmp / "s.jsonl",
             lang(antwort{.id = "m1",
                          .modell = "claude-opus-4-1",
                          .ein = 7,
                          .aus = 70,
                          .cs = 700,
                          .cl = 7000,
                          .cwd = "/p/lang"},
                  werte) +
                 lang(antwort{.id = "m2"}, werte.substr(0, werte.size() - 1) + ",]") +
                 lang(antwort{.id = "m3", .aus = 33}, werte));
    Verbrauch v({tmp.pfad()});
    v.Aktualisieren(utc(2025, 3, 7, 12));
    const auto e = v.Eintraege();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(
        std::tie(e[0].ein, e[0].aus, e[0].cs, e[0].cl, e[0].modell, e[0].projekt),
        std::make_tuple(7, 70, 700, 7000, std::string("claude-opus-4-1"), std::string("lang")));
    EXPECT_EQ(e[1].aus, 33);
}

// The home folder named in the environment (HOME on POSIX, USERPROFILE on Windows) holds a
// letter outside ASCII, and so do a folder and a file below it.
TEST(ScanHeim, TranscriptsBelowAHomeWithLettersOutsideAscii) {
    TempOrdner tmp;
    const fs::path heim = tmp / pfadAus("J\xC3\xBCrgen");
    const std::string h = pfadText(heim);
    const Variable home("HOME", h), profil("USERPROFILE", h);
    const std::vector<fs::path> ordner = datenOrdner();
    ASSERT_EQ(ordner.size(), 2u);
    EXPECT_EQ(pfadText(ordner[0]), h + nativ("/.claude/projects"));
    EXPECT_EQ(pfadText(ordner[1]), h + nativ("/.config/claude/projects"));

    schreibe(heim / pfadAus(".claude/projects/C--Users-J\xC3\xBCrgen-caf\xC3\xA9/\xC3\xA4.jsonl"),
             antwort{.id = "m1", .cwd = "C:\\\\Users\\\\J\xC3\xBCrgen\\\\caf\xC3\xA9"}.json());
    schreibe(heim / pfadAus(".config/claude/projects/p/s.jsonl"), antwort{.id = "m2"}.json());
    Verbrauch v;
    v.Aktualisieren(utc(2025, 3, 7, 12));
    const auto e = v.Eintraege();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].projekt, "caf\xC3\xA9");
    EXPECT_EQ(e[1].projekt, "webshop");
}

TEST(ScanRechte, UnreadableFolderIsPassedOver) {
    TempOrdner tmp;
    schreibe(tmp / "a/s.jsonl", antwort{.id = "m1"}.json());
    schreibe(tmp / "b/s.jsonl", antwort{.id = "m2"}.json());
    fs::permissions(tmp / "a", fs::perms::none);
    if (fs::exists(tmp / "a/s.jsonl"))
        GTEST_SKIP() << "the folder stays readable (rights to read anything, or no POSIX rights)";
    Verbrauch v({tmp.pfad()});
    v.Aktualisieren(utc(2025, 3, 7, 12));
    EXPECT_EQ(v.Eintraege().size(), 1u);
    fs::permissions(tmp / "a", fs::perms::owner_all);
}

}  // namespace
}  // namespace quendrel
