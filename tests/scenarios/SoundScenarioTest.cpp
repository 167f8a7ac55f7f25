// Scripted runs of the mute switch: a stored mute holds from the first frame
// of the garage and of a drive (the global pause comes before any sound), and
// the garage's settings page has the switch too, kept for the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScenarioRun.h"

namespace scenario {
namespace {

using apptest::eventsOf;

class SoundScenario : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        setPref("_firstRace_", "int", "0");
    }
    // The frame of the first sound event that pauses or resumes everything (-1: none), and
    // the number of clips started before it.
    struct FirstPause {
        long frame = -1;
        bool paused = false;
        int clipsBefore = 0;
    };
    static FirstPause firstPause(const Trace& trace) {
        FirstPause out;
        for (const nlohmann::json& e : eventsOf(trace, "sound")) {
            if (e.contains("pause")) {
                out.frame = e["frame"];
                out.paused = e["pause"];
                return out;
            }
            ++out.clipsBefore;
        }
        return out;
    }
    static int resumes(const Trace& trace) {
        int n = 0;
        for (const nlohmann::json& e : eventsOf(trace, "sound"))
            if (e.contains("pause") && !e["pause"].get<bool>()) ++n;
        return n;
    }
};

TEST_F(SoundScenario, AStoredMuteHoldsFromTheFirstFrameOfTheGarageAndOfADrive) {
    setPref("sound_effects_is_muted", "int", "1");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* script;
    };
    const Case cases[] = {
        // Into the garage, a drive, its pause menu, and back.
        {"garage", {}, "at 3.0 click NextCar\nat 5.5 tap 660 400\nat 6.0 press StartGame\n"
                       "at 11.0 press Pause\nat 11.5 press BackToGarage\nat 15.0 click NextCar\n"},
        {"quick start", quickStart(), "at 4.0 press Pause\nat 4.5 press ContinueButton\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Trace trace = play(c.script, 16, c.args);
        const FirstPause pause = firstPause(trace);
        EXPECT_TRUE(pause.paused);
        EXPECT_EQ(pause.clipsBefore, 0) << "a sound started before the mute";
        EXPECT_LE(pause.frame, 1) << "not from the first frame";
        EXPECT_EQ(resumes(trace), 0) << "the mute did not hold";
        EXPECT_GT(eventsOf(trace, "sound").size(), 3u) << "the clicks and the music are still asked for";
    }
}

TEST_F(SoundScenario, TheGaragesSettingsPageMutesAndTheMuteIsKept) {
    const Trace trace = play(
        "at 3.0 click SettingsButton\n"
        "at 3.5 click MuteUnmuteWidget_MuteButton\n"
        "at 4.0 dump ui\n",
        4.5);
    const std::string widget = "SettingsCard/SoundRow/MuteUnmuteWidget/";
    EXPECT_TRUE(firstPause(trace).paused);
    EXPECT_EQ(dumpPrefs(path("data"))["sound_effects_is_muted"]["value"], 1);
    EXPECT_FALSE(shownAtLastDump(trace, widget + "MuteUnmuteWidget_UnmuteButton").empty());
    EXPECT_TRUE(shownAtLastDump(trace, widget + "MuteUnmuteWidget_MuteButton").empty());

    // The next start is muted from its first frame, and the switch turns the sound back on.
    const Trace again = play(
        "at 3.0 click SettingsButton\n"
        "at 3.5 click MuteUnmuteWidget_UnmuteButton\n",
        4.0);
    const FirstPause pause = firstPause(again);
    EXPECT_TRUE(pause.paused);
    EXPECT_LE(pause.frame, 1);
    EXPECT_EQ(resumes(again), 1);
    EXPECT_EQ(dumpPrefs(path("data"))["sound_effects_is_muted"]["value"], 0);
}

}  // namespace
}  // namespace scenario
