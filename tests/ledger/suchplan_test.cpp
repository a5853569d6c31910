#include "ledger/suchplan.hpp"

#include <gtest/gtest.h>

#include <deque>

#include "tests/ledger/transkript.hpp"

namespace quendrel {
namespace {

using namespace std::chrono;
using namespace quendrel::test;

// A watcher that hands out the reports a test gives it and counts how often it was armed.
struct buehne {
    std::deque<aenderungen> berichte;
    int aufbauten = 0, abholungen = 0;
    bool aufbauGelingt = true;
};

class gespielterWaechter final : public ordnerWaechter {
public:
    explicit gespielterWaechter(buehne& b) : b_(b) {}
    bool beobachte(const std::vector<std::filesystem::path>&) override {
        ++b_.aufbauten;
        return b_.aufbauGelingt;
    }
    aenderungen abholen() override {
        ++b_.abholungen;
        if (b_.berichte.empty()) return {};
        aenderungen a = std::move(b_.berichte.front());
        b_.berichte.pop_front();
        return a;
    }

private:
    buehne& b_;
};

class SuchPlan : public ::testing::Test {
protected:
    buehne b;
    suchPlan plan{std::make_unique<gespielterWaechter>(b)};
    std::vector<fs::path> ordner{"/w"};
    Zeitpunkt t0 = utc(2025, 3, 7, 12);

    std::optional<std::vector<std::string>> scan(Zeitpunkt t) { return plan.vorScan(ordner, t); }
};

TEST_F(SuchPlan, WalksFirstThenTrustsCompleteReportsUntilTheMinuteIsUp) {
    EXPECT_FALSE(scan(t0));
    EXPECT_EQ(b.aufbauten, 1);
    b.berichte.push_back({true, {"/w/b.jsonl", "/w/a.jsonl"}});
    EXPECT_EQ(scan(t0 + seconds{1}), (std::vector<std::string>{"/w/a.jsonl", "/w/b.jsonl"}));
    EXPECT_EQ(scan(t0 + seconds{59}), std::vector<std::string>{});
    // The minute's walk needs no new watches: they were complete all along.
    EXPECT_FALSE(scan(t0 + minutes{1}));
    EXPECT_EQ(scan(t0 + minutes{1} + seconds{1}), std::vector<std::string>{});
    EXPECT_EQ(b.aufbauten, 1);
    // A clock put back walks at once.
    EXPECT_FALSE(scan(t0));
    EXPECT_EQ(b.aufbauten, 1);
}

TEST_F(SuchPlan, AnIncompleteReportWalksAndArmsAnew) {
    scan(t0);
    b.berichte.push_back({false, {"/w/a.jsonl"}});
    EXPECT_FALSE(scan(t0 + seconds{1}));
    EXPECT_EQ(b.aufbauten, 2);
    EXPECT_EQ(scan(t0 + seconds{2}), std::vector<std::string>{});
}

// Arming lists every folder, so after a failure it is tried again with the minute's walk,
// while every scan in between walks without asking the watcher.
TEST_F(SuchPlan, WatchesThatCouldNotBeSetUpAreRetriedOnceAMinute) {
    b.aufbauGelingt = false;
    scan(t0);
    for (const int s : {1, 30, 59}) EXPECT_FALSE(scan(t0 + seconds{s}));
    EXPECT_EQ(b.aufbauten, 1);
    EXPECT_EQ(b.abholungen, 0);
    b.aufbauGelingt = true;
    EXPECT_FALSE(scan(t0 + minutes{1}));
    EXPECT_EQ(b.aufbauten, 2);
    EXPECT_EQ(scan(t0 + minutes{1} + seconds{1}), std::vector<std::string>{});
}

// The walk of the minute checks the watches: a file in which it found something new must have
// been reported, before the walk or while it ran. One that was not shows deaf watches, and the
// next scan sets them up again and walks. What came in while the walk ran goes to the next scan.
TEST_F(SuchPlan, AWalkThatFindsWhatTheWatchesMissedArmsAnew) {
    scan(t0);
    plan.nachDurchlauf({"/w/alt.jsonl"});  // the first walk finds everything
    EXPECT_EQ(scan(t0 + seconds{1}), std::vector<std::string>{});
    EXPECT_EQ(b.aufbauten, 1);

    b.berichte.push_back({true, {"/w/a.jsonl"}});
    EXPECT_FALSE(scan(t0 + minutes{1}));
    b.berichte.push_back({true, {"/w/b.jsonl"}});
    plan.nachDurchlauf({"/w/a.jsonl", "/w/b.jsonl"});
    EXPECT_EQ(scan(t0 + minutes{1} + seconds{1}), (std::vector<std::string>{"/w/b.jsonl"}));
    EXPECT_EQ(b.aufbauten, 1);

    EXPECT_FALSE(scan(t0 + minutes{2}));
    plan.nachDurchlauf({"/w/neu/c.jsonl"});
    EXPECT_FALSE(scan(t0 + minutes{2} + seconds{1}));
    EXPECT_EQ(b.aufbauten, 2);
    plan.nachDurchlauf({"/w/neu/c.jsonl"});  // found again by the walk that armed anew
    EXPECT_EQ(scan(t0 + minutes{2} + seconds{2}), std::vector<std::string>{});
    EXPECT_EQ(b.aufbauten, 2);
}

TEST(SuchPlanOhneWaechter, EveryScanWalks) {
    suchPlan plan(nullptr);
    EXPECT_FALSE(plan.vorScan({"/w"}, utc(2025, 3, 7)));
    EXPECT_FALSE(plan.vorScan({"/w"}, utc(2025, 3, 7) + seconds{1}));
}

// The walk goes through the roots in order, and depth first through folders sorted by their
// names' bytes: a folder's files come before a longer name that it is a prefix of.
TEST(DurchlaufOrdnung, ReportedFilesAreSortedAsTheWalkMeetsThem) {
    const fs::path r1 = pfadAus(nativ("/r/eins")), r2 = pfadAus(nativ("/r/zwei"));
    const std::string e = pfadText(r1), z = pfadText(r2);
    std::vector<std::string> pfade = {
        z + nativ("/a.jsonl"),     e + nativ("/b.x/c.jsonl"), nativ("/anderswo/a.jsonl"),
        e + nativ("/b/c.jsonl"),   e + nativ("/B.jsonl"),     e + nativ("/a.jsonl"),
        e + nativ("/b/a/z.jsonl"),
    };
    inDurchlaufOrdnung(pfade, {r1, r2});
    EXPECT_EQ(pfade, (std::vector<std::string>{e + nativ("/B.jsonl"), e + nativ("/a.jsonl"),
                                               e + nativ("/b/a/z.jsonl"), e + nativ("/b/c.jsonl"),
                                               e + nativ("/b.x/c.jsonl"), z + nativ("/a.jsonl"),
                                               nativ("/anderswo/a.jsonl")}));
}

}  // namespace
}  // namespace quendrel
