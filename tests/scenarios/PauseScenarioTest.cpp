// Scripted runs of pausing at every moment of a run: during the countdown
// (with the pause button and with Escape), while the advert card of a start
// is up, on the death panel, during a gate transfer; and what a crash stops:
// a wreck by a gate goes nowhere, and RESTART starts a clean run.
//
// Game time is held while anything holds it (the pause menu, the advert, the
// countdown, the transfer) and runs only when nothing does; the checks read
// that off the trace's "timescale" events and the car's probes.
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
using apptest::hasSceneLoad;

// Whether game time ran (a "timescale" event of 1) in (from, to].
bool timeStartedBetween(const Trace& trace, double from, double to) {
    for (const nlohmann::json& e : eventsOf(trace, "timescale")) {
        const double t = e["t"];
        if (t > from && t <= to && e["value"] == 1.0) return true;
    }
    return false;
}

// The time of the first text event of an object whose path ends with pathEnd showing text; -1 when none.
double timeOfText(const Trace& trace, const std::string& pathEnd, const std::string& text) {
    for (const nlohmann::json& e : trace) {
        if (e["type"] != "text" || e["text"] != text) continue;
        const std::string path = e["path"];
        if (path.size() >= pathEnd.size() && path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
            return e["t"];
    }
    return -1.0;
}

// The shown items of the n-th `dump ui` whose path ends with pathEnd.
std::vector<nlohmann::json> shownAtDump(const Trace& trace, size_t n, const std::string& pathEnd) {
    std::vector<nlohmann::json> out;
    const std::vector<nlohmann::json> dumps = eventsOf(trace, "ui");
    if (n >= dumps.size()) return out;
    for (const nlohmann::json& item : dumps[n]["items"]) {
        const std::string path = item["path"];
        if (path.size() >= pathEnd.size() && path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
            out.push_back(item);
    }
    return out;
}

double z(const nlohmann::json& probe) { return probe["pos"][2].get<double>(); }

struct PauseWay {
    const char* name;
    const char* pause;      // the script command that pauses
    const char* carryOn;    // the one that continues
};
void PrintTo(const PauseWay& w, std::ostream* os) { *os << w.name; }

class PauseDuringTheCountdown : public ScenarioTest, public ::testing::WithParamInterface<PauseWay> {};

TEST_P(PauseDuringTheCountdown, WaitsUnderThePauseMenuAndGoesOnAfterContinue) {
    // Gas held through it all: the car must not move before "GO!", and "GO!"
    // must not come (nor time run) while the menu is up.
    const Trace trace = play(std::string("at 0.5 key W 6\n") +
                                 "at 0.9 " + GetParam().pause + "\n"
                                 "at 1.5 probe\n"
                                 "at 2.9 probe\n"
                                 "at 2.9 dump ui\n"
                                 "at 3.0 " + GetParam().carryOn + "\n"
                                 "at 6.0 probe\n",
                             6.5, quickStart());
    EXPECT_FALSE(timeStartedBetween(trace, 0.5, 3.0)) << "game time ran under the pause menu";
    const double go = timeOfText(trace, "ReadyPanel/MainText", "GO!");
    EXPECT_GT(go, 3.0) << "the countdown went on under the pause menu";
    EXPECT_LT(go, 4.8) << "the countdown did not go on after CONTINUE";
    EXPECT_TRUE(timeStartedBetween(trace, go - 0.01, go + 0.01));
    EXPECT_FALSE(shownAtDump(trace, 0, "PausedPanel/PausePage/ContinueButton").empty()) << "the pause menu is not up";
    EXPECT_TRUE(shownAtDump(trace, 0, "UIPage/Pause").empty()) << "the driving controls are up under the pause menu";

    const std::vector<nlohmann::json> probes = eventsOf(trace, "probe");
    ASSERT_EQ(probes.size(), 3u);
    EXPECT_EQ(probes[0]["speed"], 0.0);
    EXPECT_DOUBLE_EQ(z(probes[1]), z(probes[0])) << "the car moved before \"GO!\"";
    EXPECT_GT(z(probes[2]), z(probes[0]) + 1.0) << "the car does not drive after \"GO!\"";
    EXPECT_EQ(eventsOf(trace, "phase").back()["phase"], "Playing");
}

INSTANTIATE_TEST_SUITE_P(, PauseDuringTheCountdown,
                         ::testing::Values(PauseWay{"Buttons", "press Pause", "press ContinueButton"},
                                           PauseWay{"Escape", "key Escape 0.05", "key Escape 0.05"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ScenarioTest, TheCountdownFollowsTheAdvertAndAClosingAdvertKeepsThePlayersPause) {
    setPref("_firstRace_", "int", "0");  // the garage, whose first START shows the advert card
    const Trace trace = play(
        "at 3.0 tap 660 400\n"       // the car: the world chooser
        "at 3.5 press StartGame\n"   // the card is up for 3 s
        "at 3.6 key W 12\n"
        "at 4.5 press Pause\n"       // under the card
        "at 7.5 probe\n"
        "at 7.5 dump ui\n"
        "at 8.0 press ContinueButton\n"
        "at 9.0 probe\n"
        "at 12.5 probe\n",
        13);
    const double opened = timeOf(trace, "ad", "action", "open");
    const double closed = timeOf(trace, "ad", "action", "close");
    ASSERT_GT(opened, 0.0);
    ASSERT_GT(closed, opened);
    const double ready = timeOfText(trace, "ReadyPanel/MainText", "READY?");
    const double go = timeOfText(trace, "ReadyPanel/MainText", "GO!");
    EXPECT_GT(ready, closed) << "the countdown began under the advert card";
    EXPECT_GT(ready, 8.0) << "the countdown began under the pause menu";
    EXPECT_FALSE(timeStartedBetween(trace, opened, go - 0.01)) << "game time ran before \"GO!\"";
    EXPECT_FALSE(shownAtDump(trace, 0, "PausedPanel/PausePage/ContinueButton").empty())
        << "the advert's closing took the pause menu away";

    const std::vector<nlohmann::json> probes = eventsOf(trace, "probe");
    ASSERT_EQ(probes.size(), 3u);
    EXPECT_DOUBLE_EQ(z(probes[1]), z(probes[0])) << "the car took the gas before \"GO!\"";
    EXPECT_GT(z(probes[2]), z(probes[1]) + 1.0) << "the car does not drive after \"GO!\"";
}

TEST_F(ScenarioTest, PausingOnTheDeathPanelGivesTheDeathPanelBack) {
    const Trace trace = play(
        "at 3.0 goto WaterPool\n"
        "at 3.5 press Pause\n"
        "at 3.8 dump ui\n"
        "at 4.0 press ContinueButton\n"
        "at 4.5 dump ui\n"
        "at 4.6 press Pause\n"  // and once more, with the key
        "at 4.8 key Escape 0.05\n"
        "at 5.0 dump ui\n",
        5.5, quickStart());
    ASSERT_EQ(textsOf(trace, "DeathPanel/FailureText"), std::vector<std::string>{"CRASH..."});
    EXPECT_FALSE(shownAtDump(trace, 0, "PausedPanel/PausePage/ContinueButton").empty());
    EXPECT_TRUE(shownAtDump(trace, 0, "DeathPanel/RestartButton").empty()) << "two menus at once";
    for (size_t dump : {1u, 2u}) {
        EXPECT_FALSE(shownAtDump(trace, dump, "DeathPanel/RestartButton").empty()) << dump;
        EXPECT_TRUE(shownAtDump(trace, dump, "UIPage/Pause").empty()) << "the driving controls came back: " << dump;
        EXPECT_TRUE(shownAtDump(trace, dump, "UIPage/Gas Pedal").empty()) << dump;
        EXPECT_TRUE(shownAtDump(trace, dump, "PausedPanel").empty()) << dump;
    }
}

TEST_F(ScenarioTest, APauseDuringAGateTransferHoldsTimeUntilContinue) {
    // The transfer begins at about 7.02 s (the car driven up the gate road);
    // the pause comes while it runs, and the car comes out in the desert.
    const Trace trace = play(
        "at 4.0 goto RepairPoint_Gate\n"
        "at 4.5 hold \"Gas Pedal\" 6\n"
        "at 7.03 press Pause\n"
        "at 8.0 probe\n"
        "at 8.5 probe\n"
        "at 8.5 dump ui\n"
        "at 9.0 press ContinueButton\n"
        "at 9.5 dump ui\n"
        "at 10.5 probe\n",
        11, quickStart("demo"));
    const double began = timeOf(trace, "log", "text", "Ontrigger Start Transfer");
    const double done = timeOf(trace, "log", "text", "<color=green>transfer done</color>");
    ASSERT_GT(began, 6.9);
    ASSERT_LT(began, 7.03) << "the pause no longer falls inside the transfer";
    ASSERT_GT(done, 7.03);
    EXPECT_FALSE(timeStartedBetween(trace, began, 9.0)) << "the transfer's end let time run under the pause menu";
    EXPECT_TRUE(timeStartedBetween(trace, 9.0, 9.1));

    const std::vector<nlohmann::json> probes = eventsOf(trace, "probe");
    ASSERT_EQ(probes.size(), 3u);
    EXPECT_NEAR(probes[0]["pos"][0].get<double>(), 2000.0, 15.0) << "not in the desert: " << probes[0].dump();
    EXPECT_DOUBLE_EQ(z(probes[1]), z(probes[0])) << "the car moved under the pause menu";
    EXPECT_GT(z(probes[2]), z(probes[1]) + 1.0) << "the car does not drive on after CONTINUE";
    EXPECT_FALSE(shownAtDump(trace, 0, "PausedPanel/PausePage/ContinueButton").empty());
    EXPECT_FALSE(shownAtDump(trace, 1, "UIPage/Pause").empty()) << "the driving controls did not come back";
    EXPECT_TRUE(shownAtDump(trace, 1, "LoadingPanel").empty());
}

TEST_F(ScenarioTest, AWreckByTheGateGoesNowhereAndRestartStartsACleanRun) {
    const Trace trace = play(
        "at 3.0 goto Lake\n"
        "at 3.5 goto Gate_ToDesert\n"  // the sinking car drifts into the gate
        "at 5.0 dump ui\n"
        "at 5.5 press RestartButton\n"
        "at 10.0 probe\n"
        "at 10.0 dump ui\n",
        10.5, quickStart("demo"));
    ASSERT_EQ(textsOf(trace, "DeathPanel/FailureText"), std::vector<std::string>{"CRASH..."});
    EXPECT_EQ(countEvents(trace, "log", "text", "Ontrigger Start Transfer"), 0);
    EXPECT_FALSE(hasSceneLoad(trace, "desert")) << "the wreck streamed on behind the death panel";
    EXPECT_FALSE(shownAtDump(trace, 0, "DeathPanel/RestartButton").empty());

    // The new run: in the same world, counted in, driving, with the death panel gone.
    int gameLoads = 0;
    for (const nlohmann::json& e : eventsOf(trace, "scene")) gameLoads += e["action"] == "load" && e["name"] == "game";
    EXPECT_EQ(gameLoads, 2);
    const std::vector<std::string> texts = textsOf(trace, "ReadyPanel/MainText");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "GO!"), 2);
    EXPECT_EQ(eventsOf(trace, "phase").back()["phase"], "Playing");
    EXPECT_EQ(eventsOf(trace, "timescale").back()["value"], 1.0);
    EXPECT_TRUE(shownAtDump(trace, 1, "DeathPanel").empty());
    EXPECT_FALSE(shownAtDump(trace, 1, "UIPage/Pause").empty());
    const std::vector<nlohmann::json> probes = eventsOf(trace, "probe");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0]["grounded"], 4) << probes[0].dump();
    EXPECT_LT(std::hypot(probes[0]["pos"][0].get<double>(), z(probes[0]) + 40.0), 1.0)
        << "not on the island's start: " << probes[0].dump();
}

}  // namespace
}  // namespace scenario
