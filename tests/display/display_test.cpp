// The Display's own rules over a device in memory: what happens to a port as it is given
// up, and how long a search may take when the device takes no byte.
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "display/display.hpp"
#include "display/protokoll.hpp"
#include "tests/display/uhren.hpp"

namespace quendrel {
namespace {

using namespace std::chrono_literals;

// Long enough for any loaded machine; the waits end as soon as the event happens.
constexpr auto geduld = 20s;

// Answers the first hello unless silent; records what is done to it; its close can be held
// until the test lets it go, as a USB port's close waits for unsent output.
class ProbeAnschluss final : public SeriellerAnschluss {
public:
    ProbeAnschluss(bool antwortet, std::function<void(Dauer)> schreibDauer)
        : antwortet_(antwortet), schreibDauer_(std::move(schreibDauer)) {}

    bool SetzeLeseFrist(Dauer frist) override {
        std::lock_guard lock(mu_);
        frist_ = frist;
        return true;
    }

    LeseErgebnis Lesen(std::span<char> puffer) override {
        std::unique_lock lock(mu_);
        const auto bereit = [&] { return !eingang_.empty() || zu_; };
        if (frist_) {
            geaendert_.wait_for(lock, *frist_, bereit);
        } else {
            geaendert_.wait(lock, bereit);
        }
        if (zu_) return {0, true};
        const auto n = std::min(puffer.size(), eingang_.size());
        std::copy_n(eingang_.begin(), n, puffer.begin());
        eingang_.erase(0, n);
        return {n, false};
    }

    SchreibErgebnis Schreiben(std::string_view daten, Dauer frist) override {
        const bool hallo = daten == halloZeile;
        {
            std::lock_guard lock(mu_);
            if (zu_) return {0, true};
            protokoll_.push_back(hallo ? "hallo" : "daten");
            if (hallo && antwortet_) eingang_ += "{\"geraet\":\"quendrel\",\"fw\":\"0.9\"}\r\n";
            if (nimmtNichts_ && !hallo) return {0, false};
        }
        geaendert_.notify_all();
        if (schreibDauer_) schreibDauer_(frist);
        return {daten.size(), false};
    }

    void VerwirfAusgabe() override {
        std::lock_guard lock(mu_);
        protokoll_.push_back("verwerfen");
    }

    void Schliessen() override {
        std::unique_lock lock(mu_);
        protokoll_.push_back("schliessen");
        zu_ = true;
        geaendert_.notify_all();
        geaendert_.wait(lock, [&] { return !haelt_; });
    }

    // From now on data lines time out with nothing gone out, and a close waits for frei().
    void stocke() {
        std::lock_guard lock(mu_);
        nimmtNichts_ = haelt_ = true;
    }
    void frei() {
        {
            std::lock_guard lock(mu_);
            haelt_ = false;
        }
        geaendert_.notify_all();
    }
    bool warteAufSchliessen(Dauer frist) {
        std::unique_lock lock(mu_);
        return geaendert_.wait_for(lock, frist, [&] { return zu_; });
    }
    std::vector<std::string> protokoll() {
        std::lock_guard lock(mu_);
        return protokoll_;
    }

private:
    const bool antwortet_;
    const std::function<void(Dauer)> schreibDauer_;  // time a write takes, given its bound
    std::mutex mu_;
    std::condition_variable geaendert_;
    std::optional<Dauer> frist_;
    std::string eingang_;
    std::vector<std::string> protokoll_;
    bool nimmtNichts_ = false;
    bool haelt_ = false;
    bool zu_ = false;
};

// One display port, opened afresh as a ProbeAnschluss each time.
class ProbeZugang final : public SeriellZugang {
public:
    explicit ProbeZugang(bool antwortet, std::function<void(Dauer)> schreibDauer = {})
        : antwortet_(antwortet), schreibDauer_(std::move(schreibDauer)) {}

    std::optional<std::vector<AnschlussAngaben>> Aufzaehlen() override {
        return std::vector<AnschlussAngaben>{{"PROBE", true, "303A"}};
    }
    std::shared_ptr<SeriellerAnschluss> Oeffnen(const std::string&, int) override {
        port = std::make_shared<ProbeAnschluss>(antwortet_, schreibDauer_);
        return port;
    }

    std::shared_ptr<ProbeAnschluss> port;  // the latest; set by the update loop's thread

private:
    const bool antwortet_;
    const std::function<void(Dauer)> schreibDauer_;
};

TEST(Display, ALostPortDropsItsOutputAndClosesWithoutHoldingStatus) {
    ProbeZugang zugang(true);
    Display d(zugang, echteUhr(), 1s);
    ASSERT_TRUE(d.Verbinden());
    const auto port = zugang.port;
    port->stocke();

    auto senden = std::async(std::launch::async, [&] { return d.Senden(Zusammenfassung{}); });
    ASSERT_TRUE(port->warteAufSchliessen(geduld));
    auto status = std::async(std::launch::async, [&] { return d.Status(); });
    const bool ohneWarten = status.wait_for(geduld) == std::future_status::ready;
    port->frei();
    EXPECT_TRUE(ohneWarten) << "Status waited for the port to close";
    EXPECT_FALSE(status.get().verbunden);
    EXPECT_FALSE(senden.get());
    EXPECT_EQ(port->protokoll(),
              (std::vector<std::string>{"hallo", "daten", "verwerfen", "schliessen"}));
}

TEST(Display, HellosThatTakeNoByteEndTheSearchWithItsWindow) {
    test::SkriptUhr uhr;
    // each write lasts as long as it is allowed to
    ProbeZugang zugang(false, [&](Dauer frist) { uhr.vergehen(frist); });
    Display d(zugang, uhr, 1s);
    EXPECT_FALSE(d.Verbinden());
    EXPECT_EQ(uhr.seitStart(), handschlagFenster);
    EXPECT_EQ(zugang.port->protokoll(),
              (std::vector<std::string>{"hallo", "hallo", "hallo", "verwerfen", "schliessen"}));
}

}  // namespace
}  // namespace quendrel
