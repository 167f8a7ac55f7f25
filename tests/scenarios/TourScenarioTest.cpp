// The tour of the worlds, played headless as a player drives it: from the
// island through a gate into every built world and back, each gate entered
// on the gas from its approach. Each world on the way must be loaded, made
// active with the car on its start position, and the world behind unloaded;
// the run ends on the island, with time running and nothing refused. The
// route comes from the catalogue, so a world joins the tour once it is built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ScenarioRun.h"
#include "TourScript.h"
#include "content/worlds/WorldCatalogue.h"
#include "content/worlds/WorldTour.h"

namespace scenario {
namespace {

using apptest::eventsOf;

// (m) how far the first probe after a transfer may stand from a start
// position: the car is put there, then drives on for a frame with the gas held.
constexpr double kOnTheStart = 1.0;

// The nearest listed object's distance from p, over the ground.
double nearest(const nlohmann::json& found, const std::vector<double>& p) {
    double best = std::numeric_limits<double>::infinity();
    for (const nlohmann::json& item : found["items"]) {
        const std::vector<double> q = item["pos"];
        best = std::min(best, std::hypot(q[0] - p[0], q[2] - p[2]));
    }
    return best;
}

TEST_F(ScenarioTest, TheTourDrivesThroughTheGatesIntoEveryBuiltWorldAndBackToTheIsland) {
    const content::worlds::WorldTour route = content::worlds::tourOfWorlds("demo");
    ASSERT_FALSE(route.route.empty());
    for (const std::string& w : route.unreachable) std::printf("[ note ] not on the tour yet: %s\n", w.c_str());
    // Timed: a probe every frame of each leg, so that the car is seen in the frame it arrives.
    const tour::TourScript script = tour::tourScript(route.route, true);
    const Trace trace = play(script.text, script.end + 1.0, quickStart("demo"));

    std::vector<nlohmann::json> scenes = eventsOf(trace, "scene");
    const std::vector<nlohmann::json> found = eventsOf(trace, "found"), probes = eventsOf(trace, "probe");
    ASSERT_EQ(found.size(), script.legs.size());
    // The first probe after a time, and the last one at or before another.
    const auto probeAfter = [&](double t) {
        return std::find_if(probes.begin(), probes.end(), [&](const nlohmann::json& p) { return p["t"] > t; });
    };

    // Each leg in turn: the next world loaded, made active, the one behind unloaded.
    auto at = scenes.begin();
    const auto next = [&](const std::string& action, const std::string& name) {
        at = std::find_if(at, scenes.end(),
                          [&](const nlohmann::json& e) { return e["action"] == action && e["name"] == name; });
        return at != scenes.end();
    };
    ASSERT_TRUE(next("active", "demo"));
    for (size_t i = 0; i < script.legs.size(); ++i) {
        const tour::TourLeg& leg = script.legs[i];
        SCOPED_TRACE(leg.from + " -> " + leg.to);
        ASSERT_TRUE(next("load", leg.to)) << "no gate took the car on";
        const double loaded = (*at)["t"];
        EXPECT_GT(loaded, leg.at);
        ASSERT_TRUE(next("active", leg.to));
        const double active = (*at)["t"];
        ASSERT_TRUE(next("unload", leg.from));
        EXPECT_LT((*at)["t"].get<double>(), leg.arrived) << "the transfer was not done before the probe";

        // In the frame after it is made active, the car stands on one of the
        // new world's start positions, inside its square; then, driven on, on
        // its four wheels.
        const content::worlds::WorldEntry* world = content::worlds::findWorld(leg.to);
        ASSERT_NE(world, nullptr);
        const auto placed = probeAfter(active);
        ASSERT_NE(placed, probes.end());
        const std::vector<double> p = (*placed)["pos"];
        EXPECT_LT(nearest(found[i], p), kOnTheStart) << placed->dump() << "\n" << found[i].dump();
        EXPECT_LT(std::max(std::abs(p[0] - world->origin.x), std::abs(p[2] - world->origin.z)),
                  content::worlds::kMaxWorldHalf)
            << placed->dump();
        const auto end = probeAfter(leg.arrived);
        EXPECT_TRUE(std::any_of(placed, end, [](const nlohmann::json& q) { return q["grounded"] == 4; }))
            << "the car never stood on its four wheels in " << leg.to;
    }

    // Every built world the gates reach was on the way, and the run ends on the island.
    for (const content::worlds::WorldEntry& w : content::worlds::worldCatalogue()) {
        const auto& left = route.unreachable;
        if (!w.built() || std::find(left.begin(), left.end(), w.scene) != left.end()) continue;
        EXPECT_NE(std::find(route.route.begin(), route.route.end(), w.scene), route.route.end()) << w.scene;
    }
    // The last world made active (the driving scene is made active again only as the run is torn down).
    std::string lastActive;
    for (const nlohmann::json& e : scenes)
        if (e["action"] == "active" && e["name"] != "game") lastActive = e["name"];
    EXPECT_EQ(lastActive, "demo");
    const std::vector<nlohmann::json> scales = eventsOf(trace, "timescale");
    ASSERT_FALSE(scales.empty());
    EXPECT_EQ(scales.back()["value"], 1.0);
    for (const nlohmann::json& e : eventsOf(trace, "log"))
        EXPECT_NE(e.value("level", ""), "error") << e.dump();
}

}  // namespace
}  // namespace scenario
