// The earth humps thrown across a way for a jump (the forest's trail, the
// countryside's crest lane), driven over on the keys from their run-up: the
// car leaves the ground for more than half a second, the jump counter counts
// it, and the car lands on its wheels and drives on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScenarioRun.h"

namespace scenario {
namespace {

struct HumpCase {
    const char* world;
    const char* where;  // the hump's markers are JumpRunUp_<where> and JumpCrest_<where>
};

class HumpJumpScenario : public ScenarioTest, public ::testing::WithParamInterface<HumpCase> {};

TEST_P(HumpJumpScenario, ACarAtSpeedLeavesTheGroundAndTheJumpCounts) {
    const HumpCase& c = GetParam();
    constexpr double kFrom = 3.0, kTo = 12.0, kEvery = 0.1;  // (s)
    std::string script = "at 2.8 goto JumpRunUp_" + std::string(c.where) + "\nat 3.0 key W 8.5\n";
    for (double t = kFrom; t <= kTo; t += kEvery) script += "at " + std::to_string(t) + " probe\n";
    const Trace trace = play(script, kTo + 0.2, quickStart(c.world, "Mustang"));

    double airborne = 0.0, longest = 0.0, fastest = 0.0;
    int jumps = 0;
    std::vector<double> lastPos;
    for (const nlohmann::json& e : trace) {
        if (e["type"] != "probe" || !e.contains("grounded")) continue;
        airborne = e["grounded"].get<int>() == 0 ? airborne + kEvery : 0.0;
        longest = std::max(longest, airborne);
        fastest = std::max(fastest, e["kmh"].get<double>());
        jumps = std::max(jumps, e["jump"].get<int>());
        lastPos = e["pos"].get<std::vector<double>>();
    }
    EXPECT_GT(fastest, 50.0) << "the run-up is too short to reach speed";
    EXPECT_GT(longest, 0.5) << "in the air for " << longest << " s at most";
    EXPECT_GE(jumps, 1) << "the jump counter did not count";
    // Down on its wheels and still going after the landing.
    const nlohmann::json* last = nullptr;
    for (const nlohmann::json& e : trace)
        if (e["type"] == "probe") last = &e;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ((*last)["grounded"].get<int>(), 4);
}

INSTANTIATE_TEST_SUITE_P(Worlds, HumpJumpScenario,
                         ::testing::Values(HumpCase{"forest", "Trail"}, HumpCase{"countryside", "Lane"}),
                         [](const ::testing::TestParamInfo<HumpCase>& p) { return std::string(p.param.world); });

}  // namespace
}  // namespace scenario
