// The keys steer the car in every control type: a headless drive on the test
// ground's straight start (the car starts at the origin heading along +z),
// with the gas held and A or D held for a second, ends off to the side the
// key names, whatever steering control the settings show on screen. With the
// tilt type and a level device the key still steers.
#include <gtest/gtest.h>

#include <string>

#include "ScenarioRun.h"

namespace scenario {
namespace {

struct KeySteer {
    const char* name;
    const char* controlType;
    const char* key;
    bool levelDevice;  // a roll angle of 0 is fed, as a device lying flat would
    double side;       // +1: towards +x (a turn to the right), −1: towards −x
};

const KeySteer kKeySteers[] = {
    {"ButtonsD", "LRButtons", "D", false, +1},
    {"WheelD", "SWheel", "D", false, +1},
    {"WheelA", "SWheel", "A", false, -1},
    {"NoSteeringControlD", "None", "D", false, +1},
    {"NoSteeringControlA", "None", "A", false, -1},
    {"TiltOnALevelDeviceA", "Gyro", "A", true, -1},
};

void PrintTo(const KeySteer& c, std::ostream* os) { *os << c.name; }

class KeysSteer : public ScenarioTest, public ::testing::WithParamInterface<KeySteer> {};

TEST_P(KeysSteer, InEveryControlType) {
    const KeySteer& c = GetParam();
    setPref("player_first_run", "int", "1");  // else the first start stores the default control type
    setPref("ControlType", "string", c.controlType);
    std::string script = "at 2.3 key W 2.0\nat 3.0 probe\n";
    if (c.levelDevice) script += "at 2.5 tilt 0\n";
    script += "at 3.1 key " + std::string(c.key) + " 1.0\nat 4.2 probe\n";
    const Trace trace = play(script, 4.3, quickStart("testground", "Mustang"));
    const std::vector<nlohmann::json> probes = apptest::eventsOf(trace, "probe");
    ASSERT_EQ(probes.size(), 2u);
    const double x0 = probes[0]["pos"][0].get<double>();
    const double x1 = probes[1]["pos"][0].get<double>();
    EXPECT_NEAR(x0, 0.0, 0.2) << "straight before the key";
    EXPECT_GT((x1 - x0) * c.side, 1.5) << "off to the key's side after a second of steering";
}

INSTANTIATE_TEST_SUITE_P(, KeysSteer, ::testing::ValuesIn(kKeySteers),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace scenario
