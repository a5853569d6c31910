#include "display/zeilen.hpp"

#include <cstring>
#include <deque>
#include <vector>

#include <gtest/gtest.h>

namespace quendrel {
namespace {

// A port whose reads follow a script: byte chunks, empty reads (the read time-out), and an
// error once the script is used up.
class SkriptAnschluss final : public SeriellerAnschluss {
public:
    explicit SkriptAnschluss(std::deque<std::string> lesungen) : lesungen(std::move(lesungen)) {}

    bool SetzeLeseFrist(Dauer) override { return true; }
    LeseErgebnis Lesen(std::span<char> puffer) override {
        ++aufrufe;
        if (lesungen.empty()) return {0, true};
        std::string& naechste = lesungen.front();
        const auto n = std::min(naechste.size(), puffer.size());
        std::memcpy(puffer.data(), naechste.data(), n);
        naechste.erase(0, n);
        if (naechste.empty()) lesungen.pop_front();
        return {n, false};
    }
    SchreibErgebnis Schreiben(std::string_view, Dauer) override { return {0, true}; }
    void Schliessen() override {}

    std::deque<std::string> lesungen;
    int aufrufe = 0;
};

std::vector<std::string> alle(Zeilen& zeilen) {
    std::vector<std::string> z;
    std::string zeile;
    while (zeilen.nehmen(zeile) == Entnahme::Wert) z.push_back(zeile);
    return z;
}

TEST(LeseZeilen, SplitsTrimsAndClosesTheQueueWhenTheReadFails) {
    const std::string lang(10000, 'x');
    SkriptAnschluss port({"ein", "", "s\r\n  zwei\n\n", "", "", lang.substr(0, 5000),
                          lang.substr(5000) + "\ndrei\r", "\nabgeschnitten"});
    Zeilen zeilen(zeilenKapazitaet);
    leseZeilen(port, zeilen);

    EXPECT_EQ(alle(zeilen), (std::vector<std::string>{"eins", "zwei", "", lang, "drei"}));
    std::string rest;
    EXPECT_EQ(zeilen.nehmen(rest), Entnahme::Geschlossen);
}

TEST(LeseZeilen, KeepsTheNewestSixtyFourLinesWaiting) {
    std::string viele;
    for (int i = 0; i < 100; ++i) viele += std::to_string(i) + "\n";
    SkriptAnschluss port({viele});
    Zeilen zeilen(zeilenKapazitaet);
    leseZeilen(port, zeilen);

    const auto z = alle(zeilen);
    ASSERT_EQ(z.size(), 64u);
    EXPECT_EQ(z.front(), "36");
    EXPECT_EQ(z.back(), "99");
}

TEST(LeseZeilen, DropsALineLongerThanTheCapUpToItsLineFeed) {
    const std::string voll(zeilenHoechstlaenge, 'v');
    const std::string zuLang(zeilenHoechstlaenge + 1, 'z');
    const std::string mega(1 << 20, 'm');
    // the over-long lines end in the middle of reads and span many of them
    SkriptAnschluss port({"vor\n" + voll + "\n" + zuLang.substr(0, 10), zuLang.substr(10),
                          "\nnach\n" + mega, mega + "\r\n{\"quendrel\":1}\n"});
    Zeilen zeilen(zeilenKapazitaet);
    leseZeilen(port, zeilen);

    EXPECT_EQ(alle(zeilen), (std::vector<std::string>{"vor", voll, "nach", "{\"quendrel\":1}"}));
}

TEST(Leser, HidesEmptyReads) {
    SkriptAnschluss port({"", "", "a"});
    char puffer[8];
    leser l{port};
    const auto r = l.Read(puffer);
    EXPECT_EQ(r.anzahl, 1u);
    EXPECT_FALSE(r.fehler);
    EXPECT_TRUE(l.Read(puffer).fehler);
}

TEST(VerwirfZeilen, EmptiesTheQueueAndReportsAnEndedReader) {
    Zeilen offen(zeilenKapazitaet);
    for (int i = 0; i < 64; ++i) offen.anbieten("zeile");
    EXPECT_TRUE(verwirfZeilen(offen));
    EXPECT_TRUE(alle(offen).empty());

    // lines still waiting do not hide that the reader has ended
    Zeilen beendet(zeilenKapazitaet);
    for (int i = 0; i < 5; ++i) beendet.anbieten("zeile");
    beendet.schliessen();
    EXPECT_FALSE(verwirfZeilen(beendet));
    EXPECT_TRUE(alle(beendet).empty());
}

}  // namespace
}  // namespace quendrel
