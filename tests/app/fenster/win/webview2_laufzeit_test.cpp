// The rules about the WebView2 runtime: version texts, which registration names a usable
// runtime, and what the check yields for each answer of the user.
#include "app/fenster/win/webview2_laufzeit.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quendrel {
namespace {

constexpr char programme[] = "C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application";
constexpr char nutzer[] = "C:\\Users\\Jürgen\\AppData\\Local\\Microsoft\\EdgeWebView\\Application";

std::string ordner(const std::string& ort, const std::string& version) {
    return ort + "\\" + version;
}

TEST(LaufzeitVersionTest, LiestVierDezimaleTeile) {
    struct Fall {
        const char* text;
        std::optional<LaufzeitVersion> erwartet;
    };
    const Fall faelle[] = {
        {"94.0.992.31", LaufzeitVersion{{94, 0, 992, 31}}},
        {"120.0.2210.91", LaufzeitVersion{{120, 0, 2210, 91}}},
        {"0.0.0.0", LaufzeitVersion{}},
        {"094.00.0992.031", LaufzeitVersion{{94, 0, 992, 31}}},
        {"4294967295.0.0.1", LaufzeitVersion{{4294967295u, 0, 0, 1}}},
        {"4294967296.0.0.1", std::nullopt},  // beyond 32 bits
        {"", std::nullopt},
        {"94.0.992", std::nullopt},
        {"94.0.992.31.1", std::nullopt},
        {"94..992.31", std::nullopt},
        {"94.0.992.", std::nullopt},
        {".0.992.31", std::nullopt},
        {" 94.0.992.31", std::nullopt},
        {"94.0.992.31 ", std::nullopt},
        {"94.0.992.31\n", std::nullopt},
        {"+94.0.992.31", std::nullopt},
        {"-1.0.992.31", std::nullopt},
        {"94.0.992.3x", std::nullopt},
        {"94,0,992,31", std::nullopt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(leseLaufzeitVersion(f.text), f.erwartet);
    }
}

TEST(LaufzeitVersionTest, VergleichtTeilFuerTeilAlsZahlen) {
    const auto v = [](const char* text) { return *leseLaufzeitVersion(text); };
    EXPECT_LT(v("94.0.992.30"), mindestLaufzeit);
    EXPECT_EQ(v("94.0.992.31"), mindestLaufzeit);
    EXPECT_GT(v("94.0.1000.0"), mindestLaufzeit);  // 1000 > 992, though "1000" < "992" as text
    EXPECT_GT(v("100.0.0.0"), v("94.9.9999.9999"));
    EXPECT_LT(v("93.9999.9999.9999"), mindestLaufzeit);
    EXPECT_EQ(versionText(mindestLaufzeit), "94.0.992.31");
    EXPECT_EQ(versionText(v("094.00.0992.031")), "94.0.992.31");
}

TEST(LaufzeitOrteTest, NenntJedenVersionsordnerEinmalNeuesteZuerst) {
    struct Fall {
        const char* name;
        std::vector<Fundstelle> fundstellen;
        std::vector<LaufzeitOrt> erwartet;
    };
    const LaufzeitVersion v120{{120, 0, 2210, 91}};
    const LaufzeitVersion v121{{121, 0, 2277, 83}};
    const Fall faelle[] = {
        {"nichts registriert", {{}, {}}, {}},
        {"Ordner in Gebrauch",
         {{"", "", ordner(programme, "120.0.2210.91")}},
         {{v120, ordner(programme, "120.0.2210.91")}}},
        {"Ordner in Gebrauch mit Trenner am Ende",
         {{"", "", ordner(programme, "120.0.2210.91") + "\\"}},
         {{v120, ordner(programme, "120.0.2210.91")}}},
        {"Ort und Version",
         {{"120.0.2210.91", programme, ""}},
         {{v120, ordner(programme, "120.0.2210.91")}}},
        {"Ort mit Trenner am Ende",
         {{"120.0.2210.91", std::string(programme) + "\\", ""}},
         {{v120, ordner(programme, "120.0.2210.91")}}},
        {"beide Wege zum selben Ordner, anders geschrieben",
         {{"120.0.2210.91", programme,
           "c:/program files (x86)/microsoft/edgewebview/application/"
           "120.0.2210.91"}},
         {{v120, "c:/program files (x86)/microsoft/edgewebview/application/120.0.2210.91"}}},
        {"neuere Version wartet neben der benutzten",
         {{"121.0.2277.83", programme, ordner(programme, "120.0.2210.91")}},
         {{v121, ordner(programme, "121.0.2277.83")}, {v120, ordner(programme, "120.0.2210.91")}}},
        {"für den Nutzer neuer als für den Rechner",
         {{"120.0.2210.91", programme, ""}, {"121.0.2277.83", nutzer, ""}},
         {{v121, ordner(nutzer, "121.0.2277.83")}, {v120, ordner(programme, "120.0.2210.91")}}},
        {"ein Kanal vor einem späteren, auch einem neueren",
         {{"125.0.2500.1", nutzer, "", 3}, {"120.0.2210.91", programme, "", 0}},
         {{v120, ordner(programme, "120.0.2210.91")},
          {LaufzeitVersion{{125, 0, 2500, 1}}, ordner(nutzer, "125.0.2500.1")}}},
        {"deinstalliert", {{"0.0.0.0", programme, ordner(programme, "0.0.0.0")}}, {}},
        {"Version ohne Ort", {{"120.0.2210.91", "", ""}}, {}},
        {"Ort ohne Version", {{"", programme, ""}}, {}},
        {"Ordner, der keine Version nennt", {{"", "", std::string(programme) + "\\aktuell"}}, {}},
        {"unlesbare Version", {{"120.0.2210", programme, ""}}, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(laufzeitOrte(f.fundstellen), f.erwartet);
    }
}

TEST(LaufzeitBibliothekTest, LiegtImVersionsordnerUnterEbwebviewX64) {
    EXPECT_EQ(laufzeitBibliothek(ordner(programme, "120.0.2210.91")),
              ordner(programme, "120.0.2210.91") + "\\EBWebView\\x64\\EmbeddedBrowserWebView.dll");
    EXPECT_EQ(laufzeitBibliothek("D:\\wv\\120.0.2210.91\\"),
              "D:\\wv\\120.0.2210.91\\EBWebView\\x64\\EmbeddedBrowserWebView.dll");
}

TEST(BewerteLaufzeitTest, BereitNurMitNeuGenugerVersionUndIhrerBibliothek) {
    struct Fall {
        const char* name;
        std::vector<Fundstelle> fundstellen;
        std::set<std::string> bibliotheken;  // the library files that exist
        LaufzeitBefund befund;
        std::optional<std::string> neueste;
        std::vector<std::string> nutzbar;  // their folders' versions, in order
    };
    const auto da = [](const char* ort, const char* version) {
        return laufzeitBibliothek(ordner(ort, version));
    };
    const Fall faelle[] = {
        {"nichts installiert", {{}, {}}, {}, LaufzeitBefund::fehlt, std::nullopt, {}},
        {"genau die Mindestversion",
         {{"94.0.992.31", programme, ""}},
         {da(programme, "94.0.992.31")},
         LaufzeitBefund::bereit,
         "94.0.992.31",
         {"94.0.992.31"}},
        {"eine Stufe zu alt",
         {{"94.0.992.30", programme, ""}},
         {da(programme, "94.0.992.30")},
         LaufzeitBefund::zuAlt,
         "94.0.992.30",
         {}},
        {"registriert, aber die Bibliothek fehlt",
         {{"120.0.2210.91", programme, ""}},
         {},
         LaufzeitBefund::fehlt,
         "120.0.2210.91",
         {}},
        {"die neueste fehlt, eine ältere reicht",
         {{"121.0.2277.83", programme, ordner(programme, "120.0.2210.91")}},
         {da(programme, "120.0.2210.91")},
         LaufzeitBefund::bereit,
         "121.0.2277.83",
         {"120.0.2210.91"}},
        {"die neueste fehlt, die andere ist zu alt",
         {{"121.0.2277.83", programme, ""}, {"93.0.961.52", nutzer, ""}},
         {da(nutzer, "93.0.961.52")},
         LaufzeitBefund::fehlt,
         "121.0.2277.83",
         {}},
        {"die neueste aus einem späteren Kanal",
         {{"120.0.2210.91", programme, "", 0}, {"125.0.2500.1", nutzer, "", 1}},
         {da(programme, "120.0.2210.91"), da(nutzer, "125.0.2500.1")},
         LaufzeitBefund::bereit,
         "125.0.2500.1",
         {"120.0.2210.91", "125.0.2500.1"}},
        {"zwei nutzbare, neueste zuerst",
         {{"120.0.2210.91", programme, ""}, {"121.0.2277.83", nutzer, ""}},
         {da(programme, "120.0.2210.91"), da(nutzer, "121.0.2277.83")},
         LaufzeitBefund::bereit,
         "121.0.2277.83",
         {"121.0.2277.83", "120.0.2210.91"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto lage = bewerteLaufzeit(f.fundstellen, [&](const std::string& bibliothek) {
            return f.bibliotheken.contains(bibliothek);
        });
        EXPECT_EQ(lage.befund, f.befund);
        EXPECT_EQ(lage.neueste ? std::optional(versionText(*lage.neueste)) : std::nullopt,
                  f.neueste);
        std::vector<std::string> nutzbar;
        for (const auto& ort : lage.nutzbar) nutzbar.push_back(versionText(ort.version));
        EXPECT_EQ(nutzbar, f.nutzbar);
    }
}

TEST(BewerteLaufzeitTest, OhnePruefungDerDateiIstNichtsNutzbar) {
    const Fundstelle fundstelle{"120.0.2210.91", programme, ""};
    EXPECT_EQ(bewerteLaufzeit({&fundstelle, 1}, nullptr).befund, LaufzeitBefund::fehlt);
}

// Records what the check asked and opened, and answers as told.
struct Gespraech {
    Gespraech(bool jaSagen, bool oeffnetSichAuch) : ja(jaSagen), oeffnetSich(oeffnetSichAuch) {}

    bool ja;
    bool oeffnetSich;
    std::vector<std::string> fragen;
    std::vector<std::string> geoeffnet;
    std::vector<std::string> gemeldet;

    Nachfrage nachfrage() {
        return {[this](const std::string& frage) {
                    fragen.push_back(frage);
                    return ja;
                },
                [this](std::string_view adresse) {
                    geoeffnet.emplace_back(adresse);
                    return oeffnetSich;
                },
                [this](const std::string& text) { gemeldet.push_back(text); }};
    }
};

LaufzeitLage lageMit(LaufzeitBefund befund, std::optional<LaufzeitVersion> neueste = {}) {
    LaufzeitLage lage;
    lage.befund = befund;
    lage.neueste = neueste;
    return lage;
}

TEST(PruefeLaufzeitTest, FragtNichtWennDieLaufzeitBereitIst) {
    Gespraech gespraech(true, true);
    EXPECT_EQ(pruefeLaufzeit(lageMit(LaufzeitBefund::bereit), gespraech.nachfrage()), std::nullopt);
    EXPECT_TRUE(gespraech.fragen.empty());
    EXPECT_TRUE(gespraech.geoeffnet.empty());
}

TEST(PruefeLaufzeitTest, JedeAntwortEndetMitEinemFehlerDerSieNennt) {
    struct Fall {
        const char* name;
        bool ja;
        bool oeffnetSich;
        std::string fehler;
        bool geoeffnet;
    };
    const Fall faelle[] = {
        {"abgelehnt", false, true, "WebView2-Laufzeit fehlt; Installation abgelehnt", false},
        {"zugestimmt, Seite offen", true, true,
         "WebView2-Laufzeit fehlt; die Download-Seite ist geöffnet, nach der Installation "
         "Quendrel neu starten",
         true},
        {"zugestimmt, Seite lässt sich nicht öffnen", true, false,
         "WebView2-Laufzeit fehlt; die Download-Seite ließ sich nicht öffnen: "
         "https://go.microsoft.com/fwlink/p/?LinkId=2124703",
         true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Gespraech gespraech(f.ja, f.oeffnetSich);
        EXPECT_EQ(pruefeLaufzeit(lageMit(LaufzeitBefund::fehlt), gespraech.nachfrage()), f.fehler);
        ASSERT_EQ(gespraech.fragen.size(), 1u);
        EXPECT_NE(gespraech.fragen[0].find("nicht installiert"), std::string::npos);
        EXPECT_EQ(gespraech.geoeffnet, f.geoeffnet
                                           ? std::vector<std::string>{std::string(laufzeitDownload)}
                                           : std::vector<std::string>{});
    }
}

TEST(PruefeLaufzeitTest, NenntBeiZuAlterLaufzeitBeideVersionen) {
    const auto lage = lageMit(LaufzeitBefund::zuAlt, LaufzeitVersion{{93, 0, 961, 52}});
    Gespraech gespraech(false, false);
    EXPECT_EQ(pruefeLaufzeit(lage, gespraech.nachfrage()),
              "WebView2-Laufzeit 93.0.961.52 ist zu alt, nötig ist 94.0.992.31 oder neuer; "
              "Installation abgelehnt");
    EXPECT_EQ(laufzeitFrage(lage),
              "Quendrel zeigt sein Fenster mit der Microsoft Edge WebView2-Laufzeit an. "
              "Installiert ist Version 93.0.961.52, Quendrel braucht 94.0.992.31 oder neuer.\n\n"
              "Soll die Download-Seite von Microsoft jetzt geöffnet werden?");
}

TEST(PruefeLaufzeitTest, OhneNachfrageGiltAbgelehnt) {
    EXPECT_EQ(pruefeLaufzeit(lageMit(LaufzeitBefund::fehlt), Nachfrage{}),
              "WebView2-Laufzeit fehlt; Installation abgelehnt");
    const Nachfrage nurJa{[](const std::string&) { return true; }, nullptr, nullptr};
    EXPECT_EQ(pruefeLaufzeit(lageMit(LaufzeitBefund::fehlt), nurJa),
              "WebView2-Laufzeit fehlt; die Download-Seite ließ sich nicht öffnen: "
              "https://go.microsoft.com/fwlink/p/?LinkId=2124703");
}

TEST(LaufzeitVorgabenTest, OrdnerAbsolutOderNebenDemProgrammUndKanalNurMitEins) {
    struct Fall {
        std::optional<std::string> ordner, kanal;
        std::string browserOrdner;
        bool umgekehrt;
    };
    const Fall faelle[] = {
        {std::nullopt, std::nullopt, "", false},
        {"D:\\wv\\fest\\", std::nullopt, "D:\\wv\\fest", false},
        {"d:/wv/fest", std::nullopt, "d:/wv/fest", false},
        {"\\\\server\\wv", std::nullopt, "\\\\server\\wv", false},
        {"laufzeit\\fest", std::nullopt, "C:\\Programme\\Quendrel\\laufzeit\\fest", false},
        {"  ", "1", "", true},
        {"", " 1 ", "", true},
        {std::nullopt, "0", "", false},
        {std::nullopt, "2", "", false},
        {std::nullopt, "", "", false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ordner.value_or("(keiner)") + " / " + f.kanal.value_or("(keiner)"));
        const auto vorgaben = leseVorgaben(f.ordner, f.kanal, "C:\\Programme\\Quendrel\\");
        EXPECT_EQ(vorgaben.browserOrdner, f.browserOrdner);
        EXPECT_EQ(vorgaben.umgekehrt, f.umgekehrt);
    }
}

TEST(LaufzeitVorgabenTest, EinVorgegebenerOrdnerGiltMitNeuGenugerBibliothek) {
    const LaufzeitVersion v120{{120, 0, 2210, 91}};
    struct Fall {
        const char* name;
        std::string ordner;
        std::optional<LaufzeitVersion> version;
        LaufzeitBefund befund;
    };
    const Fall faelle[] = {
        {"feste Laufzeit", "D:\\wv\\Microsoft.WebView2.FixedVersionRuntime.120.0.2210.91.x64\\",
         v120, LaufzeitBefund::bereit},
        {"Vorschaukanal",
         "C:\\Users\\anna\\AppData\\Local\\Microsoft\\Edge SxS\\Application\\"
         "120.0.2210.91",
         v120, LaufzeitBefund::bereit},
        {"ohne Bibliothek", "D:\\wv\\leer", std::nullopt, LaufzeitBefund::fehlt},
        {"zu alt", "D:\\wv\\alt", LaufzeitVersion{{93, 0, 961, 52}}, LaufzeitBefund::zuAlt},
        {"der Edge-Browser selbst",
         "C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\120.0.2210.91", v120,
         LaufzeitBefund::fehlt},
        {"der Edge-Browser, anders geschrieben", "c:/programme/microsoft/edge/application", v120,
         LaufzeitBefund::fehlt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto lage = bewerteVorgabe(f.ordner, f.version);
        EXPECT_EQ(lage.befund, f.befund);
        EXPECT_EQ(lage.vorgabe, f.ordner);
        if (f.befund == LaufzeitBefund::bereit) {
            std::string ordner = f.ordner;
            if (ordner.ends_with('\\')) ordner.pop_back();
            EXPECT_EQ(lage.nutzbar, (std::vector<LaufzeitOrt>{{*f.version, ordner, true}}));
        } else {
            EXPECT_TRUE(lage.nutzbar.empty());
        }
    }
}

TEST(LaufzeitVorgabenTest, DasLadeprogrammMachtBereitWennSeineLaufzeitNeuGenugIst) {
    const LaufzeitVersion v120{{120, 0, 2210, 91}}, v93{{93, 0, 961, 52}};
    const std::string lader = "C:\\Programme\\Quendrel\\WebView2Loader.dll";
    struct Fall {
        const char* name;
        LaufzeitBefund vorher;
        std::optional<LaufzeitVersion> angeboten;
        LaufzeitBefund befund;
        std::string ladeprogramm;
    };
    const Fall faelle[] = {
        {"findet, was wir nicht finden", LaufzeitBefund::fehlt, v120, LaufzeitBefund::bereit,
         lader},
        {"neben einer eigenen", LaufzeitBefund::bereit, v120, LaufzeitBefund::bereit, lader},
        {"findet eine zu alte", LaufzeitBefund::fehlt, v93, LaufzeitBefund::zuAlt, ""},
        {"eine zu alte neben einer eigenen", LaufzeitBefund::bereit, v93, LaufzeitBefund::bereit,
         ""},
        {"findet keine", LaufzeitBefund::fehlt, std::nullopt, LaufzeitBefund::fehlt, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        LaufzeitLage lage = lageMit(f.vorher);
        nimmLadeprogramm(lage, lader, f.angeboten);
        EXPECT_EQ(lage.befund, f.befund);
        EXPECT_EQ(lage.ladeprogramm, f.ladeprogramm);
    }
    EXPECT_EQ(leseAngeboteneVersion("121.0.2277.4 beta"), (LaufzeitVersion{{121, 0, 2277, 4}}));
    EXPECT_EQ(leseAngeboteneVersion("120.0.2210.91"), v120);
    EXPECT_EQ(leseAngeboteneVersion("beta"), std::nullopt);
    EXPECT_EQ(leseAngeboteneVersion(""), std::nullopt);
}

// Installing the runtime would change nothing while an override names the folder: the user is
// told what the folder lacks, and nothing is offered.
TEST(PruefeLaufzeitTest, EinVorgegebenerOrdnerOhneLaufzeitWirdGemeldetNichtAngeboten) {
    const auto leer = bewerteVorgabe("D:\\wv\\leer", std::nullopt);
    const auto alt = bewerteVorgabe("D:\\wv\\alt", LaufzeitVersion{{93, 0, 961, 52}});
    Gespraech gespraech(true, true);
    EXPECT_EQ(pruefeLaufzeit(leer, gespraech.nachfrage()),
              "keine nutzbare WebView2-Laufzeit im vorgegebenen Ordner D:\\wv\\leer");
    EXPECT_EQ(pruefeLaufzeit(alt, gespraech.nachfrage()),
              "WebView2-Laufzeit 93.0.961.52 im vorgegebenen Ordner D:\\wv\\alt ist zu alt, nötig "
              "ist 94.0.992.31 oder neuer");
    EXPECT_TRUE(gespraech.fragen.empty());
    EXPECT_TRUE(gespraech.geoeffnet.empty());
    ASSERT_EQ(gespraech.gemeldet.size(), 2u);
    for (const std::string& text : gespraech.gemeldet) {
        EXPECT_NE(text.find("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER"), std::string::npos) << text;
        EXPECT_NE(text.find("BrowserExecutableFolder"), std::string::npos) << text;
    }
    EXPECT_NE(gespraech.gemeldet[0].find("\"D:\\wv\\leer\""), std::string::npos);
    EXPECT_NE(gespraech.gemeldet[1].find("nur Version 93.0.961.52"), std::string::npos);
}

TEST(LaufzeitLadenTest, DieFehlendeFunktionWirdBeimNamenGenannt) {
    const std::string text = fehlendeFunktion({LaufzeitVersion{{130, 0, 1, 2}}, "D:\\wv\\130"});
    for (const char* teil :
         {"130.0.1.2", "D:\\wv\\130", "CreateWebViewEnvironmentWithOptionsInternal", "fehlt",
          "WebView2Loader.dll"}) {
        EXPECT_NE(text.find(teil), std::string::npos) << teil << " in: " << text;
    }
}

}  // namespace
}  // namespace quendrel
