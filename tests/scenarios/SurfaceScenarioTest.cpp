// The ground under the wheels, played from the keys on the proving ground:
// the same car pulls away slower on each looser lane beside the asphalt, the
// probe names what every wheel stands on, and the kerb and the stone of the
// kerb lane are driven over at speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScenarioRun.h"

namespace scenario {
namespace {

class SurfaceScenario : public ScenarioTest {};

std::vector<nlohmann::json> probes(const Trace& trace) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& e : trace)
        if (e["type"] == "probe") out.push_back(e);
    return out;
}

TEST_F(SurfaceScenario, EachGroundPullsDifferentlyAndTheKerbLaneIsDrivenOver) {
    // 3 s of gas from a standstill on each lane, asphalt first; then down the kerb lane.
    const char* lanes[] = {"Asphalt", "Dirt", "Grass", "Sand", "Snow"};
    std::string script;
    double t = 2.5;
    for (const char* lane : lanes) {
        script += "at " + std::to_string(t) + " goto SurfaceStart_" + lane + "\n";
        script += "at " + std::to_string(t + 0.1) + " key W 3\n";
        script += "at " + std::to_string(t + 3.1) + " probe\n";
        t += 3.5;
    }
    script += "at " + std::to_string(t) + " goto KerbRunUp\n";
    // 3 s of gas, to about 60 km/h, then rolling on over the kerb and the stone.
    script += "at " + std::to_string(t + 0.1) + " key W 3\n";
    script += "at " + std::to_string(t + 2.5) + " probe\n";  // short of the kerb
    script += "at " + std::to_string(t + 7.0) + " probe\n";  // past the stone
    const Trace trace = play(script, t + 7.5, quickStart("testground", "Mustang"));
    const std::vector<nlohmann::json> p = probes(trace);
    ASSERT_EQ(p.size(), 7u);

    double last = 1e9;
    for (size_t i = 0; i < std::size(lanes); ++i) {
        SCOPED_TRACE(lanes[i]);
        std::string name = lanes[i];
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
        EXPECT_EQ(p[i]["surfaces"], nlohmann::json::array({name, name, name, name}));
        const double kmh = p[i]["kmh"].get<double>();
        EXPECT_LT(kmh, last - 2.0) << "no slower than the lane before";
        EXPECT_GT(kmh, 5.0);
        last = kmh;
    }
    EXPECT_GT(p[0]["kmh"].get<double>(), 2.0 * p[4]["kmh"].get<double>()) << "snow holds far less than asphalt";

    // The kerb (z = 0) and the stone (z = 25) lie between the two probes of the kerb lane.
    const nlohmann::json& before = p[5];
    const nlohmann::json& after = p[6];
    EXPECT_LT(before["pos"][2].get<double>(), -5.0);
    EXPECT_GT(after["pos"][2].get<double>(), 35.0) << "stopped at the kerb or the stone";
    EXPECT_GT(after["kmh"].get<double>(), 0.8 * before["kmh"].get<double>()) << "still rolling past them";
    EXPECT_NEAR(after["pos"][0].get<double>(), -90.0, 1.5) << "thrown off the lane";
    EXPECT_EQ(after["grounded"], 4);
}

}  // namespace
}  // namespace scenario
