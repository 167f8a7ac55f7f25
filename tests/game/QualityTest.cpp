// The quality modes and what they ask of the renderer, the frame-rate
// sampling with its bands, and the quality panel's resolutions and distances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/driving/InputManager.h"
#include "game/quality/FrameRateCheck.h"
#include "game/quality/PerformanceUtilScript.h"
#include "game/quality/QualityManager.h"
#include "game/quality/QualitySettingsRuntimeChange.h"
#include "platform/log/Trace.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "support/GameFixture.h"

using engine::QualitySettings;
using game::PerformanceUtilScript;
using game::QualityManager;
using Mode = game::QualityManager::QualityMode;

namespace {

// The renderer's switches are static and outlive a test, so the fixture resets them on both sides:
// before, so that no earlier test's values leak in, and after, so that none are left to tests
// outside this fixture.
class Quality : public ::testing::Test {
protected:
    Quality() { QualitySettings::reset(); }
    ~Quality() override { QualitySettings::reset(); }
    // Lists the names of the analytics events in the order they were recorded since the fixture
    // was built, so a test can compare the whole sequence and notice an extra event as well as a
    // missing one.
    std::vector<std::string> analytics() const {
        std::vector<std::string> out;
        for (const auto& e : trace.ofType("analytics")) out.push_back(e["name"]);
        return out;
    }
    // Members are built in this order and destroyed in reverse, so the recorder starts once the
    // game stands and goes before it does.
    testing_support::TestGame game;
    engine::TraceRecorder trace;
};

TEST_F(Quality, AFreshStoreReadsHighAndAStrangeTextReadsAsTheDefault) {
    EXPECT_EQ(QualityManager::currentMode(), Mode::HIGH);
    engine::Prefs::setString(QualityManager::kPrefsKey, "ULTRA");
    // A text that names no mode falls back to HIGH, the same answer as an empty store gives.
    EXPECT_EQ(QualityManager::currentMode(), Mode::HIGH);
    engine::Prefs::setString(QualityManager::kPrefsKey, "LOW");
    EXPECT_EQ(QualityManager::currentMode(), Mode::LOW);
    // NONE names no mode to draw in: it reads as the default too, and the frame rate still moves
    // the mode (found by fuzzing: a stored NONE held the automatic choice for good).
    engine::Prefs::setString(QualityManager::kPrefsKey, "NONE");
    EXPECT_EQ(QualityManager::currentMode(), Mode::HIGH);
    QualityManager::setQualitySettings();
    // 10 frames a second lies in LOW's band, but the automatic choice moves one mode at a time, so
    // HIGH goes to NORMAL. The returned true means that the mode changed.
    EXPECT_TRUE(QualityManager::followFrameRate(10.0f));
    EXPECT_EQ(QualityManager::currentMode(), Mode::NORMAL);
}

TEST_F(Quality, EachModeSetsTheRenderersSwitchesAndIsStored) {
    using AF = QualitySettings::AnisotropicFiltering;
    using SQ = QualitySettings::ShadowQuality;
    // One row per mode with the switches it must leave behind. The stored text is given
    // separately, so that the spelling in the store is checked on its own and not through the
    // function that reads it back.
    struct Case {
        Mode mode;
        int samples;
        AF filtering;
        SQ shadows;  // starting from shadows on
        const char* stored;
    };
    const Case cases[] = {
        {Mode::LOW, 0, AF::Disable, SQ::Disable, "LOW"},
        {Mode::NORMAL, 0, AF::Enable, SQ::Disable, "NORMAL"},
        {Mode::HIGH, 0, AF::ForceEnable, SQ::All, "HIGH"},
        {Mode::SUPER, 2, AF::ForceEnable, SQ::All, "SUPER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Needed for every row: LOW and NORMAL turn shadows off and HIGH does not turn them on
        // again, so without the reset the HIGH row would find them disabled by the row before it.
        QualitySettings::reset();
        // No row expects 8, so a mode that forgot to write its sample count would be noticed, even
        // where the count it should write is 0.
        QualitySettings::antiAliasing = 8;
        QualityManager::reset();
        QualityManager::setQualitySettings(c.mode);
        EXPECT_EQ(QualitySettings::antiAliasing, c.samples);
        EXPECT_EQ(QualitySettings::anisotropicFiltering, c.filtering);
        EXPECT_EQ(QualitySettings::shadows, c.shadows);
        EXPECT_EQ(engine::Prefs::getString(QualityManager::kPrefsKey), c.stored);
        EXPECT_EQ(QualityManager::currentMode(), c.mode);
    }
}

// Shadows can be turned off by a mode but are not turned on by a higher one. The SQ::All in the
// table above is therefore the starting value left alone, not something HIGH writes.
TEST_F(Quality, HighAfterLowKeepsShadowsOffAndTheAppliedModeIsNotAppliedTwice) {
    QualityManager::setQualitySettings(Mode::LOW);
    QualityManager::setQualitySettings(Mode::HIGH);
    EXPECT_EQ(QualitySettings::shadows, QualitySettings::ShadowQuality::Disable);
    EXPECT_EQ(QualitySettings::anisotropicFiltering, QualitySettings::AnisotropicFiltering::ForceEnable);

    // The same mode again changes nothing, even a switch changed meanwhile.
    QualitySettings::antiAliasing = 4;
    // Applying HIGH would write 0 samples, so the 4 that survives proves that the call returned
    // without touching the renderer.
    QualityManager::setQualitySettings(Mode::HIGH);
    EXPECT_EQ(QualitySettings::antiAliasing, 4);
    // NONE touches no switch.
    QualityManager::setQualitySettings(Mode::NONE);
    EXPECT_EQ(QualitySettings::antiAliasing, 4);
    // NONE is stored as text even though it sets nothing. Reading the mode back would then give
    // HIGH, which is why the store is looked at directly here.
    EXPECT_EQ(engine::Prefs::getString(QualityManager::kPrefsKey), "NONE");
}

// Whether a mode is already applied must be judged by what this process has done and not by the
// store. Otherwise a start with SUPER stored would skip the work and leave the renderer at its
// defaults.
TEST_F(Quality, TheFirstModeOfAProcessIsAppliedEvenWhenItIsStoredAlready) {
    engine::Prefs::setString(QualityManager::kPrefsKey, "SUPER");
    // Without an argument the stored mode is applied and also reported as a quality event. In the
    // tests that pass a mode and compare the events, no such event appears.
    QualityManager::setQualitySettings();
    EXPECT_EQ(QualitySettings::antiAliasing, 2);
    EXPECT_EQ(analytics(), std::vector<std::string>{"quality SUPER"});
}

// Each band includes its lower end and excludes its upper one: 24.99 is still LOW and 25 is
// NORMAL. HIGH covers two reported bands, 30-35 and 35-40, so the event is finer than the mode.
TEST_F(Quality, FrameRateBandsChooseTheMode) {
    struct Case {
        float fps;
        const char* event;
        Mode mode;
    };
    const Case cases[] = {
        {10, "FPS 0-25", Mode::LOW},      {24.99f, "FPS 0-25", Mode::LOW},  {25, "FPS 25-30", Mode::NORMAL},
        {29.9f, "FPS 25-30", Mode::NORMAL}, {30, "FPS 30-35", Mode::HIGH},  {35, "FPS 35-40", Mode::HIGH},
        {39.99f, "FPS 35-40", Mode::HIGH}, {40, "FPS 40+", Mode::SUPER},   {300, "FPS 40+", Mode::SUPER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        const PerformanceUtilScript::Band band = PerformanceUtilScript::bandFor(c.fps);
        EXPECT_EQ(band.event, c.event);
        EXPECT_EQ(band.mode, c.mode);
    }
}

// A plain mean of rates would let fast frames hide slow ones. Weighting by time means adding up
// 1/rate for every frame and dividing the number of frames by that sum.
TEST_F(Quality, TheAverageIsFramesOverTheirTimeAndIsReportedAndStartedOver) {
    // One frame at 60 and one at 20: two frames in 1/15 s, 30 a second (not 40).
    PerformanceUtilScript::addSample(60);
    PerformanceUtilScript::addSample(20);
    EXPECT_FLOAT_EQ(PerformanceUtilScript::avgFPS, 30.0f);
    PerformanceUtilScript::addSample(0.0f);  // no rate: not counted
    EXPECT_FLOAT_EQ(PerformanceUtilScript::avgFPS, 30.0f);

    QualityManager::setQualitySettings(Mode::HIGH);
    // The average of 30 is exactly HIGH's lower end, which is included, so the report is sent but
    // the mode stays and the call returns false.
    EXPECT_FALSE(PerformanceUtilScript::sendAnalytics()) << "30 holds HIGH";
    EXPECT_EQ(analytics(), std::vector<std::string>{"FPS 30-35"});
    EXPECT_EQ(QualityManager::currentMode(), Mode::HIGH);
    // Reporting empties the sample, so the next average describes only the frames that come after
    // it. Zero also stands for having no sample at all, which the next call relies on.
    EXPECT_EQ(PerformanceUtilScript::avgFPS, 0.0f);

    // With no sample since, nothing is reported or changed.
    EXPECT_FALSE(PerformanceUtilScript::sendAnalytics());
    EXPECT_EQ(analytics().size(), 1u);
}

// Covers the rule for one automatic decision. The ceiling is the lowest mode known not to hold its
// frame rate, and a step up must stay below it. A step down makes the mode just left the new
// ceiling.
TEST_F(Quality, TheAutomaticChoiceStepsOneModeAndRemembersWhatWasNotHeld) {
    struct Case {
        const char* name;
        Mode now;
        float fps;
        // An empty text means that no mode has failed yet.
        const char* ceiling;  // stored before
        Mode after;
        const char* ceilingAfter;
    };
    // Two rows traced: SUPER at 21 goes back only to HIGH, although 21 lies in LOW's band, and
    // SUPER is remembered. HIGH at 29 with SUPER remembered goes to NORMAL, and the ceiling drops
    // from SUPER to HIGH. A ceiling such as ULTRA blocks nothing and is left in the store as it
    // was.
    const Case cases[] = {
        {"fast enough for SUPER, one step only", Mode::NORMAL, 60, "", Mode::HIGH, ""},
        {"fast enough, up to SUPER", Mode::HIGH, 45, "", Mode::SUPER, ""},
        {"SUPER not held before: stays", Mode::HIGH, 45, "SUPER", Mode::HIGH, "SUPER"},
        {"HIGH not held: NORMAL stays", Mode::NORMAL, 45, "HIGH", Mode::NORMAL, "HIGH"},
        {"below SUPER's 40: back, remembered", Mode::SUPER, 21, "", Mode::HIGH, "SUPER"},
        {"below HIGH's 30: lower remembered", Mode::HIGH, 29, "SUPER", Mode::NORMAL, "HIGH"},
        {"in its band: stays", Mode::HIGH, 33, "", Mode::HIGH, ""},
        {"LOW is the floor", Mode::LOW, 5, "", Mode::LOW, ""},
        {"LOW at 26: NORMAL", Mode::LOW, 26, "", Mode::NORMAL, ""},
        {"a stored ceiling that is no mode is none", Mode::HIGH, 45, "ULTRA", Mode::SUPER, "ULTRA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QualityManager::reset();
        // The choice has to be automatic in every row, since a mode picked by the player would
        // make followFrameRate refuse to move.
        engine::Prefs::setString(QualityManager::kChoiceKey, QualityManager::kAuto);
        engine::Prefs::setString(QualityManager::kCeilingKey, c.ceiling);
        QualityManager::setQualitySettings(c.now);
        // The return value must be true exactly when the mode moved, so it is derived from the row
        // and not listed separately.
        EXPECT_EQ(QualityManager::followFrameRate(c.fps), c.after != c.now);
        EXPECT_EQ(QualityManager::currentMode(), c.after);
        EXPECT_EQ(engine::Prefs::getString(QualityManager::kCeilingKey), c.ceilingAfter);
    }
}

// A pick by the player is applied at once and then blocks the automatic steps in both directions.
// Going back to automatic lifts the block and clears the ceiling.
TEST_F(Quality, APlayersPickHoldsAndAutoForgetsWhatWasNotHeld) {
    engine::Prefs::setString(QualityManager::kCeilingKey, "HIGH");
    QualityManager::choose(Mode::LOW);
    EXPECT_EQ(QualityManager::currentMode(), Mode::LOW);
    EXPECT_EQ(QualityManager::playerChoice(), Mode::LOW);
    // 60 would raise LOW to NORMAL if the choice were automatic. 5 could not lower it anyway, but
    // must report no change either.
    EXPECT_FALSE(QualityManager::followFrameRate(60));
    EXPECT_FALSE(QualityManager::followFrameRate(5));
    EXPECT_EQ(QualityManager::currentMode(), Mode::LOW);

    QualityManager::choose(std::nullopt);
    EXPECT_EQ(QualityManager::playerChoice(), std::nullopt);
    EXPECT_EQ(QualityManager::currentMode(), Mode::LOW) << "AUTO starts from the mode in force";
    // The HIGH stored at the start of the test is gone, so modes that once failed may be tried
    // again after the player asks for automatic.
    EXPECT_EQ(QualityManager::ceiling(), Mode::NONE);
    EXPECT_TRUE(QualityManager::followFrameRate(60));
    EXPECT_EQ(QualityManager::currentMode(), Mode::NORMAL);

    // A stored choice that names no mode is automatic.
    engine::Prefs::setString(QualityManager::kChoiceKey, "NONE");
    EXPECT_EQ(QualityManager::playerChoice(), std::nullopt);
    engine::Prefs::setString(QualityManager::kChoiceKey, "Fast");
    EXPECT_EQ(QualityManager::playerChoice(), std::nullopt);
}

TEST_F(Quality, OnlyFramesAtNormalSpeedAreSampled) {
    // The component samples by itself on each frame of the scene, so the test only has to run
    // frames and read the static average.
    auto& util = game.scene().createObject("Util").addComponent<PerformanceUtilScript>();
    (void)util;
    // At a time scale of 0 or 0.5 the game's clock does not match the real length of a frame, so
    // such frames must leave the average at zero.
    engine::Time::setTimeScale(0.0f);
    game.frames(5, 0.1);
    EXPECT_EQ(PerformanceUtilScript::avgFPS, 0.0f) << "paused frames were sampled";
    engine::Time::setTimeScale(0.5f);
    game.frames(5, 0.1);
    EXPECT_EQ(PerformanceUtilScript::avgFPS, 0.0f) << "slowed frames were sampled";
    engine::Time::setTimeScale(1.0f);
    // Ten frames of 0.05 s give 20 a second. Had any of the earlier 0.1 s frames been counted, the
    // average would be lower.
    game.frames(10, 0.05);
    EXPECT_NEAR(PerformanceUtilScript::avgFPS, 20.0f, 0.01f);
    // Twenty frames have run by now, so a single entry shows that the message is written once and
    // not per frame.
    EXPECT_EQ(trace.count("log", "text", "Util is active"), 1);
}

TEST_F(Quality, AFrameAfterOneTheWindowLeftUndrawnIsNotSampled) {
    game.scene().createObject("Util").addComponent<PerformanceUtilScript>();
    engine::Time::setTimeScale(1.0f);
    // When the window skips drawing, the loop's pace says nothing about what the renderer can do.
    // Counting these frames would give 50 a second and could push the mode up.
    QualitySettings::lastFrameDrawn = false;  // a still picture: the loop runs at 50 a second
    game.frames(10, 0.02);
    EXPECT_EQ(PerformanceUtilScript::avgFPS, 0.0f);
    QualitySettings::lastFrameDrawn = true;  // drawn frames cost 1/15 s each
    game.frames(5, 1.0 / 15.0);
    // Exactly 15 proves that none of the ten undrawn frames was mixed in.
    EXPECT_NEAR(PerformanceUtilScript::avgFPS, 15.0f, 0.01f);
}

TEST_F(Quality, AFrameOfNoLengthDoesNotPinTheAverage) {
    game.scene().createObject("Util").addComponent<PerformanceUtilScript>();
    engine::Time::setTimeScale(1.0f);
    // A frame of zero seconds has no finite rate. Four frames in 0.08 s give 50; if the empty
    // frame were counted as well, five frames in the same time would give 62.5.
    game.frames(1, 0.0);
    game.frames(4, 0.02);
    EXPECT_NEAR(PerformanceUtilScript::avgFPS, 50.0f, 0.01f);
}

TEST_F(Quality, TheBoxShowsTheRateTwiceASecondWhileAskedFor) {
    EXPECT_EQ(PerformanceUtilScript::formatFps(59.996f), "60.00");
    // The text is rounded to two decimals, and a rate below one is shown without the leading zero.
    EXPECT_EQ(PerformanceUtilScript::formatFps(0.5f), ".50");
    EXPECT_EQ(PerformanceUtilScript::formatFps(7.126f), "7.13");

    engine::SceneObject& holder = game.scene().createObject("Util");
    auto& util = holder.addComponent<PerformanceUtilScript>();
    engine::SceneObject& box = game.scene().createObject("Box");
    util.fpsBox = &box;
    util.fpsText = &box.addComponent<engine::UiText>();
    engine::Time::setTimeScale(1.0f);
    // With showGUI off the component hides the box and leaves its text empty, though the frames
    // are running.
    game.frames(2, 0.04);
    EXPECT_FALSE(box.activeSelf());
    EXPECT_EQ(util.fpsText->text(), "");

    util.showGUI = true;
    game.frames(1, 0.04);
    EXPECT_TRUE(box.activeSelf());
    EXPECT_EQ(util.fpsText->text(), "FPS: 25.00");
    game.frames(5, 0.02);  // within half a second: not refreshed
    EXPECT_EQ(util.fpsText->text(), "FPS: 25.00");
    // These frames bring the time since the last refresh to 0.6 s, so the text changes. It shows
    // the recent rate: an average over all 33 frames would be 33 / 0.72 s, about 45.8.
    game.frames(25, 0.02);
    EXPECT_EQ(util.fpsText->text(), "FPS: 50.00");
}

// Follows the whole loop of measuring and stepping from a stored LOW on a machine that draws 50 a
// second in every mode.
TEST_F(Quality, TheCheckAppliesTheStoredModeOnceAndThenStepsTowardsTheFrameRate) {
    engine::Prefs::setString(QualityManager::kPrefsKey, "LOW");
    game.scene().createObject("Util").addComponent<PerformanceUtilScript>();
    auto& check = game.scene().createObject("Check").addComponent<game::FrameRateCheck>();
    // Short waits keep the run small: at 0.02 s a frame, two seconds are 100 frames.
    check.firstCheckAfter = 2.0f;
    check.remeasureAfter = 2.0f;
    engine::Time::setTimeScale(1.0f);
    game.frames(2, 0.02);
    EXPECT_EQ(QualitySettings::shadows, QualitySettings::ShadowQuality::Disable) << "the stored LOW was not applied";
    // A long first frame in the unmeasured first second does not count.
    game.frames(1, 0.3);
    game.frames(100, 0.02);
    EXPECT_EQ(analytics(), (std::vector<std::string>{"quality LOW", "FPS 40+"}));
    EXPECT_EQ(QualityManager::currentMode(), Mode::NORMAL) << "one step at a time";
    // Four seconds hold two further measurements, so NORMAL goes to HIGH and then to SUPER.
    game.frames(200, 0.02);
    EXPECT_EQ(QualityManager::currentMode(), Mode::SUPER);
    EXPECT_EQ(QualitySettings::antiAliasing, 2);
    game.frames(500, 0.02);
    EXPECT_EQ(QualityManager::currentMode(), Mode::SUPER);
    // The five are the quality event of the start and four frame-rate reports, taken in LOW,
    // NORMAL, HIGH and SUPER. The last one changes nothing and ends the measuring, so ten more
    // seconds add no report.
    EXPECT_EQ(analytics().size(), 5u) << "measured after each step until the mode stayed, and no more";

    // A second scene's check does not report the stored mode again.
    game.scene().createObject("Check2").addComponent<game::FrameRateCheck>().firstCheckAfter = 100.0f;
    game.frames(2, 0.02);
    EXPECT_EQ(analytics().size(), 5u);
}

// A machine as a table of the frame rate it draws in each mode, run through
// the garage's real components for several starts of the game on one store.
class QualityOnAMachine : public Quality {
protected:
    struct Machine {
        float low, normal, high, super;  // (frames/s)
        // Any mode without a branch of its own, NONE included, draws at the rate of HIGH, which is
        // also the mode an unreadable store gives.
        float in(Mode m) const {
            return m == Mode::LOW ? low : m == Mode::NORMAL ? normal : m == Mode::SUPER ? super : high;
        }
    };
    // The order of modes shows detours that the final mode hides: a failed try of SUPER reads
    // HIGH, SUPER, HIGH, because a mode is added whenever it differs from the last one.
    struct Run {
        std::vector<Mode> modes;  // each mode in force during the run, in order
        Mode stored = Mode::NONE;
    };
    // One start of the game: a scene with the frame-rate check, played for the seconds given.
    Run play(const Machine& machine, float seconds = 60.0f) {
        // The restart keeps the store but forgets the applied mode, so each call behaves like a
        // new start that knows only what the last one saved.
        game.restartProcess();
        engine::Scene& s = game.scene();
        s.createObject("Util").addComponent<PerformanceUtilScript>();
        s.createObject("Check").addComponent<game::FrameRateCheck>();
        engine::Time::setTimeScale(1.0f);
        Run run;
        for (float t = 0.0f; t < seconds;) {
            // The applied mode is read directly, because currentMode answers from the store and
            // would hide that nothing has been applied yet.
            const Mode now = QualityManager::_currentMode;
            if (now != Mode::NONE && (run.modes.empty() || run.modes.back() != now)) run.modes.push_back(now);
            // The length of the next frame follows from the mode in force, which closes the loop:
            // a step changes the frame rate, and that rate decides the next step. Until a mode is
            // applied, the stored one sets the pace.
            const double dt = 1.0 / machine.in(now == Mode::NONE ? QualityManager::currentMode() : now);
            game.frames(1, dt);
            t += static_cast<float>(dt);
        }
        run.stored = QualityManager::currentMode();
        return run;
    }
};

// The ceiling must survive in the store. Without it, every start on the first machine would try
// SUPER again, drop to 21 frames a second and go back.
TEST_F(QualityOnAMachine, SettlesOnTheBestModeItHoldsAndTriesAFailedOneOnlyOnce) {
    struct Case {
        const char* name;
        Machine machine;
        Mode settled;
        int fallsShort;  // modes the first start is in that the machine draws below their band
    };
    // In the third row HIGH draws 27, below its 30, so the mode falls to NORMAL. NORMAL then draws
    // 40, fast enough for more, but HIGH is the ceiling and the mode stays. In the fourth, HIGH at
    // 15 and NORMAL at 18 both fall short, which makes two.
    const Case cases[] = {
        // 50 a second in HIGH, 21 in SUPER: SUPER is tried once.
        {"SUPER too slow", {60, 55, 50, 21}, Mode::HIGH, 1},
        {"fast everywhere", {60, 60, 60, 60}, Mode::SUPER, 0},
        // The default HIGH falls short, and is not tried again.
        {"HIGH too slow", {45, 40, 27, 15}, Mode::NORMAL, 1},
        {"slow everywhere", {20, 18, 15, 10}, Mode::LOW, 2},
        {"NORMAL just holds", {40, 25, 24, 20}, Mode::NORMAL, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each machine.
        engine::Prefs::setString(QualityManager::kPrefsKey, "HIGH");
        engine::Prefs::setString(QualityManager::kChoiceKey, QualityManager::kAuto);
        engine::Prefs::setString(QualityManager::kCeilingKey, "");
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const Run run = play(c.machine);
            EXPECT_EQ(run.stored, c.settled);
            int fallsShort = 0;
            for (const Mode m : run.modes) {
                // Compares the machine's rate with the lower end of the mode's band; a rate equal
                // to it holds, as 25 does for NORMAL in the last row.
                if (c.machine.in(m) < PerformanceUtilScript::lowestFpsOf(m)) ++fallsShort;
            }
            EXPECT_EQ(fallsShort, i == 0 ? c.fallsShort : 0);
            if (i > 0) {
                EXPECT_EQ(run.modes, std::vector<Mode>{c.settled}) << "a later start changes nothing";
            }
        }
    }
}

TEST_F(QualityOnAMachine, APickInThePanelHoldsOverTheFrameRateUntilThePlayerPicksAuto) {
    const Machine fast{60, 60, 60, 60};
    QualityManager::choose(Mode::LOW);
    // play restarts the process each time, so the pick has to come back from the store. The list
    // holds LOW alone, which means that no other mode was tried in between.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(play(fast).modes, std::vector<Mode>{Mode::LOW});
    QualityManager::choose(std::nullopt);
    // Getting from LOW to SUPER takes three steps, each with a measurement of its own, so this run
    // is longer than the default.
    EXPECT_EQ(play(fast, 120.0f).stored, Mode::SUPER);
}

// --- the quality panel ---

class QualityPanel : public Quality {
protected:
    // Builds the panel with its camera, pop-up and three sliders. Nothing is run here, so a test
    // can still wire more fields before the first frame starts the panel.
    game::QualitySettingsRuntimeChange& makePanel() {
        engine::Scene& s = game.scene();
        engine::SceneObject& cam = s.createObject("Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<engine::Camera>();
        camera->farClip = 300.0f;
        popUp = &s.createObject("Panel");
        auto& panel = s.createObject("Quality").addComponent<game::QualitySettingsRuntimeChange>();
        panel.popUp = popUp;
        panel.camera = camera;
        // Each pair holds the addresses of two panel fields, so the loop body can create a slider
        // and its text and store them in the right places.
        for (auto [slider, text] : {std::pair{&panel.cameraSlider, &panel.cameraValueText},
                                    std::pair{&panel.grassSlider, &panel.grassValueText},
                                    std::pair{&panel.treeSlider, &panel.treeValueText}}) {
            engine::SceneObject& o = popUp->createChild("Slider");
            auto& sl = o.addComponent<engine::UiSlider>();
            // A slider clamps to its range, so the maximum must lie above every distance the tests
            // set or expect, the largest being 1500.
            sl.maxValue = 5000.0f;
            *slider = &sl;
            *text = &popUp->createChild("Text").addComponent<engine::UiText>();
        }
        return panel;
    }
    engine::Camera* camera = nullptr;
    engine::SceneObject* popUp = nullptr;
};

// The height is the width divided by the screen's aspect, with the fraction cut off: 1000 on a
// 16:9 screen gives 562.5 and so 562, and 800 at 2.1 gives 380.95 and so 380. The width may exceed
// the screen's own.
TEST_F(QualityPanel, ResolutionsFollowTheScreensShape) {
    struct Case {
        int screenW, screenH, width, height;
    };
    const Case cases[] = {
        {1920, 1080, 1200, 675}, {1920, 1080, 1000, 562}, {1920, 1080, 800, 450},
        {2100, 1000, 800, 380},  {1280, 720, 1920, 1080},
    };
    for (const Case& c : cases) {
        const float aspect = static_cast<float>(c.screenW) / static_cast<float>(c.screenH);
        EXPECT_EQ(game::QualitySettingsRuntimeChange::heightFor(c.width, aspect), c.height)
            << c.width << " on " << c.screenW << "x" << c.screenH;
    }
    // An aspect of zero yields a height of 0 instead of a division by zero.
    EXPECT_EQ(game::QualitySettingsRuntimeChange::heightFor(800, 0.0f), 0);
}

TEST_F(QualityPanel, StartsAtTheWindowsSizeAndTheButtonsPickAndStoreAWidth) {
    game.machine.setScreenSize(1920, 1080);
    auto& panel = makePanel();
    game.frames(1);
    EXPECT_EQ(QualitySettings::renderWidth, 0) << "the window's own size";
    EXPECT_EQ(QualitySettings::renderHeight, 0);

    // Both touches fall into the same frame with 1920 registered first. It still wins, so the
    // order in which the panel reads its buttons decides and not the order of the touches.
    game::InputManager::registerTouch("quality_1920");
    game::InputManager::registerTouch("quality_1000");
    game.frames(1);
    EXPECT_EQ(QualitySettings::renderWidth, 1920) << "1920 is read after 1000";
    EXPECT_EQ(QualitySettings::renderHeight, 1080);
    EXPECT_TRUE(QualitySettings::fullScreen);
    EXPECT_EQ(QualitySettings::refreshRate, 60);

    game::InputManager::registerTouch("QualitySettings");
    game.frames(1);
    EXPECT_FALSE(popUp->activeSelf());
    game::InputManager::registerTouch("QualitySettings");
    game.frames(1);
    EXPECT_TRUE(popUp->activeSelf());
    (void)panel;

    // The pick is kept for the next start; WINDOW goes back to the window's size.
    game::InputManager::registerTouch("quality_800");
    game.frames(1);
    game.restartProcess();
    // Clears the renderer's size, so that the 800 found below can only come from the stored pick.
    QualitySettings::reset();
    makePanel();
    game.frames(1);
    EXPECT_EQ(QualitySettings::renderWidth, 800);
    EXPECT_EQ(QualitySettings::renderHeight, 450);
    game::InputManager::registerTouch(game::QualitySettingsRuntimeChange::kWindowButton);
    game.frames(1);
    EXPECT_EQ(QualitySettings::renderWidth, 0);
    // The default of -1 tells a stored 0, which means the window's size, from a key that was never
    // written.
    EXPECT_EQ(engine::Prefs::getInt(game::QualitySettingsRuntimeChange::kWidthKey, -1), 0);

    // A stored width that is none of the buttons' is the window's size.
    engine::Prefs::setInt(game::QualitySettingsRuntimeChange::kWidthKey, 123456);
    EXPECT_EQ(game::QualitySettingsRuntimeChange::storedWidth(), 0);
}

TEST_F(QualityPanel, TheModeButtonsPickTheModeAndTheLineSaysWhoChose) {
    auto& panel = makePanel();
    engine::SceneObject& line = popUp->createChild("ModeText");
    // Wired before the first frame, so that the line is already filled when the panel has started.
    panel.modeText = &line.addComponent<engine::UiText>();
    game.frames(1);
    EXPECT_EQ(panel.modeText->text(), "AUTO: HIGH");
    game::InputManager::registerTouch("quality_normal");
    game.frames(1);
    EXPECT_EQ(QualityManager::currentMode(), Mode::NORMAL);
    EXPECT_EQ(panel.modeText->text(), "NORMAL");
    game::InputManager::registerTouch("quality_auto");
    game.frames(1);
    // Going back to automatic keeps NORMAL, the mode in force, and only the prefix tells that the
    // player no longer holds it.
    EXPECT_EQ(panel.modeText->text(), "AUTO: NORMAL");
    // The line follows the automatic choice while the panel is open.
    QualityManager::followFrameRate(60);
    game.frames(1);
    EXPECT_EQ(panel.modeText->text(), "AUTO: HIGH");
}

TEST_F(QualityPanel, SlidersSetTheDistancesAndShowThem) {
    auto& panel = makePanel();
    game.frames(1);
    // The camera's distance comes from its far clip of 300. The other two are the renderer's
    // values after the reset, so the panel reads the present state before it writes anything.
    EXPECT_EQ(panel.cameraValueText->text(), "300");
    EXPECT_EQ(panel.grassValueText->text(), "80");
    EXPECT_EQ(panel.treeValueText->text(), "500");
    EXPECT_FLOAT_EQ(panel.cameraSlider->value(), 300.0f) << "the slider starts at the camera's distance";

    // Setting a slider's value runs its handler at once, so the distances and texts are checked
    // without another frame. A fraction is shown only when there is one: 750.5, but 120.
    panel.cameraSlider->setValue(750.5f);
    panel.grassSlider->setValue(120.0f);
    panel.treeSlider->setValue(1500.0f);
    EXPECT_FLOAT_EQ(camera->farClip, 750.5f);
    EXPECT_EQ(panel.cameraValueText->text(), "750.5");
    EXPECT_FLOAT_EQ(QualitySettings::detailObjectDistance, 120.0f);
    EXPECT_EQ(panel.grassValueText->text(), "120");
    EXPECT_FLOAT_EQ(QualitySettings::treeDistance, 1500.0f);
    EXPECT_EQ(panel.treeValueText->text(), "1500");
}

}  // namespace
