// Scripted runs of the driving scene: the countdown at a first start and at
// a quick start, a job the player cannot afford, the Refresh rescue, restart
// and the garage from the pause menu, the speedometer's units, the failure
// pop-up, a stored world that never comes up, and a tap on no control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <string>
#include <vector>

#include "ScenarioRun.h"

namespace scenario {
namespace {

using apptest::countEvents;
using apptest::eventsOf;
using apptest::hasSceneLoad;

// The whole sequence is compared in order, so a missing, repeated or swapped step fails. The empty
// string at the end is the label being cleared after "GO!".
const std::vector<std::string> kCountdown{"READY?", "3", "2", "1", "GO!", ""};

// One way of starting the game. Empty args mean a start without the quick start's arguments, which
// the test gives a longer run. The name also becomes the test's suffix, so it may hold only
// letters, digits and underscores.
struct Start {
    const char* name;
    std::vector<std::string> args;
    const char* world;
};
// googletest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Start. Without it a failure would print the parameter as raw bytes.
void PrintTo(const Start& s, std::ostream* os) { *os << s.name; }

class Countdown : public ScenarioTest, public ::testing::WithParamInterface<Start> {};

TEST_P(Countdown, CountsInThenPlays) {
    // The script is empty because the countdown needs no input. The run must outlast loading, the
    // count and the change to play: 8 s without arguments, 5 s with the quick start.
    const Trace trace = play("", GetParam().args.empty() ? 8 : 5, GetParam().args);
    EXPECT_TRUE(hasSceneLoad(trace, "game"));
    EXPECT_TRUE(hasSceneLoad(trace, GetParam().world));
    EXPECT_EQ(textsOf(trace, "ReadyPanel/MainText"), kCountdown);

    const double go = first(trace, [](const nlohmann::json& e) {
        return e["type"] == "text" && e["path"] == "GameCanvas/ReadyPanel/MainText" && e["text"] == "GO!";
    })->at("t").get<double>();
    const double ready = timeOf(trace, "text", "text", "READY?");
    // From "READY?" to "GO!" there are four steps (3, 2, 1, GO!), so about 4 x 0.5 = 2 s. The
    // bound of 1.5 leaves one step of slack.
    EXPECT_GT(go - ready, 1.5) << "each step is half a second of real time";
    // Exact equality is meant: the phase must change at the very time stamp at which "GO!" is
    // written, not a frame later.
    EXPECT_DOUBLE_EQ(timeOf(trace, "phase", "phase", "Playing"), go);
    // Game time stands still from the car's placing until "GO!".
    const std::vector<nlohmann::json> scales = eventsOf(trace, "timescale");
    // An assertion that stops the test, since the next lines index the first two events.
    ASSERT_GE(scales.size(), 2u);
    EXPECT_EQ(scales[0]["value"], 0.0);
    EXPECT_LT(scales[0]["t"].get<double>(), ready + 0.1);
    EXPECT_EQ(scales[1]["value"], 1.0);
    EXPECT_DOUBLE_EQ(scales[1]["t"].get<double>(), go);
}

// With the empty prefix the tests are named Countdown.CountsInThenPlays/FirstStart and so on,
// without a leading group name.
INSTANTIATE_TEST_SUITE_P(, Countdown,
                         ::testing::Values(Start{"FirstStart", {}, "demo"},
                                           Start{"QuickStartOnTheTestGround", quickStart(), "testground"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ScenarioTest, AJobThePlayerCannotAffordClosesThePageStartsNothingAndSaysWhy) {
    // Must come before play(), so that the run starts with this balance. 20 is below the 100 that
    // the first job costs, so taking it has to be refused.
    setPref("money", "int", "20");
    const Trace trace = play(
        "at 3.0 goto DepotSouth\n"
        "at 3.5 click OpenJobsButton\n"
        "at 4.0 dump ui\n"
        "at 4.1 click TakeJob0\n"
        "at 4.5 dump ui\n",
        5, quickStart());
    // The job panel comes back with the garage's refusal.
    EXPECT_EQ(textsOf(trace, "EnterJobPositionPage/InfoText"),
              (std::vector<std::string>{"Buy goods, transport\nthings and earn money!",
                                        "NOT ENOUGH FUNDS\nDrive, finish jobs and pick up bonuses to earn more."}));
    EXPECT_FALSE(shownAtLastDump(trace, "EnterJobPositionPage/CloseJobPanelButton").empty()) << "the refusal is up";
    EXPECT_EQ(textsOf(trace, "JobRow0/CostRewardText"), std::vector<std::string>{"100$/300$"});
    // The first dump, at 4.0, falls between opening the list and clicking TakeJob0. Finding the
    // row there proves that the page had really been open, otherwise its absence from the last
    // dump would prove nothing.
    const std::vector<nlohmann::json> dumps = eventsOf(trace, "ui");
    ASSERT_EQ(dumps.size(), 2u);
    bool rowShown = false;
    for (const nlohmann::json& item : dumps[0]["items"]) rowShown |= item["path"] == "GameCanvas/ContractPage/JobRow0/TakeJob0";
    EXPECT_TRUE(rowShown) << "the job list was not up";
    EXPECT_TRUE(shownAtLastDump(trace, "ContractPage").empty()) << "the page stayed open";
    EXPECT_FALSE(shownAtLastDump(trace, "UIPage/Pause").empty()) << "the driving page is not back";
    EXPECT_EQ(countEvents(trace, "analytics", "name", "contract_started"), 0);
    // Read from the stored preferences after the run: the refused job must leave the balance at
    // 20, with no part of the cost taken.
    EXPECT_EQ(dumpPrefs(path("data"))["money"]["value"], 20);
    EXPECT_EQ(eventsOf(trace, "timescale").back()["value"], 1.0) << "game time is running again";
}

TEST_F(ScenarioTest, FiveQuickRefreshPressesRescueTheCarToTheNearestRepairPoint) {
    // From the start at the origin the nearest repair point is the western one (-40, 0, -10).
    const Trace trace = play(
        "at 3.0 press Refresh\n"
        "at 4.1 press Refresh\n"
        "at 5.2 press Refresh\n"
        "at 6.3 press Refresh\n"
        "at 7.3 probe\n"
        "at 7.4 press Refresh\n"
        "at 8.5 probe\n"
        "at 8.6 dump ui\n"
        "at 11.0 dump ui\n",
        11.5, quickStart());
    // Each press says what it did and counts down to the rescue.
    const std::string repaired = "CAR REPAIRED AND SET UPRIGHT\nPress FIX (R) ";
    // Only the count between the two halves changes, and the last of the four reads "1 more time"
    // in the singular. The fifth press shows the rescue line instead of counting to zero.
    const std::string rest = " quickly for the nearest repair point";
    EXPECT_EQ(textsOf(trace, "UIPage/RefreshNotice/Text"),
              (std::vector<std::string>{repaired + "4 more times" + rest, repaired + "3 more times" + rest,
                                        repaired + "2 more times" + rest, repaired + "1 more time" + rest,
                                        "BACK ON THE ROAD AT THE NEAREST REPAIR POINT"}));
    const std::vector<nlohmann::json> dumps = eventsOf(trace, "ui");
    ASSERT_EQ(dumps.size(), 2u);
    // True if the dump lists the notice itself, matched by its full path. The dump at 8.6 comes
    // 1.2 s after the fifth press, the one at 11.0 comes 3.6 s after it.
    const auto noticeShown = [](const nlohmann::json& dump) {
        for (const nlohmann::json& item : dump["items"])
            if (item["path"] == "GameCanvas/UIPage/RefreshNotice") return true;
        return false;
    };
    EXPECT_TRUE(noticeShown(dumps[0])) << "the rescue is said";
    EXPECT_FALSE(noticeShown(dumps[1])) << "and the line goes once the press window has closed";
    EXPECT_EQ(countEvents(trace, "analytics", "name", "Button Refresh Vehicle"), 5);
    const std::vector<nlohmann::json> probes = eventsOf(trace, "probe");
    ASSERT_EQ(probes.size(), 2u);
    // The position is x, height, z. The checks below use only elements 0 and 2, so the height at
    // which the car rests does not matter.
    const auto at = [](const nlohmann::json& p) { return p["pos"].get<std::vector<double>>(); };
    EXPECT_LT(std::hypot(at(probes[0])[0], at(probes[0])[2]), 2.0) << "four presses leave the car at the start";
    // Adding 40 and 10 measures the distance from (-40, -10). A car left at the origin would give
    // hypot(40, 10), about 41, far over the limit of 1.
    EXPECT_LT(std::hypot(at(probes[1])[0] + 40.0, at(probes[1])[2] + 10.0), 1.0) << probes[1].dump();
    EXPECT_EQ(countEvents(trace, "log", "text", "5 10"), 1) << "the fifth press came inside the widened window";
}

TEST_F(ScenarioTest, RestartFromThePauseMenuSavesThePoseAndCountsInAgain) {
    const Trace trace = play(
        "at 3.0 hold \"Gas Pedal\" 1.5\n"
        "at 4.6 press Pause\n"
        "at 5.0 dump ui\n"
        "at 5.2 press RestartButton\n",
        9, quickStart());
    std::vector<nlohmann::json> paused = eventsOf(trace, "ui");
    ASSERT_EQ(paused.size(), 1u);
    bool menu = false;
    for (const nlohmann::json& item : paused[0]["items"]) menu |= item["path"] == "GameCanvas/PausedPanel/PausePage/RestartButton";
    EXPECT_TRUE(menu);
    // Scene events carry other actions too, so only loads of "game" are counted: one for the start
    // and one for the restart.
    int gameLoads = 0;
    for (const nlohmann::json& e : eventsOf(trace, "scene")) gameLoads += e["action"] == "load" && e["name"] == "game";
    EXPECT_EQ(gameLoads, 2);
    const std::vector<std::string> texts = textsOf(trace, "ReadyPanel/MainText");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "GO!"), 2);
    // The driving scene that ended stored where the car stood, under the world's keys.
    const nlohmann::json* saved = first(trace, [](const nlohmann::json& e) {
        return e["type"] == "prefs" && e["key"] == "testgroundpos_z";
    });
    ASSERT_NE(saved, nullptr);
    // The gas is held from 3.0 to 4.5, before the pause at 4.6, so a pose saved at the restart
    // must lie well north of the origin.
    EXPECT_GT(saved->at("value").get<double>(), 2.0) << "the car had driven north";
    // The restart at 5.2 leaves 3.8 s of the run, enough for the second countdown of about 2 s to
    // end in play.
    EXPECT_EQ(eventsOf(trace, "phase").back()["phase"], "Playing");
}

TEST_F(ScenarioTest, TheGarageFromThePauseMenuSavesThePoseBreaksTheJobAndShowsTheAdvert) {
    const Trace trace = play(
        "at 3.0 goto DepotSouth\n"
        "at 3.5 click OpenJobsButton\n"
        "at 4.0 click TakeJob0\n"
        "at 4.5 probe\n"
        "at 5.0 press Pause\n"
        "at 5.5 press BackToGarage\n"
        "at 6.0 dump ui\n",
        10, quickStart());
    EXPECT_EQ(countEvents(trace, "analytics", "name", "contract_started"), 1);
    EXPECT_TRUE(hasSceneLoad(trace, "garage"));
    // The probe at 4.5 is taken with no driving key pressed, so the car should still be there when
    // the garage button is pressed at 5.5. That is why half a metre of tolerance is enough.
    const std::vector<double> pos = lastProbePosition(trace);
    ASSERT_EQ(pos.size(), 3u);
    for (const char* axis : {"x", "z"}) {
        const std::string key = std::string("testgroundpos_") + axis;
        const nlohmann::json* saved = first(trace, [&](const nlohmann::json& e) {
            return e["type"] == "prefs" && e["key"] == key;
        });
        ASSERT_NE(saved, nullptr) << key;
        // The key's last letter picks the matching element of the probe: 0 for x and 2 for z. The
        // height is not compared.
        EXPECT_NEAR(saved->at("value").get<double>(), axis[0] == 'x' ? pos[0] : pos[2], 0.5) << key;
    }
    // The first return of a run shows the interstitial; game time holds while it is up.
    EXPECT_EQ(countEvents(trace, "ad", "action", "open"), 1);
    const double opened = timeOf(trace, "ad", "action", "open");
    const double closed = timeOf(trace, "ad", "action", "close");
    EXPECT_NEAR(opened, 5.5, 0.1);
    EXPECT_NEAR(closed - opened, 3.0, 0.1);
    const std::vector<nlohmann::json> scales = eventsOf(trace, "timescale");
    // Matched by time as well as by value, because the countdown also sets the time scale to 0 and
    // an earlier zero would satisfy the check by mistake.
    const auto pausedAtOpen = std::find_if(scales.begin(), scales.end(), [&](const nlohmann::json& e) {
        return e["value"] == 0.0 && std::abs(e["t"].get<double>() - opened) < 0.05;
    });
    EXPECT_NE(pausedAtOpen, scales.end()) << "the card's opening holds game time";
    EXPECT_EQ(scales.back()["value"], 1.0) << "the garage is not left frozen";
    // The dump at 6.0 lies inside the three seconds from about 5.5 to 8.5 during which the card is
    // open.
    EXPECT_FALSE(shownAtLastDump(trace, "AdCard/Title").empty()) << "the card was not up";
}

TEST_F(ScenarioTest, TheSpeedometerShowsTwiceTheSpeedInTheStoredUnit) {
    // The factors turn metres per second into the unit, and the display doubles the result: at 10
    // m/s it should read about 72 in km/h and about 45 in mph.
    for (const auto& [units, label, factor] : {std::tuple{"KMH", "K/PH", 3.6}, std::tuple{"MPH", "M/PH", 2.237}}) {
        SCOPED_TRACE(units);
        // Each unit gets its own data directory, so nothing stored by the first run reaches the
        // second.
        const std::string data = std::string("data_") + units;
        setPref("player_first_run", "int", "1", data);  // past the first run's set-up, which stores km/h
        setPref("SpeedUnits", "string", units, data);
        const Trace trace = play(
            "at 3.0 hold \"Gas Pedal\" 2\n"
            "at 4.5 probe\n"
            "at 4.5 dump ui\n",
            5, quickStart(), data);
        const std::vector<nlohmann::json> unit = shownAtLastDump(trace, "UIPage/SpeedUnit");
        ASSERT_EQ(unit.size(), 1u);
        EXPECT_EQ(unit[0]["text"], label);
        // The figure shown in the probe's frame.
        const double at = eventsOf(trace, "probe").at(0)["t"];
        // Keeps the last figure written up to the probe's time. The early break relies on the
        // trace being in time order, and the 1e-9 lets events with the probe's own time stamp
        // count.
        std::string shown;
        for (const nlohmann::json& e : trace) {
            if (e["t"].get<double>() > at + 1e-9) break;
            if (e["type"] == "text" && e["path"] == "GameCanvas/UIPage/Speedometer") shown = e["text"];
        }
        const double speed = eventsOf(trace, "probe").at(0)["speed"];
        // A standing car would read 0 in both units and hide a wrong factor. Above 3 m/s the two
        // readings differ by more than 8, well beyond the tolerance of 1.
        ASSERT_GT(speed, 3.0);
        EXPECT_NEAR(std::stod(shown), speed * factor * 2.0, 1.0) << shown;
    }
}

TEST_F(ScenarioTest, DrivingIntoTheWaterShowsTheFailurePopUp) {
    const Trace trace = play(
        "at 3.0 goto WaterPool\n"
        "at 4.0 dump ui\n",
        5, quickStart());
    EXPECT_EQ(textsOf(trace, "DeathPanel/FailureText"), std::vector<std::string>{"CRASH..."});
    EXPECT_FALSE(shownAtLastDump(trace, "DeathPanel/RestartButton").empty());
    EXPECT_FALSE(shownAtLastDump(trace, "DeathPanel/BackToGarage").empty());
    // The pop-up must replace the driving page, not merely lie over it.
    EXPECT_TRUE(shownAtLastDump(trace, "UIPage/Pause").empty()) << "the driving page is still up";
}

TEST_F(ScenarioTest, AStoredWorldThatNeverComesUpOffersTheWayBackToTheGarage) {
    setPref("saved_scene_name_1", "string", "nowhere");
    const Trace trace = play(
        "at 9.0 dump ui\n"
        "at 11.0 dump ui\n"
        "at 11.5 click BackToGarage\n",
        13, quickStart());
    // The dumps at 9.0 and 11.0 bracket the time-out: the button must be missing from the first
    // and present in the second, ready for the click at 11.5.
    const std::vector<nlohmann::json> dumps = eventsOf(trace, "ui");
    ASSERT_EQ(dumps.size(), 2u);
    // The full path is needed because the failure pop-up has a BackToGarage button as well.
    const auto rescueShown = [](const nlohmann::json& dump) {
        for (const nlohmann::json& item : dump["items"]) {
            if (item["path"] == "GameCanvas/LoadingPanel/LoadingRescue/BackToGarage") return true;
        }
        return false;
    };
    EXPECT_FALSE(rescueShown(dumps[0])) << "offered before its time-out";
    EXPECT_TRUE(rescueShown(dumps[1]));
    const nlohmann::json* warning = first(trace, [](const nlohmann::json& e) {
        // value() supplies an empty level for log events without one, where operator[] on a const
        // object must not be used with a missing key. The text is read only once the event is
        // known to be a warning.
        return e["type"] == "log" && e.value("level", "") == "warning" &&
               e["text"].get<std::string>().find("way back to the garage") != std::string::npos;
    });
    ASSERT_NE(warning, nullptr);
    EXPECT_NE(warning->at("text").get<std::string>().find("\"nowhere\""), std::string::npos) << warning->dump();
    // Shows that the offered button works: the click leads to the garage although the world never
    // loaded.
    EXPECT_TRUE(hasSceneLoad(trace, "garage"));
}

TEST_F(ScenarioTest, ATapOnNoControlChangesNothing) {
    const Trace trace = play(
        "at 3.0 probe\n"
        "at 3.1 tap 640 330\n"
        "at 3.1 tap 640 520\n"
        "at 3.6 probe\n",
        4, quickStart());
    const std::vector<nlohmann::json> probes = eventsOf(trace, "probe");
    ASSERT_EQ(probes.size(), 2u);
    // The absolute value also catches a car that begins to roll backwards in the half second after
    // the taps.
    EXPECT_LT(std::fabs(probes[1]["speed"].get<double>()), 0.05);
    for (const nlohmann::json& e : trace) {
        // Events before the taps are skipped, since the countdown changes the time scale by
        // itself.
        if (e["t"].get<double>() < 3.1) continue;
        EXPECT_NE(e["type"], "sound") << e.dump();
        EXPECT_NE(e["type"], "analytics") << e.dump();
        EXPECT_NE(e["type"], "timescale") << e.dump();
        // The speedometer reads the standing car; the waypointer's label shows
        // the test ground's first checkpoint, which comes up about now.
        if (e["type"] == "text" && e["path"] != "GameCanvas/UIPage/WaypointerDistance/Text") {
            EXPECT_EQ(e["path"], "GameCanvas/UIPage/Speedometer") << e.dump();
        }
    }
}

}  // namespace
}  // namespace scenario
