/*
 * Feeds limit readings to a TrayDienst through Neu and compares what reaches the tray and the
 * notifier, both replaced by fakes. The fakes write into one shared Gesehen by reference, so it
 * must outlive the service that owns them. The settings live in a real file in a temporary folder,
 * which lets a second service read what the first one stored.
 */
#include "app/tray/tray_dienst.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/hilfen/dateien.hpp"
#include "tests/hilfen/temp_ordner.hpp"

namespace quendrel {
namespace {

struct Gesehen {
    std::vector<TrayBild> bilder;
    std::vector<std::string> meldungen;  // kennung | titel | text
};

class FalschesTray final : public Tray {
public:
    explicit FalschesTray(Gesehen& g) : g_(g) {}
    void Zeigen(const TrayBild& bild) override { g_.bilder.push_back(bild); }

private:
    Gesehen& g_;
};

class FalscherBenachrichtiger final : public Benachrichtiger {
public:
    explicit FalscherBenachrichtiger(Gesehen& g) : g_(g) {}
    void Zeigen(const std::string& kennung, const std::string& titel,
                const std::string& text) override {
        g_.meldungen.push_back(kennung + " | " + titel + " | " + text);
    }

private:
    Gesehen& g_;
};

// A fixed instant keeps runs alike; the first two tests add seconds to it to order their readings.
constexpr Zeitpunkt start = Zeitpunkt{} + std::chrono::hours{24 * 20000};

// The second values are minutes left: 72 reads as "1 Std 12 Min", 3000 (2880 + 120) as "2 T 2
// Std".
LimitWerte limits(double h5, double d7) {
    return LimitWerte{LimitWert{h5, 72}, LimitWert{d7, 3000}};
}

struct Aufbau {
    test::TempOrdner ordner;
    Gesehen gesehen;
    std::filesystem::path datei = ordner / ".quendrel" / "einstellungen.json";
    // Each call builds a new service on the same file and the same record, so a second call acts
    // as a restart.
    std::unique_ptr<TrayDienst> dienst() {
        return std::make_unique<TrayDienst>(datei,
                                            std::make_unique<FalscherBenachrichtiger>(gesehen));
    }
};

TEST(TrayDienst, BildNurBeiAenderungUndWarnungMitText) {
    Aufbau a;
    auto dienst = a.dienst();
    EXPECT_TRUE(dienst->WarnungenAn());  // no file yet: on
    dienst->SetzeTray(std::make_unique<FalschesTray>(a.gesehen));
    ASSERT_EQ(a.gesehen.bilder.size(), 1u);  // the latest picture at once
    EXPECT_EQ(a.gesehen.bilder.back(), TrayBild{});

    dienst->Neu(limits(23, 41), 0, start);
    dienst->Neu(limits(23.2, 41), 0, start + std::chrono::seconds{1});  // shows the same
    // One picture came from SetzeTray, one from the first Neu; 23.2 rounds to the 23 already shown
    // and adds none.
    ASSERT_EQ(a.gesehen.bilder.size(), 2u);
    EXPECT_EQ(a.gesehen.bilder.back().zeile, "5 Std: 23 % · Woche: 41 %");
    EXPECT_TRUE(a.gesehen.meldungen.empty());

    dienst->Neu(limits(82, 41), 0, start + std::chrono::seconds{2});
    EXPECT_EQ(a.gesehen.bilder.back().stufe, TrayStufe::Orange);
    EXPECT_EQ(
        a.gesehen.meldungen,
        std::vector<std::string>{
            "limit-5std | 5-Stunden-Limit bei 80 % | 82 % verbraucht · Reset in 1 Std 12 Min"});
}

TEST(TrayDienst, AusgeschalteteWarnungenBleibenAusUndKommenNichtNach) {
    Aufbau a;
    {
        auto dienst = a.dienst();
        dienst->SetzeWarnungen(false);
    }
    EXPECT_EQ(test::lies(a.datei), R"({"warnungen":false})");

    auto dienst = a.dienst();  // a new run reads the choice
    EXPECT_FALSE(dienst->WarnungenAn());
    dienst->Neu(limits(96, 10), 0, start);
    EXPECT_TRUE(a.gesehen.meldungen.empty());
    // Crossings passed while off stay passed; the next mark still warns.
    dienst->SetzeWarnungen(true);
    // H5 moves from 96 to 97 without a message, while D7 goes from 10 to 85 and passes its 80
    // mark.
    dienst->Neu(limits(97, 85), 0, start + std::chrono::seconds{1});
    EXPECT_EQ(a.gesehen.meldungen,
              std::vector<std::string>{
                  "limit-woche | Wochenlimit bei 80 % | 85 % verbraucht · Reset in 2 T 2 Std"});
    EXPECT_EQ(test::lies(a.datei), R"({"warnungen":true})");
}

// There is nothing to compare: the calls only have to return. 99 % would be due a warning, and Neu
// runs both before a tray is set and after a null one.
TEST(TrayDienst, OhneTrayUndOhneBenachrichtigerNichts) {
    test::TempOrdner ordner;
    TrayDienst dienst(ordner / "e.json", nullptr);
    dienst.Neu(limits(99, 99), 0, start);
    dienst.SetzeTray(nullptr);
    dienst.Neu(limits(10, 10), 0, start);
}

}  // namespace
}  // namespace quendrel
