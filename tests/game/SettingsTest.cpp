// The settings pages: the pause menu's panel (options by touch, the sound
// slider, the stored options' looks at start), the garage's page with its
// pairs of switches, and the marker that slides onto the stored option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameSettings.h"
#include "game/driving/InputManager.h"
#include "game/garage/StateSwitcher.h"
#include "game/services/SoundEffects.h"
#include "game/settings/MainSettingsChanger.h"
#include "game/settings/OptionSelectorScript.h"
#include "game/settings/SettingsPanelScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Trace.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"
#include "support/GameFixture.h"

using engine::SceneObject;
using game::GameSettings;
using CT = game::GameSettings::controlType;
using SU = game::GameSettings::speedUnits;

namespace {

// Both members are built before the constructor's body runs, so the recorder already exists when
// the sound object is made. Member order also matters at the end: trace goes first and game last.
// The clip's name is what clicks() searches for, so the two strings must stay the same.
class Settings : public ::testing::Test {
protected:
    Settings() {
        SceneObject& fx = game.scene().createObject("SoundEffects");
        fx.addComponent<engine::AudioSource>();
        fx.addComponent<game::SoundEffects>().buttonClick2 = engine::makeClip("buttonClick2");
    }
    // Keeps the reports in the order they were made and leaves repeats in, so comparing with a
    // whole list also catches an extra, missing or misplaced report.
    std::vector<std::string> analytics() const {
        std::vector<std::string> out;
        for (const auto& e : trace.ofType("analytics")) out.push_back(e["name"]);
        return out;
    }
    // Counts over everything recorded so far, not since the last call. A test that wants the
    // clicks of one action clears the events first or compares with an earlier count.
    int clicks() const { return trace.count("sound", "clip", "buttonClick2"); }
    testing_support::TestGame game;
    engine::TraceRecorder trace;
};

// --- the pause menu's panel ---

class Panel : public Settings {
protected:
    // Wires the whole panel before a frame runs, because the panel's start already uses the
    // slider, the source and the buttons. The default slider value of 0.3 equals the volume used
    // when none is stored, so by default the start moves nothing.
    game::SettingsPanelScript& makePanel(float sliderValue = 0.3f, float sourceVolume = 0.8f) {
        engine::Scene& s = game.scene();
        pausePage = &s.createObject("PausePage");
        panelObject = &s.createObject("SettingsPanel");
        auto& p = panelObject->addComponent<game::SettingsPanelScript>();
        p.settingsPanel = panelObject;
        p.pausePage = pausePage;
        source = &s.createObject("Ambient").addComponent<engine::AudioSource>();
        source->volume = sourceVolume;
        p.audioSource = source;
        slider = &panelObject->createChild("Slider").addComponent<engine::UiSlider>();
        // Placed without notifying, so that the starting position does not itself count as a
        // change; the sound tests depend on whether a change happened.
        slider->setValueWithoutNotify(sliderValue);
        p.soundSlider = slider;
        const char* names[] = {"Km", "Mile", "LR", "Gyro", "Wheel"};
        // Runs parallel to names: entry i of one list belongs to entry i of the other, so "Km"
        // ends up in KmButton. Reordering one list alone would make fired report the wrong
        // buttons.
        engine::Ref<engine::UiButton>* buttons[] = {&p.KmButton, &p.MileButton, &p.LRButton, &p.GyroButton,
                                                    &p.WheelButton};
        for (int i = 0; i < 5; ++i) {
            auto& b = panelObject->createChild(names[i]).addComponent<engine::UiButton>();
            // The name is copied into the handler, giving each button its own string after the
            // loop has moved on. The order of fired is the order of the clicks.
            b.onClick.subscribe([this, n = std::string(names[i])] { fired.push_back(n); });
            *buttons[i] = &b;
        }
        return p;
    }
    // These point at objects the scene owns. They are null until makePanel runs, and a second call
    // points them at the new objects.
    SceneObject* pausePage = nullptr;
    SceneObject* panelObject = nullptr;
    engine::AudioSource* source = nullptr;
    engine::UiSlider* slider = nullptr;
    std::vector<std::string> fired;
};

// The slider has to begin somewhere other than 0.3. Going from 0.7 to 0.3 is a real change, and it
// is the change that carries the value to the audio source (0.8 becomes 0.3) and into the store.
TEST_F(Panel, WithNoStoredSoundTheSliderMovesTo03AndStoresIt) {
    makePanel(0.7f, 0.8f);
    game.frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_FLOAT_EQ(source->volume, 0.3f);
    ASSERT_TRUE(engine::Prefs::hasKey("game_sound"));
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("game_sound"), 0.3f);

    // A move by the player takes the same path as the start's: one change updates both the volume
    // and the stored number.
    slider->setValue(0.9f);
    EXPECT_FLOAT_EQ(source->volume, 0.9f);
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("game_sound"), 0.9f);
}

// The counterpart of the test above: setting 0.3 on a slider that already stands at 0.3 is no
// change, so nothing is stored and the source keeps 0.8.
TEST_F(Panel, ASliderAlreadyAtTheStoredValueWritesNothing) {
    makePanel(0.3f, 0.8f);
    game.frames(1);
    EXPECT_FALSE(engine::Prefs::hasKey("game_sound"));
    EXPECT_FLOAT_EQ(source->volume, 0.8f) << "the scene's volume is kept";
}

// Comparing the whole list fixes three things: which buttons are clicked, that each is clicked
// once, and that the control type's button comes before the units' one.
TEST_F(Panel, StartClicksTheStoredOptionsButtons) {
    struct Case {
        CT control;
        SU units;
        std::vector<std::string> fired;
    };
    const Case cases[] = {
        {CT::SWheel, SU::MPH, {"Wheel", "Mile"}},
        {CT::LRButtons, SU::KMH, {"LR", "Km"}},
        {CT::Gyro, SU::KMH, {"Gyro", "Km"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fired.front());
        game.restartProcess();
        // The options are stored after the restart and before the new panel's first frame, since
        // that frame is when the panel looks them up.
        GameSettings::setControlType(c.control);
        GameSettings::setSpeedUnits(c.units);
        // The list belongs to the fixture and survives the restart, so without this the second
        // case would still hold "Wheel" and "Mile".
        fired.clear();
        makePanel();
        game.frames(1);
        EXPECT_EQ(fired, c.fired);
    }
}

// The rows share one panel and build on each other, so their order matters. Control goes Gyro,
// SWheel, LRButtons and then stays there for the two unit rows; with "Mile" placed before "LR",
// SWheel would still be stored and that row would fail.
TEST_F(Panel, EachOptionIsStoredReportedAndClicked) {
    struct Case {
        const char* touch;
        const char* reported;
        CT control;  // stored after the press; the units stay KMH
        SU units;    // stored after the press; the control type stays LRButtons
    };
    const Case cases[] = {
        {"Gyroscope", "Set Gyro", CT::Gyro, SU::KMH},
        {"Wheel", "Set SWheel", CT::SWheel, SU::KMH},
        {"LR", "Set LRButtons", CT::LRButtons, SU::KMH},
        {"Mile", "Set MPH", CT::LRButtons, SU::MPH},
        {"Km", "Set KMH", CT::LRButtons, SU::KMH},
    };
    makePanel();
    // The start clicks the stored options' buttons by itself; this frame gets that over with
    // before the first row is measured.
    game.frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touch);
        // Clearing for each row makes the single report and the two clicks below belong to this
        // press alone.
        trace.events.clear();
        game::InputManager::registerTouch(c.touch);
        game.frames(1);
        EXPECT_EQ(analytics(), std::vector<std::string>{c.reported});
        EXPECT_EQ(clicks(), 2) << "the press's click and the change's";
        // Stored, as a new process reads it back.
        GameSettings::reset();
        EXPECT_EQ(GameSettings::getControlType(), c.control);
        EXPECT_EQ(GameSettings::getSpeedUnits(), c.units);
    }
}

TEST_F(Panel, OpensOverThePausePageAndClosesBackToIt) {
    auto& p = makePanel();
    panelObject->setActive(false);
    game.frames(1);
    // Baselines taken after the first frame. The checks below ask for one more than these, so
    // whatever was logged or played before the opening does not matter.
    const int opened = trace.count("log", "text", "Setting panel script SettingsPanel");
    const int clicked = clicks();
    p.OpenSettings();
    EXPECT_TRUE(panelObject->activeSelf());
    EXPECT_FALSE(pausePage->activeSelf());
    game.frames(1);
    EXPECT_EQ(trace.count("log", "text", "Setting panel script SettingsPanel"), opened + 1);
    EXPECT_EQ(clicks(), clicked + 1) << "opening answers with a click";
    p.CloseSettings();
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_TRUE(pausePage->activeSelf());
    // Closed, the panel reads no presses.
    game::InputManager::registerTouch("Wheel");
    game.frames(1);
    // A press nobody has read stays registered, so finding it after a frame shows that the closed
    // panel did not take it.
    EXPECT_TRUE(game::InputManager::getTouchBool("Wheel"));
}

// --- the garage's page ---

class GaragePage : public Settings {
protected:
    GaragePage() {
        SceneObject& page = game.scene().createObject("Page");
        changer = &page.addComponent<game::MainSettingsChanger>();
        // This order gives the indices that shown() takes: 0 and 1 are the active and inactive
        // control type switches, 2 and 3 the same pair for the speed units.
        engine::Ref<game::StateSwitcher>* pairs[] = {&changer->activeControlTypeSelector,
                                                     &changer->inactiveControlTypeSelector,
                                                     &changer->activeSpeedUnitSelector,
                                                     &changer->inactiveSpeedUnitSelector};
        for (int i = 0; i < 4; ++i) {
            auto& s = page.createChild("Switch" + std::to_string(i)).addComponent<game::StateSwitcher>();
            for (int k = 0; k < 2; ++k) s.states.emplace_back(&s.object().createChild("State" + std::to_string(k)));
            *pairs[i] = &s;
            switchers[i] = &s;
        }
    }
    // The shown state of switcher i, or -1 when none or both are shown.
    int shown(int i) const {
        // Equal flags mean that no single state is chosen. The -1 matches neither 0 nor 1, so a
        // switcher left untouched fails a check instead of passing by luck.
        const bool a = switchers[i]->states[0]->activeSelf(), b = switchers[i]->states[1]->activeSelf();
        return a == b ? -1 : (a ? 0 : 1);
    }
    game::MainSettingsChanger* changer = nullptr;
    game::StateSwitcher* switchers[4] = {};
};

// The two switches of a pair show opposite states: after changeControlType(1) switch 0 shows state
// 1 and switch 1 shows state 0. Index 0 stands for LRButtons and KMH, index 1 for SWheel and MPH.
TEST_F(GaragePage, ChangesSwitchTheirPairStoreAndReport) {
    changer->changeControlType(1);
    EXPECT_EQ(shown(0), 1);
    EXPECT_EQ(shown(1), 0);
    changer->changeSpeedUnit(1);
    EXPECT_EQ(shown(2), 1);
    EXPECT_EQ(shown(3), 0);
    changer->changeControlType(0);
    changer->changeSpeedUnit(0);
    EXPECT_EQ(shown(0), 0);
    EXPECT_EQ(shown(1), 1);
    EXPECT_EQ(analytics(), (std::vector<std::string>{"Set SWheel", "Set MPH", "Set LRButtons", "Set KMH"}));
    EXPECT_EQ(clicks(), 4);
    // The store holds the option's name, not the index that was passed in.
    EXPECT_EQ(engine::Prefs::getString("ControlType"), "LRButtons");
    EXPECT_EQ(engine::Prefs::getString("SpeedUnits"), "KMH");
}

TEST_F(GaragePage, StartShowsWhatIsStoredWithoutReporting) {
    GameSettings::setControlType(CT::SWheel);
    GameSettings::setSpeedUnits(SU::MPH);
    // Turning every state on makes shown() give -1 for all four switchers, so the results below
    // can come only from the page's start.
    for (auto* s : switchers)
        for (auto& st : s->states) st->setActive(true);
    game.frames(1);
    EXPECT_EQ(shown(0), 1);
    EXPECT_EQ(shown(1), 0);
    EXPECT_EQ(shown(2), 1);
    EXPECT_EQ(shown(3), 0);
    EXPECT_TRUE(analytics().empty());
    EXPECT_EQ(clicks(), 0);
}

// --- the marker ---

TEST_F(Settings, TheMarkerClosesHalfTheWayEachFrameOntoTheStoredOption) {
    engine::Scene& s = game.scene();
    SceneObject& lr = s.createObject("LR");
    SceneObject& wheel = s.createObject("Wheel");
    SceneObject& tilt = s.createObject("Tilt");
    lr.setWorldPosition({0, 0, 0});
    wheel.setWorldPosition({8, 0, -1});
    tilt.setWorldPosition({-8, 0, -1});
    SceneObject& marker = s.createObject("Marker");
    auto& selector = marker.addComponent<game::OptionSelectorScript>();
    selector.type = "controlType";
    // The stored option picks the entry by position: SWheel takes the second one, the object at x
    // = 8.
    selector.options = {&lr, &wheel, &tilt};
    GameSettings::setControlType(CT::SWheel);

    game.frames(2);  // the start's step and two frames' steps
    const engine::Vec3 p = marker.worldPosition();
    // Each step covers half of what is left, so three steps give 4, 6 and 7, and 7 is 8 times
    // 0.875. The options lie at z = -1 and the marker aims one unit further along z, which is 0,
    // where it began.
    EXPECT_NEAR(p.x, 8.0f * 0.875f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f) << "it settles one unit in front of the option";

    // None has no entry among the options, so the marker must hold x = 7 instead of falling back
    // to some option or to the origin.
    GameSettings::setControlType(CT::None);
    game.frames(3);
    EXPECT_NEAR(marker.worldPosition().x, p.x, 1e-6f) << "None leaves the marker where it is";
}

TEST_F(Settings, AUiMarkerMovesInItsParentsRectangle) {
    engine::Scene& s = game.scene();
    SceneObject& parent = s.createObject("Row");
    auto makeRect = [&](const char* name, engine::Vec2 at) -> SceneObject& {
        SceneObject& o = parent.createChild(name);
        o.addComponent<engine::RectTransform>().anchoredPosition = at;
        return o;
    };
    SceneObject& mph = makeRect("Mph", {100, 40});
    SceneObject& kmh = makeRect("Kmh", {-100, 40});
    // Begins exactly on the Kmh spot, so that reaching Mph takes a real move of 200 units.
    SceneObject& marker = makeRect("Marker", {-100, 40});
    auto& selector = marker.addComponent<game::OptionSelectorScript>();
    selector.type = "speedUnits";
    // Miles come first in this list, whereas the garage's switches have MPH as state 1, so the
    // order cannot be copied from there.
    selector.options = {&mph, &kmh};
    selector.speed = 2.0f;  // clamped to 1: there in one frame
    GameSettings::setSpeedUnits(SU::MPH);
    game.frames(1);
    // With the factor held at 1 the first step gives -100 + 200 = 100 and arrives exactly; a
    // factor of 2 would carry that step on to 300.
    EXPECT_EQ(marker.getComponent<engine::RectTransform>()->anchoredPosition, engine::Vec2(100, 40));
}

}  // namespace
