// Scripted runs of the settings and the quality mode: the garage's settings
// page changes the steering and the speed unit, reports each change and
// stores it for the next start; the quality panel's buttons set the render
// width and the mode, kept for the next start; after ten seconds in the garage
// the automatic quality mode steps towards the frame rate's band; the pause menu's settings panel changes the steering and the
// speedometer's unit during a drive.
//
// Every garage run starts past the first race, so the intro goes to the
// garage (at 2 s).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScenarioRun.h"

namespace scenario {
namespace {

using apptest::countEvents;
using apptest::eventsOf;

class SettingsScenario : public ScenarioTest {
protected:
    void pastTheFirstRace() { setPref("_firstRace_", "int", "0"); }

    static std::vector<std::string> analytics(const Trace& trace, const std::string& prefix) {
        std::vector<std::string> out;
        for (const nlohmann::json& e : eventsOf(trace, "analytics")) {
            const std::string name = e["name"];
            if (name.rfind(prefix, 0) == 0) out.push_back(name);
        }
        return out;
    }
    static bool shownAt(const nlohmann::json& dump, const std::string& path) {
        for (const nlohmann::json& item : dump["items"])
            if (item["path"] == path) return true;
        return false;
    }
};

constexpr const char* kSettingsCard = "GarageCanvas/GarageMenu/SettingsPage/SettingsCard/";

TEST_F(SettingsScenario, TheGaragePageChangesSteeringAndUnitsReportsThemAndStoresThem) {
    pastTheFirstRace();
    const Trace trace = play(
        "at 3.0 click SettingsButton\n"
        "at 3.5 dump ui\n"
        "at 4.0 click SteeringWheelOption\n"
        "at 4.5 click MphOption\n"
        "at 5.0 dump ui\n",
        5.5);
    EXPECT_EQ(analytics(trace, "Set "), (std::vector<std::string>{"Set SWheel", "Set MPH"}));
    const nlohmann::json prefs = dumpPrefs(path("data"));
    EXPECT_EQ(prefs["ControlType"]["value"], "SWheel");
    EXPECT_EQ(prefs["SpeedUnits"]["value"], "MPH");
    EXPECT_EQ(textsOf(trace, "SettingsCard/SetLine"),
              (std::vector<std::string>{"Steering: the steering wheel", "Speed in mph"}));

    const std::vector<nlohmann::json> dumps = eventsOf(trace, "ui");
    ASSERT_EQ(dumps.size(), 2u);
    const std::string card = kSettingsCard;
    // The first start stored the defaults: the buttons and km/h are the chosen looks.
    EXPECT_TRUE(shownAt(dumps[0], card + "LRButtonsOption/Chosen/Label"));
    EXPECT_TRUE(shownAt(dumps[0], card + "KmhOption/Chosen/Label"));
    EXPECT_TRUE(shownAt(dumps[0], card + "SteeringWheelOption/Unchosen/Label"));
    EXPECT_TRUE(shownAt(dumps[1], card + "SteeringWheelOption/Chosen/Label"));
    EXPECT_TRUE(shownAt(dumps[1], card + "LRButtonsOption/Unchosen/Label"));
    EXPECT_TRUE(shownAt(dumps[1], card + "MphOption/Chosen/Label"));
    EXPECT_FALSE(shownAt(dumps[1], card + "KmhOption/Chosen/Label"));

    // The next start opens the page on what was stored, and reports nothing.
    const Trace again = play("at 3.0 click SettingsButton\nat 3.5 dump ui\n", 4);
    EXPECT_TRUE(analytics(again, "Set ").empty());
    const std::vector<nlohmann::json> later = eventsOf(again, "ui");
    ASSERT_EQ(later.size(), 1u);
    EXPECT_TRUE(shownAt(later[0], card + "SteeringWheelOption/Chosen/Label"));
    EXPECT_TRUE(shownAt(later[0], card + "MphOption/Chosen/Label"));
}

TEST_F(SettingsScenario, TheQualityPanelsButtonsSetTheRenderWidthAndTheModeAndBothAreKept) {
    pastTheFirstRace();
    const Trace trace = play(
        "at 3.0 click QualityButton\n"
        "at 3.5 click quality_1200\n"
        "at 4.0 click quality_1920\n"
        "at 4.5 click quality_low\n",
        14.5);
    // The window's own size first; 1280 x 720: the height keeps the screen's shape.
    EXPECT_EQ(textsOf(trace, "QualityCard/ResolutionText"),
              (std::vector<std::string>{"WINDOW 1280 x 720", "1200 x 675", "1920 x 1080"}));
    EXPECT_EQ(textsOf(trace, "QualityCard/ViewDistanceValue"), std::vector<std::string>{"120"});
    EXPECT_EQ(textsOf(trace, "QualityCard/ModeText"), (std::vector<std::string>{"AUTO: HIGH", "LOW"}));
    // At 50 frames a second the automatic choice would have tried SUPER: the player's LOW holds.
    EXPECT_EQ(analytics(trace, "FPS "), std::vector<std::string>{"FPS 40+"});
    nlohmann::json stored = dumpPrefs(path("data"));
    EXPECT_EQ(stored["QualityManager_qualitymode"]["value"], "LOW");
    EXPECT_EQ(stored["QualityManager_choice"]["value"], "LOW");
    EXPECT_EQ(stored["QualitySettingsRuntimeChange_width"]["value"], 1920);

    // The next start opens on both, and AUTO hands the mode back to the frame rate.
    const Trace again = play(
        "at 3.0 click QualityButton\n"
        "at 3.5 click quality_auto\n",
        4.0);
    EXPECT_EQ(analytics(again, "quality "), std::vector<std::string>{"quality LOW"});
    EXPECT_EQ(textsOf(again, "QualityCard/ResolutionText"), std::vector<std::string>{"1920 x 1080"});
    EXPECT_EQ(textsOf(again, "QualityCard/ModeText"), (std::vector<std::string>{"LOW", "AUTO: LOW"}));
    EXPECT_EQ(dumpPrefs(path("data"))["QualityManager_choice"]["value"], "AUTO");
}

struct Band {
    const char* name;
    const char* dt;  // (s) the headless frame time
    const char* event;
    const char* mode;
};
void PrintTo(const Band& b, std::ostream* os) { *os << b.name; }

class QualityFollowsTheFrameRate : public SettingsScenario, public ::testing::WithParamInterface<Band> {};

TEST_P(QualityFollowsTheFrameRate, AStepAfterTenSecondsInTheGarageAndAnotherAfterSixMore) {
    pastTheFirstRace();
    const Trace trace = play("", 19.5, {"--dt", GetParam().dt});
    EXPECT_EQ(analytics(trace, "quality "), std::vector<std::string>{"quality HIGH"}) << "the stored mode at start";
    // Measured after ten seconds of the garage, not before, and again after a change.
    EXPECT_EQ(analytics(trace, "FPS "), (std::vector<std::string>{GetParam().event, GetParam().event}));
    const double at = timeOf(trace, "analytics", "name", GetParam().event);
    EXPECT_GT(at, 11.9);
    EXPECT_LT(at, 12.5);
    EXPECT_EQ(dumpPrefs(path("data"))["QualityManager_qualitymode"]["value"], GetParam().mode);
}

// From the default HIGH: 50 a second holds SUPER; 28 falls short of HIGH's 30 and
// holds NORMAL; 20 falls short of HIGH and then of NORMAL, one step at a time.
INSTANTIATE_TEST_SUITE_P(, QualityFollowsTheFrameRate,
                         ::testing::Values(Band{"At50Fps", "0.02", "FPS 40+", "SUPER"},
                                           Band{"At28Fps", "0.035", "FPS 25-30", "NORMAL"},
                                           Band{"At20Fps", "0.05", "FPS 0-25", "LOW"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(SettingsScenario, ThePauseMenusPanelChangesSteeringAndTheSpeedometersUnit) {
    const Trace trace = play(
        "at 4.0 press Pause\n"
        "at 4.5 click SettingsButton\n"
        "at 5.0 press Wheel\n"
        "at 5.2 press Mile\n"
        "at 5.5 dump ui\n"
        "at 5.8 click CloseSettings\n"
        "at 6.2 dump ui\n",
        6.5, quickStart());
    EXPECT_EQ(analytics(trace, "Set "), (std::vector<std::string>{"Set SWheel", "Set MPH"}));
    const nlohmann::json prefs = dumpPrefs(path("data"));
    EXPECT_EQ(prefs["ControlType"]["value"], "SWheel");
    EXPECT_EQ(prefs["SpeedUnits"]["value"], "MPH");
    const std::vector<std::string> units = textsOf(trace, "UIPage/SpeedUnit");
    ASSERT_FALSE(units.empty());
    EXPECT_EQ(units.back(), "M/PH");

    const std::vector<nlohmann::json> dumps = eventsOf(trace, "ui");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_TRUE(shownAt(dumps[0], "GameCanvas/PausedPanel/SettingsPanel/SoundSlider"));
    EXPECT_FALSE(shownAt(dumps[0], "GameCanvas/PausedPanel/PausePage/ContinueButton"));
    EXPECT_FALSE(shownAt(dumps[1], "GameCanvas/PausedPanel/SettingsPanel/SoundSlider"));
    EXPECT_TRUE(shownAt(dumps[1], "GameCanvas/PausedPanel/PausePage/ContinueButton"));
    EXPECT_EQ(countEvents(trace, "log", "text", "Wheeel"), 1);
}

}  // namespace
}  // namespace scenario
