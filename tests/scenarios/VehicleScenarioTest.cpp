// Scripted runs of the car's game behaviour in the driving scene: the pool
// ends the run with "CRASH...", a jump off the ramp and a hand-brake turn are
// shown on the hint line with their counts and stored as the car's records,
// and a delivery job is taken at one depot and delivered at another. The
// countdown ends ("GO!") at about 2.1 s into each run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScenarioRun.h"

namespace scenario {
namespace {

// The counts of the hint line's texts that start with kind and a blank ("Jump 3").
std::vector<int> hintCounts(const std::vector<std::string>& texts, const std::string& kind) {
    std::vector<int> out;
    for (const std::string& t : texts) {
        if (t.rfind(kind + " ", 0) == 0) out.push_back(std::stoi(t.substr(kind.size() + 1)));
    }
    return out;
}

// The values a stored integer took, in order.
std::vector<int> storedValues(const Trace& trace, const std::string& key) {
    std::vector<int> out;
    for (const nlohmann::json& e : trace) {
        if (e["type"] == "prefs" && e["key"] == key) out.push_back(e["value"].get<int>());
    }
    return out;
}

class VehicleScenario : public ScenarioTest {};

TEST_F(VehicleScenario, DrivingIntoThePoolEndsTheRunWithCrash) {
    const Trace trace = play(
        "at 2.5 goto PoolRunUp\n"
        "at 3 hold \"Gas Pedal\" 5\n"
        "at 8.5 dump ui\n",
        9.0, quickStart("testground", "Mustang"));
    const std::vector<std::string> failure = textsOf(trace, "DeathPanel/FailureText");
    ASSERT_FALSE(failure.empty()) << "no failure was shown";
    EXPECT_EQ(failure.back(), "CRASH...");
    const std::vector<nlohmann::json> shown = shownAtLastDump(trace, "DeathPanel/FailureText");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["text"], "CRASH...");
    EXPECT_GT(timeOf(trace, "sound", "clip", "deathSound"), 3.0);
    // The car sank and was taken out onto the shore's repair point.
    EXPECT_GT(timeOf(trace, "log", "text", "under water"), 3.0);
}

TEST_F(VehicleScenario, AJumpOffTheRampIsCountedOnTheHintLineAndStored) {
    const Trace trace = play("at 2.3 hold \"Gas Pedal\" 8\n", 10.5, quickStart("testground", "Mustang"));
    const std::vector<int> jumps = hintCounts(textsOf(trace, "HintText"), "Jump");
    ASSERT_FALSE(jumps.empty()) << "no jump was shown";
    EXPECT_EQ(jumps.front(), 1);
    EXPECT_TRUE(std::is_sorted(jumps.begin(), jumps.end()));
    EXPECT_GT(jumps.back(), 10);  // frames of air time past half a second
    const std::vector<int> record = storedValues(trace, "Mustang_jump_");
    ASSERT_FALSE(record.empty()) << "no record was stored";
    EXPECT_EQ(record.back(), jumps.back());
    // Back on the ground the hint fades out and is cleared.
    EXPECT_EQ(textsOf(trace, "HintText").back(), "");
}

TEST_F(VehicleScenario, AHandBrakeTurnIsCountedAsADriftAndStored) {
    const Trace trace = play(
        "at 2.3 hold \"Gas Pedal\" 2.7\n"
        "at 4.6 hold \"Left\" 1.6\n"
        "at 5.05 press \"Brake\"\n",
        8.0, quickStart("testground", "Mustang"));
    const std::vector<int> drifts = hintCounts(textsOf(trace, "HintText"), "Drift");
    ASSERT_FALSE(drifts.empty()) << "no drift was shown";
    EXPECT_EQ(drifts.front(), 1);
    EXPECT_GT(*std::max_element(drifts.begin(), drifts.end()), 10);
    const std::vector<int> record = storedValues(trace, "Mustang_drift_");
    ASSERT_FALSE(record.empty()) << "no record was stored";
    EXPECT_EQ(record.back(), *std::max_element(drifts.begin(), drifts.end()));
    // The drift did not begin before the hand brake was pulled.
    EXPECT_GT(timeOf(trace, "text", "text", "Drift 1"), 5.0);
}

TEST_F(VehicleScenario, AJobTakenAtTheHarbourIsDeliveredAtTheFarm) {
    const Trace trace = play(
        "at 3 goto JobPosition_Harbour\n"
        "at 4 click OpenJobsButton\n"
        "at 4.5 click TakeJob0\n"
        "at 5.5 goto JobPosition_Farm\n",
        7.0, quickStart("demo", "Mustang"));
    const std::vector<std::string> info = textsOf(trace, "EnterJobPositionPage/InfoText");
    ASSERT_GE(info.size(), 2u);
    EXPECT_EQ(info.front(), "Buy goods, transport\nthings and earn money!");
    EXPECT_EQ(info.back(), "COMPLETED!!! \n+1200$");
    // From the first run's 20000: paid 300 for the fuel barrels, earned 1200 at the farm.
    const std::vector<int> money = storedValues(trace, "money");
    ASSERT_GE(money.size(), 2u);
    EXPECT_EQ(std::vector<int>(money.end() - 2, money.end()), (std::vector<int>{19700, 20900}));
    const double started = timeOf(trace, "analytics", "name", "contract_started");
    const double done = timeOf(trace, "analytics", "name", "contract_done");
    ASSERT_GT(started, 0.0);
    EXPECT_GT(done, started);
}

}  // namespace
}  // namespace scenario
