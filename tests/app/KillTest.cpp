// Kill rounds of the real game (tools/killtest/KillRounds.h): the script of
// purchases, tuning, paint and delivery jobs played to its end as the
// reference, then a few runs killed with SIGKILL at the moments that matter,
// each followed by the checks of the store and of the next start. The long
// run of hundreds of rounds is scripts/killtest.
#include <set>

#include "AppRun.h"
#include "KillRounds.h"

#ifndef DW_KILL_SCRIPT
#error "DW_KILL_SCRIPT must name the kill rounds' script"
#endif

namespace apptest {
namespace {

using killtest::Deal;
using killtest::KillPlan;
using killtest::KillRounds;
using killtest::RoundResult;

std::string listed(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

class KillRoundsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        killtest::Scenario scenario = killtest::purchasesAndJobs(DW_KILL_SCRIPT);
        scenario.timingRuns = 0;  // no random kills to spread here
        rounds = std::make_unique<KillRounds>(killtest::Game{DW_EXE, environment(), cwd()}, scenario, path("kill"));
    }
    // The first frame of a deal in the reference.
    const killtest::Transaction* firstOf(Deal deal) const {
        for (const killtest::Transaction& t : rounds->reference().transactions)
            if (t.deal == deal) return &t;
        return nullptr;
    }
    std::unique_ptr<KillRounds> rounds;
};

// The reference run: each charge lands in the frame (so the commit) of what it
// pays for, the store at the end is what the trace wrote, and the job still
// under way at the end is paid back at the next start with the garage's word.
TEST_F(KillRoundsTest, TheRunToItsEndKeepsEveryChargeWithItsPurchaseAndTheNextStartPaysBackTheJobUnderWay) {
    ASSERT_TRUE(rounds->prepare()) << listed(rounds->problems());
    std::set<Deal> deals;
    for (const killtest::Transaction& t : rounds->reference().transactions) deals.insert(t.deal);
    for (Deal d : {Deal::MoneyUpgrade, Deal::DiamondUpgrade, Deal::BalanceUnlock, Deal::DiskOrTyre, Deal::JobTaken,
                   Deal::JobDelivered, Deal::PaintStored, Deal::Tuning})
        EXPECT_TRUE(deals.count(d)) << "the script no longer makes " << killtest::dealName(d);
    EXPECT_EQ(rounds->reference().final.at("running_job").i, 1) << "the script ends with a job under way";
}

// Kills aimed at an upgrade, a tyre or disk, the paint and just after a job is
// taken, and one at a time well into the drive: each leaves a sound store at
// one of the game's commits, and the next start runs, paying back the job.
TEST_F(KillRoundsTest, KillsAtPurchasesAtAJobUnderWayAndAtARandomTimeLoseNothing) {
    ASSERT_TRUE(rounds->prepare()) << listed(rounds->problems());
    struct Round {
        const char* name;
        KillPlan plan;
        bool refunded;  // the store holds a job under way: the next start pays it back
    };
    std::vector<Round> plans;
    for (Deal d : {Deal::MoneyUpgrade, Deal::DiskOrTyre, Deal::PaintStored}) {
        const std::optional<KillPlan> p = rounds->aimAt(d, 0, std::chrono::microseconds(0));
        ASSERT_TRUE(p) << killtest::dealName(d);
        plans.push_back({killtest::dealName(d), *p, false});
    }
    // Just after the first job's frame shows in the trace: it was paid for and saved, and is not yet delivered.
    const killtest::Transaction* job = firstOf(Deal::JobTaken);
    ASSERT_NE(job, nullptr);
    KillPlan underWay;
    underWay.kind = KillPlan::Kind::Aimed;
    underWay.watchFrame = job->frame;
    plans.push_back({"a job under way", underWay, true});
    KillPlan late;
    late.delay = std::chrono::microseconds(static_cast<long long>(rounds->reference().wallSeconds * 0.7e6));
    plans.push_back({"a random time", late, false});

    for (size_t i = 0; i < plans.size(); ++i) {
        SCOPED_TRACE(plans[i].name);
        const RoundResult r = rounds->run(static_cast<int>(i) + 1, plans[i].plan);
        EXPECT_TRUE(r.problems.empty()) << "killed at " << r.moment.kind << listed(r.problems);
        if (plans[i].plan.kind == KillPlan::Kind::Aimed) {
            EXPECT_TRUE(r.killed) << "the game ended before the kill";
        }
        if (plans[i].refunded) {
            EXPECT_TRUE(r.refundedAtRestart) << "killed at " << r.moment.kind;
        }
    }
}

}  // namespace
}  // namespace apptest
