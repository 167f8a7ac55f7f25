// A drift made the way a player makes one, through the keys of a headless
// script, for every car of the default car table: on the test ground, gas
// held from the start of play, then at about 35-60 km/h full lock (D) and
// the hand brake (Space) together; the hand brake let go before the gas, so
// it does not stay on. The slide is scored on the hint line and stored as
// the car's record, and once every key is let go the car comes out of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScenarioRun.h"
#include "game/vehicle/DefaultCarTable.h"

namespace scenario {
namespace {

// The hand brake and the lock go on at this moment of the run (s).
constexpr double kPull = 5.5;

class DriftScenario : public ScenarioTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(DriftScenario, AHandBrakeTurnOnTheKeysScoresADriftAndTheCarComesOutOfIt) {
    const std::string& car = GetParam();
    const Trace trace = play(
        "at 2.3 goto RepairPointWest\n"
        "at 2.5 key W 3.9\n"
        "at 5.5 key D 0.6\n"
        "at 5.5 key Space 0.4\n"
        "at 5.4 probe\n"
        "at 9.8 probe\n",
        10.0, quickStart("testground", car));
    std::vector<int> drifts;
    double firstDrift = -1.0;
    for (const nlohmann::json& e : trace) {
        if (e["type"] != "text" || !e["path"].get<std::string>().ends_with("HintText")) continue;
        const std::string text = e["text"];
        if (!text.starts_with("Drift ")) continue;
        if (firstDrift < 0.0) firstDrift = e["t"].get<double>();
        drifts.push_back(std::stoi(text.substr(6)));
    }
    ASSERT_FALSE(drifts.empty()) << "no drift was shown";
    EXPECT_GT(firstDrift, kPull) << "a drift before the hand brake";
    EXPECT_LT(firstDrift, kPull + 0.6) << "(s) the slide was slow to come";
    const int best = *std::max_element(drifts.begin(), drifts.end());
    EXPECT_GE(best, 10) << "frames of drifting";

    std::vector<int> record;
    std::vector<double> slips;
    for (const nlohmann::json& e : trace) {
        if (e["type"] == "prefs" && e["key"] == car + "_drift_") record.push_back(e["value"].get<int>());
        if (e["type"] == "probe") slips.push_back(e["slip"].get<double>());
    }
    ASSERT_FALSE(record.empty()) << "no record was stored";
    EXPECT_EQ(record.back(), best);
    ASSERT_EQ(slips.size(), 2u);
    EXPECT_LT(slips.front(), 2.0) << "degrees of slip before the hand brake";
    EXPECT_LT(slips.back(), 5.0) << "degrees of slip 3.4 s after every key was let go";
}

std::vector<std::string> carNames() {
    std::vector<std::string> out;
    for (const game::CarDataHolder& c : game::defaultCarTable()) out.push_back(c.carName);
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryCar, DriftScenario, ::testing::ValuesIn(carNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace scenario
