// Scripted runs of the world streaming: the first start streams "demo" in
// beside the driving scene; the car driven into the gate at the north end of
// the island comes out in "desert", and the desert's gate takes it back; the
// summary of a run through many gates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ScenarioRun.h"

namespace scenario {
namespace {

using apptest::countEvents;
using apptest::eventsOf;

// "load demo", "active demo", … in trace order.
std::vector<std::string> sceneEvents(const Trace& trace) {
    std::vector<std::string> out;
    for (const nlohmann::json& e : eventsOf(trace, "scene"))
        out.push_back(e["action"].get<std::string>() + " " + e["name"].get<std::string>());
    return out;
}

std::vector<std::string> logLines(const Trace& trace) {
    std::vector<std::string> out;
    for (const nlohmann::json& e : eventsOf(trace, "log")) out.push_back(e["text"].get<std::string>());
    return out;
}

// Whether the expected lines come in this order (others may come between).
bool inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    auto at = lines.begin();
    for (const std::string& want : expected) {
        at = std::find(at, lines.end(), want);
        if (at == lines.end()) return false;
        ++at;
    }
    return true;
}

double horizontalDistance(const std::vector<double>& a, double x, double z) { return std::hypot(a[0] - x, a[2] - z); }

TEST_F(ScenarioTest, FirstStartStreamsInDemoBesideTheDrivingScene) {
    const Trace trace = play("at 7.0 probe\n", 8);
    EXPECT_TRUE(inOrder(sceneEvents(trace), {"load game", "active game", "load demo", "active demo"}));
    // The car stands on the island's start position, on the Avenue 40 m south of the crossroads.
    const std::vector<nlohmann::json> probes = eventsOf(trace, "probe");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_LT(horizontalDistance(probes[0]["pos"], 0.0, -40.0), 1.0) << probes[0].dump();
    EXPECT_EQ(probes[0]["grounded"], 4);
    EXPECT_GE(timeOf(trace, "phase", "phase", "Playing"), 0.0);
    EXPECT_EQ(dumpPrefs(path("data"))["_firstRace_"]["value"], 0);
}

TEST_F(ScenarioTest, AGateTakesTheCarToTheDesertAndTheDesertsGateBack) {
    // Driven into the island's gate from the repair point before it; then put into the desert's.
    const Trace trace = play(
        "at 4.0 goto RepairPoint_Gate\n"
        "at 4.5 hold \"Gas Pedal\" 6\n"
        "at 4.2 dump ui\n"
        "at 11.0 probe\n"
        "at 11.1 dump ui\n"
        "at 12.0 goto Gate_ToDemo\n"
        "at 13.5 probe\n"
        "at 13.6 dump ui\n",
        14, quickStart("demo"));
    EXPECT_TRUE(inOrder(sceneEvents(trace), {"load demo", "active demo", "load desert", "active desert", "unload demo",
                                             "load demo", "active demo", "unload desert"}));
    const std::vector<std::string> transfer{"First Gate",
                                            "Ontrigger Start Transfer",
                                            "<color=green>new scene loaded</color>",
                                            "<color=green>start position found</color>",
                                            "<color=green>start position found</color>2",
                                            "<color=green>old scene unloaded</color>",
                                            "<color=green>transfer done</color>"};
    std::vector<std::string> twice = transfer;
    twice.insert(twice.end(), transfer.begin(), transfer.end());
    EXPECT_TRUE(inOrder(logLines(trace), twice));
    EXPECT_EQ(countEvents(trace, "log", "text", "Ontrigger Start Transfer"), 2);
    EXPECT_EQ(countEvents(trace, "log", "text", "Please add scene names to unload"), 0);

    // Each transfer pauses game time and lets it run again; it ends running.
    const std::vector<nlohmann::json> scales = eventsOf(trace, "timescale");
    ASSERT_GE(scales.size(), 6u);  // the countdown's pause and release, then two per transfer
    EXPECT_EQ(scales.back()["value"], 1.0);

    // In the desert: by its camp, driven on a little; back on the island: at its start.
    const std::vector<nlohmann::json> probes = eventsOf(trace, "probe");
    ASSERT_EQ(probes.size(), 2u);
    const std::vector<double> inDesert = probes[0]["pos"], home = probes[1]["pos"];
    EXPECT_NEAR(inDesert[0], 2000.0, 15.0) << probes[0].dump();
    EXPECT_GT(inDesert[2], -180.0);
    EXPECT_LT(inDesert[2], -60.0);
    EXPECT_LT(horizontalDistance(home, 0.0, -40.0), 1.0) << probes[1].dump();

    // The minimap follows: the island's markers, then the desert's, then the island's again.
    const std::vector<nlohmann::json> dumps = eventsOf(trace, "ui");
    ASSERT_EQ(dumps.size(), 3u);
    const auto markers = [](const nlohmann::json& dump) {
        std::vector<std::string> names;
        const std::string layer = "GameCanvas/UIPage/Minimap/Content/Markers/";
        for (const nlohmann::json& item : dump["items"]) {
            const std::string p = item["path"];
            if (p.rfind(layer, 0) == 0) names.push_back(p.substr(layer.size()));
        }
        return names;
    };
    const auto has = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_TRUE(has(markers(dumps[0]), "Marker_Gate_ToDesert")) << dumps[0].dump();
    EXPECT_FALSE(has(markers(dumps[1]), "Marker_Gate_ToDesert"));
    EXPECT_TRUE(has(markers(dumps[1]), "Marker_RepairPoint_Camp")) << dumps[1].dump();
    EXPECT_FALSE(has(markers(dumps[2]), "Marker_RepairPoint_Camp"));
    EXPECT_TRUE(has(markers(dumps[2]), "Marker_RepairPoint_South")) << dumps[2].dump();

    // The run began in "demo": its end stores the car's pose under that world only.
    const nlohmann::json prefs = dumpPrefs(path("data"));
    ASSERT_TRUE(prefs.contains("demopos_x"));
    EXPECT_NEAR(prefs["demopos_z"]["value"].get<double>(), home[2], 1.0);
    EXPECT_FALSE(prefs.contains("desertpos_x"));
}

// Through many gates: the summary names the first and the last scenes loaded
// with a count between, not every one of a long run.
TEST_F(ScenarioTest, TheSummaryOfALongRunThroughManyGatesIsBounded) {
    std::string script;
    for (int i = 0; i < 10; ++i)
        script += "at " + std::to_string(3 + i) + " goto " + (i % 2 == 0 ? "Gate_ToDesert" : "Gate_ToDemo") + "\n";
    script += "at 13 quit\n";
    const apptest::fs::path traceFile = path("trace.jsonl");
    const apptest::RunResult r = run({"--headless", "--script", writeFile("play.txt", script).string(), "--world",
                                      "demo", "--car", "Mustang", "--data-dir", path("data").string(), "--trace",
                                      traceFile.string()});
    ASSERT_EQ(r.status, 0) << r.describe();
    std::vector<std::string> loaded;
    for (const nlohmann::json& e : eventsOf(apptest::readTrace(traceFile), "scene"))
        if (e["action"] == "load") loaded.push_back(e["name"]);
    ASSERT_EQ(loaded.size(), 12u) << "the game, the island, and ten gates";
    std::string expected = "  scenes: ";
    for (size_t i = 0; i < 5; ++i) expected += loaded[i] + " -> ";
    expected += "(2 more)";
    for (size_t i = loaded.size() - 5; i < loaded.size(); ++i) expected += " -> " + loaded[i];
    const std::vector<std::string> lines = apptest::splitLines(r.out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << "\n" << r.out;
}

}  // namespace
}  // namespace scenario
