/*
 * Checks the text and JSON that the status command prints, without reading real data. One sample
 * record supplies the values; tests change a copy of it and compare whole outputs or single lines.
 * The command itself is run as a function that takes the arguments and callbacks delivering the
 * record or the history. Those callbacks note what they were asked for, which shows that refused
 * options, help and version read nothing. The expected texts depend on the sample's numbers, so
 * changing one there means changing them here.
 */
#include "app/kern/status_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/version.hpp"

namespace quendrel {
namespace {

// The sample the expected texts are worked out from. It is returned by value, so a test may alter
// its copy freely. Members not set here, such as firmware and port, keep their defaults, and some
// cases rely on that.
Zustand beispiel() {
    Zustand z;
    Zusammenfassung& s = z.zusammenfassung;
    s.Typ = "daten";
    s.Uhr = "14:05";
    s.Datum = "07.03.";
    s.Heute = 123'456;
    s.Woche = 987'654;
    // The seven days add up to `Woche`, 987,654, and the last one equals `Heute`. Models (600,000
    // + 387,654) and projects (500,000 + 480,000 + 7,654) reach the same sum.
    s.Tage = std::vector<std::int64_t>{100'000, 0, 200'000, 150'000, 250'000, 164'198, 123'456};
    s.Tagnamen = std::vector<std::string>{"Sa", "So", "Mo", "Di", "Mi", "Do", "Fr"};
    s.Modelle = std::vector<rang>{{"Opus 4.1", 600'000}, {"Sonnet 4.5", 387'654}};
    // The umlaut takes two bytes in UTF-8 but one column, so the list only lines up if the padding
    // counts characters.
    s.Projekte = std::vector<rang>{{"Bücher", 500'000}, {"R&D-tools", 480'000}};
    s.ProjekteRest = 7'654;
    // Four projects, two of them listed, give the row "und 2 weitere".
    s.AnzahlProjekte = 4;
    // Percentage and minutes to the reset, first for five hours, then for the week. 134 minutes
    // are 2 h 14 min; 5432 are 3 days, 18 hours and 32 minutes, of which the text drops the
    // minutes.
    s.Limits = LimitWerte{LimitWert{23, 134}, LimitWert{41.5, 5432}};
    z.ClaudeGefunden = true;
    z.Angemeldet = 1;
    z.Abo = "max";
    z.System = "linux";
    return z;
}

TEST(StatusText, ZeigtDenZustandWieDieSeite) {
    // Numbers keep three digits: 987,654 becomes "988 Tsd", 7,654 becomes "7,65 Tsd", and 41.5
    // percent is rounded up to 42. The bars agree with seven steps times the value over the week's
    // maximum, rounded down: 100,000 of 250,000 gives 2.8, hence step 2, the third lowest of
    // eight; 0 gives the lowest and the maximum the full block.
    EXPECT_EQ(alsText(beispiel(), true),
              "Quendrel 1.1.0 · Stand 14:05, 07.03.\n"
              "\n"
              "Heute             123 Tsd\n"
              "Letzte 7 Tage     988 Tsd\n"
              "\n"
              "  Sa       So       Mo       Di       Mi       Do       Fr\n"
              "  ▃        ▁        ▆        ▅        █        ▅        ▄\n"
              "  100 Tsd  0        200 Tsd  150 Tsd  250 Tsd  164 Tsd  123 Tsd\n"
              "\n"
              "Modelle\n"
              "  Opus 4.1    600 Tsd\n"
              "  Sonnet 4.5  388 Tsd\n"
              "\n"
              "Projekte\n"
              "  Bücher         500 Tsd\n"
              "  R&D-tools      480 Tsd\n"
              "  und 2 weitere  7,65 Tsd\n"
              "\n"
              "Wochenlimit       42 %  Reset in 3 T 18 Std\n"
              "5-Stunden-Limit   23 %  Reset in 2 Std 14 Min\n"
              "Display           nicht verbunden\n"
              "Claude Code       ✓ angemeldet (Max)\n"
              "Autostart         aus\n");
}

// The row of the projects not listed stands in the list's columns, whichever is wider.
TEST(StatusText, WeitereProjekteInDenSpaltenDerListe) {
    // Here the listed name, 18 characters, is wider than "und 1 weitere" with 13; in the sample it
    // is the other way round. Both rows must put their numbers in the same column.
    Zustand z = beispiel();
    z.zusammenfassung.Projekte = std::vector<rang>{{"ein-langes-projekt", 500'000}};
    // Two projects with one listed leave one for the remaining row.
    z.zusammenfassung.AnzahlProjekte = 2;
    const std::string text = alsText(z, true);
    EXPECT_NE(text.find("Projekte\n"
                        "  ein-langes-projekt  500 Tsd\n"
                        "  und 1 weitere       7,65 Tsd\n"),
              std::string::npos)
        << text;
}

// The lines that change with the limits, the login and the display; each case names the
// lines it expects, word for word.
TEST(StatusText, ZustaendeInDenWortenDerSeite) {
    // Takes the record by value, so the caller's sample is not touched.
    const auto ohneLimits = [](Zustand z) {
        z.zusammenfassung.Limits.reset();
        return z;
    };
    // Each case pairs a record with whether the limits were queried. The flag matters on its own:
    // the sample does hold limits, yet without a query the text must not show them.
    const struct {
        std::string_view fall;
        Zustand z;
        bool abgefragt;
        std::vector<std::string_view> zeilen;
    } faelle[] = {
        {"ohne Abfrage",
         beispiel(),
         false,
         {"Wochenlimit       –  nicht abgefragt (mit --limits)\n",
          "5-Stunden-Limit   –  nicht abgefragt (mit --limits)\n",
          "Claude Code       nicht abgefragt (mit --limits)\n"}},
        {"nur Woche",
         [] {
             Zustand z = beispiel();
             // Only the five-hour value goes away. That has its own wording, unlike limits that
             // are missing altogether.
             z.zusammenfassung.Limits->H5.reset();
             // Half a percent rounds up to 1.
             z.zusammenfassung.Limits->D7->P = 0.5;
             return z;
         }(),
         true,
         {"Wochenlimit       1 %  Reset in 3 T 18 Std\n",
          "5-Stunden-Limit   –  Gerade kein 5-Std-Fenster aktiv\n"}},
        {"über dem Limit, Hälften aufwärts",
         [] {
             Zustand z = beispiel();
             // Values above 100 are not cut off: 150.5 shows as 151.
             z.zusammenfassung.Limits->H5->P = 150.5;
             // Halves go upwards, not away from zero, so -0.5 becomes 0 and not -1.
             z.zusammenfassung.Limits->D7->P = -0.5;
             return z;
         }(),
         true,
         {"Wochenlimit       0 %  Reset in 3 T 18 Std\n",
          "5-Stunden-Limit   151 %  Reset in 2 Std 14 Min\n"}},
        {"abgemeldet",
         [&] {
             Zustand z = ohneLimits(beispiel());
             z.Angemeldet = 0;
             // A login under way adds its hint to the "nicht angemeldet" line instead of replacing
             // it.
             z.AnmeldungLaeuft = true;
             return z;
         }(),
         true,
         {"Wochenlimit       –  Anmeldung nötig\n", "5-Stunden-Limit   –\n",
          "Claude Code       nicht angemeldet · Anmeldung im Browser abschließen …\n"}},
        {"unbestimmt",
         [&] {
             Zustand z = ohneLimits(beispiel());
             // -1 stands for a login state not known yet, so the text says it is being checked
             // rather than claiming a logout.
             z.Angemeldet = -1;
             return z;
         }(),
         true,
         {"Wochenlimit       –  wird abgefragt …\n", "Claude Code       wird geprüft …\n"}},
        {"kein claude",
         [&] {
             Zustand z = ohneLimits(beispiel());
             z.ClaudeGefunden = false;
             // Logged out as well, to show that a missing tool takes precedence over the login
             // state.
             z.Angemeldet = 0;
             return z;
         }(),
         true,
         {"Claude Code       nicht gefunden\n"}},
        {"Display, Claude arbeitet",
         [] {
             Zustand z = beispiel();
             z.DisplayVerbunden = true;
             z.zusammenfassung.Aktiv = true;
             // The firmware is left unset, so the line shows a question mark in its place while
             // the port still follows.
             z.Anschluss = "/dev/ttyACM0";
             z.Autostart = true;
             return z;
         }(),
         true,
         {"Display           Claude arbeitet · Firmware ? · /dev/ttyACM0\n",
          "Autostart         an\n"}},
        {"Display bereit",
         [] {
             Zustand z = beispiel();
             z.DisplayVerbunden = true;
             // Without a port the line ends right after the firmware, with no dangling separator.
             z.Firmware = "2.0";
             return z;
         }(),
         true,
         {"Display           bereit · Firmware 2.0\n"}},
    };
    for (const auto& f : faelle) {
        const std::string text = alsText(f.z, f.abgefragt);
        // The expected pieces end in a line feed, so additional text at the end of a line fails
        // too.
        for (std::string_view zeile : f.zeilen)
            EXPECT_NE(text.find(zeile), std::string::npos) << f.fall << ": " << zeile << text;
    }
}

// Names come from transcripts, the claude tool and the device: a control character in one
// (C0, DEL, C1) must not reach the terminal, where ESC ] retitles the window, ESC [ 2 J clears
// it and a carriage return or line feed fakes a line. Each shows as a visible escape instead.
TEST(StatusText, SteuerzeichenInNamenErscheinenMaskiert) {
    // The literal is split after \x7f and \x9b because a hex escape swallows all hex digits that
    // follow, and the letters d and e would count as such.
    std::string boese =
        "a\x1b]0;pwned\x07\x1b[2J\rb\nc\x7f"
        "d\xc2\x9b"
        "e";
    // The NUL is appended separately: a string built from a plain literal would end at it.
    boese += '\0';
    boese += 'f';
    const std::string_view boeseText(boese.data(), boese.size());
    // The two bytes C2 9B are one character, U+009B, and so must give one escape, not two.
    const std::string sichtbar =
        "\\u001b]0;pwned\\u0007\\u001b[2J\\u000db\\u000ac\\u007fd"
        "\\u009be\\u0000f";
    // Each setter puts the hostile name into one member of a fresh sample. The lambdas capture
    // nothing, which lets them convert to plain function pointers.
    const struct {
        const char* fall;
        void (*setze)(Zustand&, const std::string&);
    } faelle[] = {
        {"Projekt",
         [](Zustand& z, const std::string& n) {
        (*z.zusammenfassung.Projekte)[0].name = n; }},
        {"Modell",
         [](Zustand& z, const std::string& n) {
        (*z.zusammenfassung.Modelle)[1].name = n; }},
        {"Abo", [](Zustand& z, const std::string& n) {
        z.Abo = n; }},
        {"Firmware",
         [](Zustand& z, const std::string& n) {
        // Firmware and port are printed only while a display is connected, so the setter has to
        // connect it or the name would not appear.
        z.DisplayVerbunden = true;
        z.Firmware = n;
         }},
        {"Anschluss",
         [](Zustand& z, const std::string& n) {
        z.DisplayVerbunden = true;
        z.Anschluss = n;
         }},
    };
    const std::string ohne = alsText(beispiel(), true);
    // The number of lines with harmless names is the measure for the hostile ones.
    const auto zeilenOhne = std::count(ohne.begin(), ohne.end(), '\n');
    for (const auto& f : faelle) {
        Zustand z = beispiel();
        f.setze(z, std::string(boeseText));
        const std::string text = alsText(z, true);
        EXPECT_NE(text.find(sichtbar), std::string::npos) << f.fall << "\n" << text;
        for (const char c : text) {
            // Where char is signed, the bytes of umlauts and bars are negative and would fail the
            // comparison with 0x20 without this cast.
            const auto b = static_cast<unsigned char>(c);
            // A line feed passes here because the layout uses it; the line count below catches one
            // that came from a name.
            EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7f)) << f.fall << ": " << int(b);
        }
        // Needs its own search, since C2 and 9B are each above 0x20 and pass the byte check.
        EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos) << f.fall;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), zeilenOhne) << f.fall;
    }
}

// Before the first computation there is nothing to list, and nothing breaks.
TEST(StatusText, LeererZustand) {
    // With no data the time and the weekday table disappear entirely, while both lists keep their
    // heading and show a dash.
    EXPECT_EQ(alsText(Zustand{}, false),
              "Quendrel 1.1.0\n"
              "\n"
              "Heute             0\n"
              "Letzte 7 Tage     0\n"
              "\n"
              "Modelle\n"
              "  –\n"
              "\n"
              "Projekte\n"
              "  –\n"
              "\n"
              "Wochenlimit       –  nicht abgefragt (mit --limits)\n"
              "5-Stunden-Limit   –  nicht abgefragt (mit --limits)\n"
              "Display           nicht verbunden\n"
              "Claude Code       nicht abgefragt (mit --limits)\n"
              "Autostart         aus\n");
}

// Covers the options that print the current state. Help and version win over the output options,
// and an unknown option wins over a --help after it. Repeating --json is harmless. The JSON is the
// same with and without --limits because the sample is fixed, so only `gefragt` tells those rows
// apart.
TEST(StatusLauf, Optionen) {
    const std::string json = *alsJson(beispiel()) + "\n";
    const std::string text = alsText(beispiel(), false);
    const std::string textMitLimits = alsText(beispiel(), true);
    const std::string version = "quendrel-status " + std::string(programmVersion) + "\n";
    const std::string unbekannt =
        "quendrel-status: unbekannte Option „--jsn“ (--help zeigt die Optionen)\n";
    const struct {
        std::vector<std::string_view> argumente;
        int status;
        std::string_view ausAnfang;  // the whole output, or with `nurAnfang` its start
        bool nurAnfang;
        std::string_view fehler;
        std::optional<bool> gefragt;  // whether the record was asked for, and with the limits
    } faelle[] = {
        {{}, 0, text, false, "", false},
        {{"--json"}, 0, json, false, "", false},
        {{"--limits"}, 0, textMitLimits, false, "", true},
        {{"--json", "--limits"}, 0, json, false, "", true},
        {{"--limits", "--json", "--json"}, 0, json, false, "", true},
        {{"--help"}, 0, "Aufruf: quendrel-status [--limits] [--json]\n", true, "", std::nullopt},
        {{"-h"}, 0, "Aufruf: quendrel-status", true, "", std::nullopt},
        {{"--json", "--help"}, 0, "Aufruf: quendrel-status", true, "", std::nullopt},
        {{"--version"}, 0, version, false, "", std::nullopt},
        {{"--limits", "--version"}, 0, version, false, "", std::nullopt},
        {{"--jsn"}, 2, "", false, unbekannt, std::nullopt},
        {{"--json", "--jsn", "--help"}, 2, "", false, unbekannt, std::nullopt},
        {{"-"},
         2,
         "",
         false,
         "quendrel-status: unbekannte Option „-“ (--help zeigt die Optionen)\n",
         std::nullopt},
        {{""},
         2,
         "",
         false,
         "quendrel-status: unbekannte Option „“ (--help zeigt die Optionen)\n",
         std::nullopt},
    };
    for (const auto& f : faelle) {
        std::string aufruf;
        // The brackets keep an empty argument visible in a failure message, as " []".
        for (std::string_view a : f.argumente) aufruf += " [" + std::string(a) + "]";
        std::optional<bool> gefragt;
        // The callback stands in for gathering the state. It stays uncalled, and `gefragt` empty,
        // when the arguments alone settle the outcome.
        const StatusErgebnis e = statusLauf(f.argumente, [&](bool limits) {
            gefragt = limits;
            return beispiel();
        });
        EXPECT_EQ(e.status, f.status) << aufruf;
        if (f.nurAnfang) {
            EXPECT_EQ(e.aus.substr(0, f.ausAnfang.size()), f.ausAnfang) << aufruf;
        } else {
            EXPECT_EQ(e.aus, f.ausAnfang) << aufruf;
        }
        EXPECT_EQ(e.fehler, f.fehler) << aufruf;
        EXPECT_EQ(gefragt, f.gefragt) << aufruf;
    }
}

// A record whose percentage has no JSON form still ends a line, and the text shows a dash.
TEST(StatusLauf, ZustandOhneJsonForm) {
    Zustand z = beispiel();
    // NaN cannot be written in JSON, so --json yields just the line feed. The text form replaces
    // only the percentage and keeps the time to the reset.
    z.zusammenfassung.Limits->D7->P = std::numeric_limits<double>::quiet_NaN();
    const auto liefere = [&](bool) { return z; };
    EXPECT_EQ(statusLauf({"--json"}, liefere).aus, "\n");
    EXPECT_NE(
        statusLauf({"--limits"}, liefere).aus.find("Wochenlimit       –  Reset in 3 T 18 Std\n"),
        std::string::npos);
}

// --verlauf asks the history for the days wanted and prints it in the form chosen; its options
// without it, or two forms at once, are refused before anything is read.
TEST(StatusLauf, VerlaufOptionen) {
    // `ausAnfang` is compared as a prefix, so a row names just enough of the output to recognise
    // its form.
    struct fall {
        std::vector<std::string_view> argumente;
        int status;
        std::string ausAnfang;
        std::optional<int> tage;  // what the history was asked for
    };
    // Without --tage 30 days are asked for, and --tage may stand before --verlauf. The values 0,
    // 3661 and "7x" and a missing number are refused, as is combining the history with --limits.
    const std::vector<fall> faelle = {
        {{"--verlauf"}, 0, "2027-01-02  1,50 Tsd Tokens, 3 Antworten", 30},
        {{"--verlauf", "--tage", "90"}, 0, "2027-01-02", 90},
        {{"--tage", "7", "--verlauf", "--json"},
         0,
         "{\"tage\":[{\"datum\":\"2027-01-02\",\"tokens\":1500,",
         7},
        {{"--verlauf", "--csv"},
         0,
         "datum,art,name,tokens,ein,aus,cs,cl,antworten\r\n2027-01-02,tag,,1500,",
         30},
        {{"--verlauf", "--tage", "0"}, 2, "", std::nullopt},
        {{"--verlauf", "--tage", "3661"}, 2, "", std::nullopt},
        {{"--verlauf", "--tage", "7x"}, 2, "", std::nullopt},
        {{"--verlauf", "--tage"}, 2, "", std::nullopt},
        {{"--tage", "7"}, 2, "", std::nullopt},
        {{"--csv"}, 2, "", std::nullopt},
        {{"--verlauf", "--csv", "--json"}, 2, "", std::nullopt},
        {{"--verlauf", "--limits"}, 2, "", std::nullopt},
    };
    for (const auto& f : faelle) {
        std::string aufruf;
        for (std::string_view a : f.argumente) aufruf += " [" + std::string(a) + "]";
        std::optional<int> gefragt;
        const StatusErgebnis e = statusLauf(
            f.argumente, [](bool) { return beispiel(); },
            [&](int tage) {
                // Remembers the number of days requested; in the refused rows this line must not
                // be reached.
                gefragt = tage;
                VerlaufAuszug a;
                VerlaufTag t;
                t.Datum = "2027-01-02";
                // 1000 in and 500 out make the 1500 tokens that appear as "1,50 Tsd" in the text
                // and as 1500 in JSON and CSV.
                t.Ein = 1000;
                t.Aus = 500;
                t.Antworten = 3;
                t.Modelle = {{"Opus 4.1", 1500}};
                a.Tage = {t};
                return a;
            });
        EXPECT_EQ(e.status, f.status) << aufruf;
        EXPECT_EQ(e.aus.substr(0, f.ausAnfang.size()), f.ausAnfang) << aufruf;
        // A message on the error output must come with a failing status and be absent on success.
        EXPECT_EQ(e.fehler.empty(), f.status == 0) << aufruf << e.fehler;
        EXPECT_EQ(gefragt, f.tage) << aufruf;
    }
}

}  // namespace
}  // namespace quendrel
