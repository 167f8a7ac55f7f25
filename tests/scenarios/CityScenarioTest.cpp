// The two cities driven headless from the keys: in the winter city the car
// park's door rolls up as the car drives at it and down behind it, the ramp
// takes the car up to the roof deck, the lift carries a car standing on it
// between the yard and the deck, and the park's kicker throws the car into a
// jump that scores; in the spring city the park's kicker does the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScenarioRun.h"

namespace scenario {
namespace {

class CityScenario : public ScenarioTest {};

std::vector<nlohmann::json> eventsOf(const Trace& trace, const char* type) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& e : trace)
        if (e["type"] == type) out.push_back(e);
    return out;
}

// Probes every quarter second from `from` for `seconds`.
std::string probesFrom(double from, double seconds) {
    std::string s;
    for (double t = from; t < from + seconds; t += 0.25) s += "at " + std::to_string(t) + " probe\n";
    return s;
}

// The longest run of probes (a quarter second apart) with no wheel on the
// ground between from and to, in seconds, and the highest jump counter seen.
void airTime(const std::vector<nlohmann::json>& probes, double from, double to, double& longest, int& counter) {
    longest = 0.0;
    counter = 0;
    double began = -1.0;
    for (const nlohmann::json& p : probes) {
        const double t = p["t"].get<double>();
        if (t < from || t > to) continue;
        counter = std::max(counter, p["jump"].get<int>());
        if (p["grounded"].get<int>() == 0) {
            if (began < 0.0) began = t;
            longest = std::max(longest, t - began + 0.25);
        } else {
            began = -1.0;
        }
    }
}

TEST_F(CityScenario, WinterCarParkDoorRampLiftAndKicker) {
    std::string script;
    // The car park: from the yard in front of the door, gas up the ramp.
    script += "at 5.0 find CarParkDoor\n";
    script += "at 5.0 goto CarParkRunUp\n";
    script += "at 5.1 key W 8.5\n";
    script += "at 6.5 find CarParkDoor\n";
    script += "at 12.5 find CarParkDoor\n";
    script += "at 14.0 probe\n";
    // The lift: a car standing on its platform for a whole round trip.
    script += "at 14.5 goto CarParkLiftDeck\n";
    script += probesFrom(15.0, 24.0);
    // The kicker in the park, from the start of the strip.
    script += "at 39.5 goto JumpRunUp\n";
    script += "at 39.6 key W 9\n";
    script += probesFrom(40.0, 10.0);
    const Trace trace = play(script, 50.5, quickStart("citysnow", "Mustang"));
    EXPECT_EQ(first(trace, [](const nlohmann::json& e) { return e["type"] == "error"; }), nullptr);

    // The door (its middle's height) is shut, rolls up as the car comes, and is shut again behind it.
    const std::vector<nlohmann::json> found = eventsOf(trace, "found");
    ASSERT_EQ(found.size(), 3u);
    const auto doorHeight = [&](size_t i) { return found[i]["items"].at(0)["pos"][1].get<double>(); };
    EXPECT_GT(doorHeight(1), doorHeight(0) + 3.0) << "the door did not open for the car";
    EXPECT_NEAR(doorHeight(2), doorHeight(0), 0.01) << "the door did not close behind the car";

    const std::vector<nlohmann::json> probes = eventsOf(trace, "probe");
    ASSERT_FALSE(probes.empty());
    // Up the ramp onto the deck, six metres over the yard.
    const double yard = doorHeight(0) - 2.1;
    EXPECT_GT(probes[0]["pos"][1].get<double>(), yard + 5.5) << "the car is not up on the deck";

    // On the lift: carried from the deck's level to the yard's and back, without falling off.
    double low = 1e9, high = -1e9;
    for (const nlohmann::json& p : probes) {
        const double t = p["t"].get<double>();
        if (t < 15.0 || t > 39.0) continue;
        low = std::min(low, p["pos"][1].get<double>());
        high = std::max(high, p["pos"][1].get<double>());
        const double x = p["pos"][0].get<double>();
        EXPECT_NEAR(x, probes[1]["pos"][0].get<double>(), 1.0) << "the car slid off the lift at " << t;
    }
    EXPECT_LT(low, yard + 0.6);
    EXPECT_GT(high, yard + 5.5);

    double longest = 0.0;
    int counter = 0;
    airTime(probes, 40.0, 50.0, longest, counter);
    EXPECT_GT(longest, 0.5);
    EXPECT_GT(counter, 0) << "the jump was not counted";
}

TEST_F(CityScenario, SpringParkKickerGivesAScoredJump) {
    const std::string script = "at 5.0 goto JumpRunUp\nat 5.1 key W 7\n" + probesFrom(5.5, 7.0);
    const Trace trace = play(script, 13.0, quickStart("cityspring", "Mustang"));
    double longest = 0.0;
    int counter = 0;
    airTime(eventsOf(trace, "probe"), 5.5, 12.5, longest, counter);
    EXPECT_GT(longest, 0.5);
    EXPECT_GT(counter, 0) << "the jump was not counted";
}

}  // namespace
}  // namespace scenario
