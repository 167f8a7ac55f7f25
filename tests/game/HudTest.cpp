// The driving HUD and its menus: the rev gauge, the frame-rate read-out, the
// walk button's fading, the hint line, the assist toggles, pause, restart and
// the return to the garage with its adverts, the death panel and the loading
// screen's way back; the countdown; the purchase pop-up; the job menus.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/core/GameManager.h"
#include "game/core/PlayerModel.h"
#include "game/core/TimerUtil.h"
#include "game/driving/InputManager.h"
#include "game/hud/DeathPopupScript.h"
#include "game/hud/JobMenus.h"
#include "game/hud/PopUpScript.h"
#include "game/hud/ReadyPanelScript.h"
#include "game/services/AdsManager.h"
#include "game/services/SoundEffects.h"
#include "platform/ads/PlaceholderAdService.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Trace.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "platform/ui/Selectables.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleController.h"
#include "support/DrivingSceneFixture.h"

using engine::SceneObject;
using engine::Vec3;
using game::Enums;
using game::GameManager;
using game::GameMenuManager;
using game::InputManager;
using testing_support::DrivingScene;
using testing_support::uiObject;
using testing_support::uiText;

namespace {

// The driving scene with the HUD's hint line, gauge, labels and walk button,
// and a sound-effects player; the car is placed and time runs.
class Hud : public ::testing::Test {
protected:
    // The order matters in two places: the gauge points have to stand before the curve is drawn
    // from them, and the car is placed before the countdown's hold on time is released. The last
    // frame lets the HUD run once with everything in place.
    Hud() {
        GameMenuManager& h = *d.hud;
        SceneObject& page = *h.uiPanel;
        h.hintText = &uiText(page, "HintText");
        h.hintIcon = &uiObject(page, "HintIcon").addComponent<engine::UiImage>();
        h.hintSprites = {engine::makeSprite("Drift"), engine::makeSprite("Jump")};
        h.gripOnOff = &uiText(page, "Grip");
        h.absOnOff = &uiText(page, "Abs");
        h.espOnOff = &uiText(page, "Esp");
        h.walkButtonImage = &uiObject(page, "Walk").addComponent<engine::UiImage>();
        SceneObject& gauge = uiObject(page, "Gauge");
        h.point0 = &gauge.createChild("P0");
        h.point1 = &gauge.createChild("P1");
        h.point2 = &gauge.createChild("P2");
        h.point0->setLocalPosition({-100, 0, 0});
        h.point1->setLocalPosition({0, 80, 0});
        h.point2->setLocalPosition({100, 0, 0});
        h.arrow = &gauge.createChild("Needle");
        // Fills the table of positions that the needle moves along, so it must run again if a
        // point is moved.
        h.DrawQuadraticCurve();

        SceneObject& fx = d.scene().createObject("SoundEffects");
        fx.addComponent<engine::AudioSource>();
        auto& effects = fx.addComponent<game::SoundEffects>();
        // The clips are named after their members, because the tests count played sounds in the
        // trace by clip name.
        for (auto clip : {&game::SoundEffects::buttonClick, &game::SoundEffects::buttonClick2,
                          &game::SoundEffects::buttonClick3, &game::SoundEffects::deathSound}) {
            effects.*clip = engine::makeClip(clip == &game::SoundEffects::buttonClick    ? "buttonClick"
                                             : clip == &game::SoundEffects::buttonClick2 ? "buttonClick2"
                                             : clip == &game::SoundEffects::buttonClick3 ? "buttonClick3"
                                                                                          : "deathSound");
        }
        d.placeCar();
        game::TimerUtil::release(game::TimeHolder::Countdown);  // as "GO!" does
        d.frames(1);
    }
    GameMenuManager& hud() { return *d.hud; }
    DrivingScene d;
};

TEST_F(Hud, TheRevGaugeCurveIsSampledFromItsFirstStepToItsEnd) {
    const Vec3 p0(-100, 0, 0), p1(0, 80, 0), p2(100, 0, 0);
    // The table holds 50 points, taken at t = (i + 1) / 50. The first is therefore at 0.02 and not
    // on the start point, and the last, at t = 1, is the end point itself.
    EXPECT_EQ(hud().positions[0], GameMenuManager::CalculateQuadraticBezierPoint(0.02f, p0, p1, p2));
    EXPECT_EQ(hud().positions[49], p2);
    // At the middle the three weights are 0.25, 0.5 and 0.25: x is -25 + 0 + 25 = 0 and y is 0.5 *
    // 80 = 40.
    EXPECT_EQ(GameMenuManager::CalculateQuadraticBezierPoint(0.5f, p0, p1, p2), Vec3(0, 40, 0));
}

TEST_F(Hud, TheNeedleFollowsTheRevolutionsAndTiltsPastTheEnd) {
    // The revolutions for changing up are the gauge's full scale, read from the car's audio so
    // that the cases hold for any car.
    const float gearUp = d.gs->currentVehicleAudio->gearUpRpm;
    struct Case {
        float rpm;
        int index;
    };
    // The index is kept within 0..49: one and a half times full scale stays at 49, half scale
    // gives 24, and negative revolutions give 0.
    for (const Case c : {Case{gearUp * 1.5f, 49}, Case{gearUp, 49}, Case{gearUp * 0.5f, 24}, Case{-500.0f, 0}}) {
        game::Registry::setFloat("show_motor_rpm", c.rpm);
        hud().ChangeArrowPositionDepenceOfVehicleSpeed();
        hud().ChangeArrowRotationDepenceOfVehicleSpeed();
        EXPECT_EQ(hud().arrayIndex, c.index) << c.rpm;
        // The ratio is not cut like the index. At one and a half times full scale it stays 1.5,
        // and this is what lets the tilt go on past the last point.
        const float ratio = c.rpm / gearUp;
        EXPECT_FLOAT_EQ(hud().currentVehicleSpeedValue, ratio);
        // The tilt runs from 3.5 degrees at rest to -6 at full scale, and on in a straight line: a
        // ratio of 0.5 gives -1.25 and 1.5 gives -10.75.
        const float tilt = 3.5f + (-6.0f - 3.5f) * ratio;
        const Vec3 euler = engine::toEulerDegrees(hud().arrow->worldRotation());
        // An angle read back from a rotation can come out a full turn away, such as 354 for -6, so
        // the difference is taken modulo 360.
        EXPECT_NEAR(std::remainder(euler.z - tilt, 360.0f), 0.0f, 1e-3f) << c.rpm;
    }
    // The needle eases towards its point by five times the frame time.
    hud().arrow->setLocalPosition(Vec3(0.0f));
    game::Registry::setFloat("show_motor_rpm", gearUp * 2.0f);
    hud().ChangeArrowPositionDepenceOfVehicleSpeed();
    // From x = 0 towards the end point at x = 100, a frame of 0.02 s moves the needle by 100 *
    // 0.02 * 5 = 10.
    EXPECT_NEAR(hud().arrow->localPosition().x, 100.0f * engine::Time::deltaTime() * 5.0f, 1e-3f);
}

TEST_F(Hud, TheFrameRateIsSampledFourTimesASecond) {
    testing_support::TestGame& g = d.g;
    // The fixture has already run frames of another length. Clearing the counters keeps those out
    // of the first sample.
    hud().frameCount = 0;
    hud().dt = 0.0f;
    hud().fpss = 0.0f;
    // Fifteen frames of 1/60 s only just reach a quarter of a second, and the read-out still
    // waits. The two frames after them take it past the limit.
    for (int i = 0; i < 15; ++i) g->frame(1.0 / 60.0);
    EXPECT_EQ(hud().fpsText->text(), "0") << "nothing before the first quarter second";
    for (int i = 0; i < 2; ++i) g->frame(1.0 / 60.0);
    // The sample rests on a few whole frames, so the result may be one off from 60.
    EXPECT_NEAR(std::stoi(hud().fpsText->text()), 60, 1);
    for (int i = 0; i < 120; ++i) g->frame(1.0 / 60.0);
    EXPECT_NEAR(std::stoi(hud().fpsText->text()), 60, 1);
}

TEST_F(Hud, TheWalkButtonFadesWithSpeedAndTakesTouchesOnlyBelowThreeMetresASecond) {
    struct Case {
        float speed, alpha;
        bool touches;
    };
    // Alpha is 1 - speed / 10, kept within 0..1: a speed of 2.9 gives 0.71, and 10 or more gives
    // 0. Rolling back at -4 would give 1.4 and is cut to 1. Touches end at exactly 3, while the
    // button is still well visible at 0.7.
    for (const Case c : {Case{0.0f, 1.0f, true}, Case{2.9f, 0.71f, true}, Case{3.0f, 0.7f, false},
                         Case{10.0f, 0.0f, false}, Case{25.0f, 0.0f, false}, Case{-4.0f, 1.0f, true}}) {
        game::Registry::setFloat("show_speed", c.speed);
        hud().showHideWalkButton();
        EXPECT_NEAR(hud().walkButtonImage->color.a, c.alpha, 1e-5f) << c.speed;
        EXPECT_EQ(hud().walkButtonImage->raycastTarget, c.touches) << c.speed;
    }
}

TEST_F(Hud, HintsShowTheKindAndCountAndTheIconChangesWithTheKind) {
    hud().uiPanel->setActive(true);
    // The icon changes within the call itself, but the text comes from a routine that first waits,
    // so frames have to pass before it can be read.
    hud().startShowHint(Enums::Bonuses::Jump, 1);
    EXPECT_EQ(hud().hintIcon->sprite->name, "Jump");
    EXPECT_EQ(hud().hintText->text(), "") << "written after a tenth of a second";
    d.frames(5);
    d.frames(1);
    EXPECT_EQ(hud().hintText->text(), "Jump 1");
    EXPECT_GT(hud().hintText->object().localScale().x, 1.0f) << "it pops";
    d.frames(10);
    EXPECT_EQ(hud().hintText->object().localScale(), Vec3(1.0f));

    // A marker sprite: if the second Jump hint set the icon again, this name would be gone.
    hud().hintIcon->sprite = engine::makeSprite("Changed");
    hud().startShowHint(Enums::Bonuses::Jump, 2);
    EXPECT_EQ(hud().hintIcon->sprite->name, "Changed") << "the same kind keeps its icon";
    hud().startShowHint(Enums::Bonuses::Drift, 1);
    EXPECT_EQ(hud().hintIcon->sprite->name, "Drift");
    d.frames(10);
    EXPECT_EQ(hud().hintText->text(), "Drift 1");
}

TEST_F(Hud, HideHintFadesSlowlyAndOverlappingRoutinesFadeFaster) {
    const float step = 0.08f * 0.02f;  // one frame's fade
    hud().hintText->setText("Drift 9");
    hud().hintText->color.a = 1.0f;
    // Ten frames therefore make eleven steps, and alpha falls by 11 * 0.0016 = 0.0176.
    hud().startHideHint();  // a routine takes its first step when it starts
    d.frames(10);
    EXPECT_NEAR(1.0f - hud().hintText->color.a, 11 * step, 1e-4f);
    EXPECT_EQ(hud().hintIcon->color.a, hud().hintText->color.a);
    hud().startHideHint();
    d.frames(10);
    // The first routine goes on beside the new one. It took 11 steps and then 10 more, and the
    // second took 11, so 32 steps of 0.0016 take off 0.0512 in all.
    EXPECT_NEAR(1.0f - hud().hintText->color.a, (11 + 10 + 11) * step, 1e-4f);
    // Less than one step of 0.0016 is left, so the next step ends the fade, and the end of the
    // fade clears the text.
    hud().hintText->color.a = 0.001f;
    d.frames(3);
    EXPECT_EQ(hud().hintText->text(), "");
    // Faded out but still holding a text: a fade clears it at once.
    hud().hintText->setText("Jump 3");
    hud().hintText->color.a = 0.0f;
    hud().startHideHint();
    EXPECT_EQ(hud().hintText->text(), "");
}

TEST_F(Hud, AssistButtonsSwitchTheCarsAssistsAndTheirLabels) {
    // A reference to the car's live settings, so the checks below see what the buttons change.
    // Grip stands for steeringAssist, Abs for brakeAssist and Esp for tractionControl.
    engine::VehicleSettings& s = d.car()->settings;
    // The car's starting flags are copied, and the checks compare against them, so the test holds
    // whichever way the assists are set at first.
    const bool grip = s.steeringAssist, abs = s.brakeAssist, esp = s.tractionControl;
    // Before any press the labels tell the car's own flags.
    d.frames(1);
    EXPECT_EQ(hud().gripOnOff->text(), grip ? "ON" : "OFF");
    EXPECT_EQ(hud().absOnOff->text(), abs ? "ON" : "OFF");
    EXPECT_EQ(hud().espOnOff->text(), esp ? "ON" : "OFF");
    InputManager::registerTouch("Grip");
    InputManager::registerTouch("Abs");
    d.frames(1);
    EXPECT_EQ(s.steeringAssist, !grip);
    EXPECT_EQ(s.brakeAssist, !abs);
    // Esp was not pressed in this frame, so its flag must stay as it was.
    EXPECT_EQ(s.tractionControl, esp);
    EXPECT_EQ(hud().gripOnOff->text(), !grip ? "ON" : "OFF");
    EXPECT_EQ(hud().gripOnOff->color, !grip ? GameMenuManager::kOnColor : GameMenuManager::kOffColor);
    // The second press on Grip brings it back to its first state, which shows that a press flips
    // the flag and does not just set it.
    InputManager::registerTouch("Grip");
    InputManager::registerTouch("Esp");
    d.frames(1);
    EXPECT_EQ(s.steeringAssist, grip);
    EXPECT_EQ(s.tractionControl, !esp);
    EXPECT_EQ(hud().espOnOff->text(), !esp ? "ON" : "OFF");
    EXPECT_EQ(hud().gripOnOff->color, grip ? GameMenuManager::kOnColor : GameMenuManager::kOffColor);
    EXPECT_EQ(GameMenuManager::kOnColor, engine::Color::rgba8(235, 218, 65, 255));
    EXPECT_EQ(GameMenuManager::kOffColor, engine::Color::rgba8(200, 234, 234, 255));
}

TEST_F(Hud, PauseAndContinue) {
    hud().uiPanel->setActive(true);
    InputManager::registerTouch("Pause");
    d.frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(hud().pausedPanel->activeSelf());
    EXPECT_FALSE(hud().uiPanel->activeSelf());
    // Time is stopped here, yet the press is still handled in the next frame, so the menu's input
    // must not depend on game time.
    InputManager::registerTouch("ContinueButton");
    d.frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(hud().pausedPanel->activeSelf());
    EXPECT_TRUE(hud().uiPanel->activeSelf());
    // Escape does the same.
    engine::Input::setKey(engine::Key::Escape, true);
    d.frames(1);
    engine::Input::setKey(engine::Key::Escape, false);
    EXPECT_TRUE(hud().pausedPanel->activeSelf());
    // A frame with the key up lies between the two presses, so that the second counts as a new
    // press and not as the same key still held.
    d.frames(1);
    engine::Input::setKey(engine::Key::Escape, true);
    d.frames(1);
    engine::Input::setKey(engine::Key::Escape, false);
    EXPECT_FALSE(hud().pausedPanel->activeSelf());
}

TEST_F(Hud, AFailedRunBringsUpTheDeathPanelWithItsReason) {
    engine::UiText& reason = uiText(*hud().deathPanel, "FailureText");
    // The panel's script writes the reason into this label, so it needs the link before the run
    // fails.
    hud().deathPanel->addComponent<game::DeathPopupScript>().failureText = &reason;
    hud().uiPanel->setActive(true);
    d.frames(2);
    EXPECT_FALSE(hud().deathPanel->activeSelf());
    // The HUD is not called here. It sees in its next frame that the run has ended, then swaps the
    // HUD page for the panel.
    GameManager::instance().doDeathAction("CRASH...");
    d.frames(1);
    EXPECT_TRUE(hud().deathPanel->activeSelf());
    EXPECT_FALSE(hud().uiPanel->activeSelf());
    EXPECT_EQ(reason.text(), "CRASH...");
}

TEST_F(Hud, ALoadingScreenThatStaysUpOffersTheWayBackAfterItsTimeOut) {
    engine::TraceRecorder trace;
    hud().loadingPanel->setActive(true);
    EXPECT_FALSE(hud().loadingRescue->activeSelf());
    engine::Time::setTimeScale(0.0f);  // a stalled world leaves time paused
    // The time-out is turned into frames of 0.02 s. The check comes five frames before the end and
    // then five after it, so a small rounding error cannot tip it.
    d.frames(static_cast<int>(hud().loadingTimeout / 0.02f) - 5);
    EXPECT_FALSE(hud().loadingRescue->activeSelf());
    d.frames(10);
    EXPECT_TRUE(hud().loadingRescue->activeSelf());
    int warnings = 0;
    // Counts the warnings that speak of the garage. There must be exactly one, although several
    // frames pass after the time-out.
    for (const auto& e : trace.ofType("log")) {
        if (e.value("level", "") == "warning" && e["text"].get<std::string>().find("garage") != std::string::npos)
            ++warnings;
    }
    EXPECT_EQ(warnings, 1);
    // Once the loading screen goes, the way back has to go with it.
    hud().loadingPanel->setActive(false);
    d.frames(1);
    EXPECT_FALSE(hud().loadingRescue->activeSelf());
}

TEST_F(Hud, TheGarageSavesThePoseForTheWorldBreaksTheJobAndAdvertsEverySecondTime) {
    // An empty garage is enough, because the test looks only at what leaving the driving scene
    // does.
    engine::SceneRegistry::add("garage", [](engine::Scene&) {});
    engine::TraceRecorder trace;
    GameManager& gm = GameManager::instance();
    gm.currentSceneName = "desert";
    gm.isJobStarted = true;
    gm.currentJob = game::JobPositionScript::Job{};
    game::AdsManager::LoadInterstitial();
    // The advert loads over some frames. If it were not ready, Garage() would have nothing to open
    // and the count below would be 0.
    d.frames(30);  // the interstitial is ready
    engine::Time::setTimeScale(0.0f);  // from the pause menu
    // Written by hand and used at once, with no frame in between in which the controller could put
    // the car's real pose over it.
    game::Registry::vehicleCurrentPosition = {4.0f, 1.0f, -2.0f};  // the last pose the controller wrote
    game::Registry::vehicleCurrentRotation = engine::quatXYZW(0, 0.6f, 0, 0.8f);

    hud().Garage();
    EXPECT_FALSE(gm.isJobStarted);
    EXPECT_FALSE(gm.currentJob.has_value());
    EXPECT_EQ(game::PlayerModel::instance().getPosition("desert"), Vec3(4.0f, 1.0f, -2.0f));
    // The stored key starts with the scene's name, so each world keeps its own pose.
    EXPECT_EQ(engine::Prefs::getFloat("desertpos_x"), 4.0f);
    // The flag flips with a return to the garage, which is how the next one goes without an
    // advert.
    EXPECT_FALSE(gm.showAd);
    EXPECT_EQ(trace.count("ad", "action", "open"), 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the advert holds time";
    EXPECT_TRUE(hud().loadingPanel->activeSelf());
    d.frames(2);
    EXPECT_NE(d.g->scenes().getSceneByName("garage"), nullptr);
    // Covers the whole time the advert is shown, plus two frames to close it. Time was stopped
    // before Garage() and is stopped by the advert too, and both holds must be gone at the end.
    d.frames(static_cast<int>(engine::PlaceholderAdService::kShowSeconds / 0.02f) + 2);
    EXPECT_EQ(trace.count("ad", "action", "close"), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "released when the advert closes, not frozen in the garage";
}

TEST(HudGarage, AdvertsOnTheFirstAndThirdReturnsOnly) {
    testing_support::TestGame g;
    engine::TraceRecorder trace;
    engine::SceneRegistry::add("garage", [](engine::Scene&) {});
    // Holds nothing but the HUD's controller, with no panels or car, so Garage() has to manage
    // without them.
    engine::SceneRegistry::add("hud_only", [](engine::Scene& s) {
        s.createObject("Hud").addComponent<GameMenuManager>();
    });
    std::vector<int> opened, asked;
    for (int i = 0; i < 4; ++i) {
        // Garage() leaves for another scene, so each round needs a new HUD. The turn of the
        // adverts must therefore be kept somewhere that outlives the scene.
        g->scenes().loadSceneNow("hud_only");
        if (i == 0) {
            game::AdsManager::LoadInterstitial();
            g.frames(30);
        }
        // The trace keeps adding up over the rounds, so each round counts by difference. The
        // counts are read after the first load above, which is why that load is not in the
        // results.
        const int openedBefore = trace.count("ad", "action", "open");
        const int askedBefore = trace.count("ad", "action", "load");
        GameMenuManager::instance->Garage();
        g.frames(2);
        opened.push_back(trace.count("ad", "action", "open") - openedBefore);
        asked.push_back(trace.count("ad", "action", "load") - askedBefore);
    }
    // The first return shows the preloaded advert; the third finds none ready
    // and only asks for one; the second and fourth ask for nothing.
    EXPECT_EQ(opened, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(asked, (std::vector<int>{0, 0, 1, 0}));
}

TEST_F(Hud, RestartBreaksTheJobAndLoadsTheDrivingSceneAgain) {
    engine::SceneRegistry::add("game", [](engine::Scene&) {});
    engine::TraceRecorder trace;
    GameManager::instance().isJobStarted = true;
    hud().Restart();
    EXPECT_FALSE(GameManager::instance().isJobStarted);
    EXPECT_TRUE(hud().loadingPanel->activeSelf());
    EXPECT_FALSE(hud().uiPanel->activeSelf());
    EXPECT_EQ(trace.count("sound", "clip", "buttonClick"), 1);
    d.frames(3);
    EXPECT_NE(d.g->scenes().getSceneByName("game"), nullptr);
    EXPECT_EQ(d.g->scenes().getSceneByName("drive"), nullptr);
}

// --- the countdown ---

TEST(Countdown, WaitsForTheWorldAndTheCarThenCountsInRealTime) {
    // Built without the Hud fixture, because that one places the car and releases the countdown's
    // hold, and this test has to watch both happen.
    DrivingScene d;
    engine::TraceRecorder trace;
    SceneObject& fx = d.scene().createObject("SoundEffects");
    fx.addComponent<engine::AudioSource>();
    auto& effects = fx.addComponent<game::SoundEffects>();
    effects.buttonClick2 = engine::makeClip("buttonClick2");
    effects.buttonClick3 = engine::makeClip("buttonClick3");
    SceneObject& panel = uiObject(*d.canvas, "ReadyPanel");
    auto& ready = panel.addComponent<game::ReadyPanelScript>();
    ready.mainText = &uiText(panel, "MainText");
    d.frames(5);
    EXPECT_EQ(ready.mainText->text(), "");
    EXPECT_FALSE(d.hud->uiPanel->activeSelf());

    // The first of the two conditions: the world is up. It brings "READY?", but the numbers also
    // need the car on its start.
    game::ReadyPanelScript::canCount = true;
    d.frames(2);
    EXPECT_EQ(ready.mainText->text(), "READY?");
    d.frames(20);
    EXPECT_EQ(ready.mainText->text(), "READY?") << "the car is not on its start yet";
    d.placeCar();  // time is paused from here
    // Taken in unscaled time, because game time stands still from the moment the car is placed.
    const double placedAt = engine::Time::unscaledTimeAsDouble();
    d.frames(1);
    EXPECT_TRUE(d.car()->rigidbody()->isKinematic());
    EXPECT_FALSE(d.hud->loadingPanel->activeSelf());

    std::vector<std::pair<std::string, double>> steps;
    std::string last = ready.mainText->text();
    // Notes each change of text with its time, until the text is empty again after at least one
    // step. The limit of 200 frames, 4 s at 0.02 s each, keeps a stuck countdown from hanging the
    // test.
    for (int i = 0; i < 200 && !(last.empty() && !steps.empty()); ++i) {
        d.frames(1);
        if (ready.mainText->text() != last) {
            last = ready.mainText->text();
            steps.emplace_back(last, engine::Time::unscaledTimeAsDouble() - placedAt);
            if (last == "3") {
                EXPECT_TRUE(d.hud->uiPanel->activeSelf());
            }
            // Time must stand still through the numbers. "GO!" is left out because that is the
            // step that lets it run again.
            if (last != "GO!" && !last.empty()) {
                EXPECT_EQ(engine::Time::timeScale(), 0.0f) << last;
            }
        }
    }
    ASSERT_EQ(steps.size(), 5u);
    const char* texts[] = {"3", "2", "1", "GO!", ""};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(steps[i].first, texts[i]);
    // The steps are timed against each other: from "3" to the empty line takes 1.75 s, and the
    // added 0.5 is the wait between the car's appearance and "3".
    EXPECT_NEAR(steps[4].second - steps[0].second + 0.5, 2.25, 0.05) << "2.25 s from the car's appearance";
    EXPECT_EQ(GameManager::instance().gamePhase, Enums::GamePhase::Playing);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Three plays of one clip fit the three numbers, and the single play of the other fits "GO!".
    EXPECT_EQ(trace.count("sound", "clip", "buttonClick3"), 3);
    EXPECT_EQ(trace.count("sound", "clip", "buttonClick2"), 1);
    d.frames(2);
    EXPECT_FALSE(d.car()->rigidbody()->isKinematic()) << "a car without its game script is let go at play";

    // The flag is static and would outlive the panel. Hiding the panel lowers it, so the next run
    // has to wait for its own world again.
    panel.setActive(false);
    EXPECT_FALSE(game::ReadyPanelScript::canCount);
}

// --- the purchase pop-up ---

class PopUp : public ::testing::Test {
protected:
    // The pop-up starts hidden and is opened by a request. The button on the root is the cover
    // that closes it, and the child button is the one that buys. The currency icons stand in the
    // order of the currency numbers: 0 is Money, 1 is Diamond.
    PopUp() {
        root = &g.scene().createObject("PopUp");
        root->setActive(false);
        root->addComponent<engine::UiButton>();
        script = &root->addComponent<game::PopUpScript>();
        script->technicalTypeImage = &root->createChild("Icon").addComponent<engine::UiImage>();
        script->technicalTypeText = &root->createChild("Title").addComponent<engine::UiText>();
        script->currencyTypeImage = &root->createChild("Currency").addComponent<engine::UiImage>();
        script->currencyAmountText = &root->createChild("Amount").addComponent<engine::UiText>();
        buyButton = &root->createChild("Buy").addComponent<engine::UiButton>();
        script->buy = buyButton;
        script->currencyIcons = {engine::makeSprite("Money"), engine::makeSprite("Diamond")};
    }
    // The callback only counts, so a test can tell a confirmed purchase from a closed pop-up. The
    // frame after it lets the pop-up start waiting for an answer.
    void open(game::PopUpInitComponents request) {
        script->CallPopUp(request, [this] { ++calls; });
        g.frames(1);
    }
    void confirm() {
        // Raises the click directly, without a pointer, then gives the pop-up one frame to see it.
        buyButton->onClick.raise();
        g.frames(1);
    }
    testing_support::TestGame g;
    SceneObject* root = nullptr;
    game::PopUpScript* script = nullptr;
    engine::UiButton* buyButton = nullptr;
    int calls = 0;
};

TEST_F(PopUp, ARequestWithoutASpriteShowsTitleAndPriceButNoIcon) {
    // The four values are the sprite, the title, the currency and the price; currency 1 picks the
    // Diamond icon.
    open({nullptr, "EnginePower", 1, 250});
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FALSE(script->technicalTypeImage->enabled());
    EXPECT_EQ(script->technicalTypeText->text(), "EnginePower");
    EXPECT_EQ(script->currencyAmountText->text(), "250");
    EXPECT_EQ(script->currencyTypeImage->sprite->name, "Diamond");
    // The icon was switched off by the request before, so a request with a sprite has to switch it
    // on again.
    open({engine::makeSprite("Turbo"), "Turbo", 0, 10});
    EXPECT_TRUE(script->technicalTypeImage->enabled());
}

TEST_F(PopUp, ClosingRunsNothingAndTheNextRequestStartsClean) {
    open({nullptr, "Disk", 0, 100});
    root->getComponent<engine::UiButton>()->onClick.raise();  // the cover
    g.frames(3);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(script->buttonClicked);
    // The closed request must leave nothing behind: the new one waits three frames without running
    // its callback, and one confirmation then runs it once, not twice.
    open({nullptr, "Tyre", 0, 100});
    g.frames(3);
    EXPECT_EQ(calls, 0);
    confirm();
    g.frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(PopUp, TheOwnChargeDecidesWhetherTheCallbackRuns) {
    game::PlayerModel::instance().setMoney(50);
    // This is the script's own amount, apart from the price of 10 in the request. With 50 in hand
    // the 80 cannot be paid, so the pop-up closes without the callback and the money stays.
    script->currencyAmount = 80;  // more than the player has
    open({nullptr, "Brakes", 0, 10});
    confirm();
    g.frames(1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(game::PlayerModel::instance().money(), 50);
    // Now the charge can be paid, and 50 - 30 leaves 20. It would be 40 if the price in the
    // request were taken.
    script->currencyAmount = 30;
    open({nullptr, "Brakes", 0, 10});
    confirm();
    g.frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(game::PlayerModel::instance().money(), 20);
}

// --- the job menus ---

class JobMenus : public ::testing::Test {
protected:
    // Two jobs against four rows, so that the menu has rows to spare. The car is not placed, so
    // time runs until the job panel stops it.
    JobMenus() {
        engine::Scene& s = d.scene();
        depot = &s.createObject("Depot").addComponent<game::JobPositionScript>();
        destination = &s.createObject("Harbour");
        depot->jobs = {job("Logs to the harbour", 150, 400, game::ItemType::Wood),
                       job("Barrels to the harbour", 900, 2000, game::ItemType::Barrel2)};
        page = &uiObject(*d.canvas, "ContractPage");
        page->setActive(false);
        menu = &page->addComponent<game::TakeJobMenuScript>();
        for (int i = 0; i < 4; ++i) {
            SceneObject& row = uiObject(*page, "Row" + std::to_string(i));
            auto& item = row.addComponent<game::JobMenuItem>();
            item.titleText = &uiText(row, "Title");
            item.costRewardText = &uiText(row, "CostReward");
            item.itemIcon = &uiObject(row, "Icon").addComponent<engine::UiImage>();
            rows.push_back(&item);
            menu->jobMenuItems.emplace_back(&item);
        }
        d.gs->contractPage = page;
        d.gs->itemIcons = {engine::makeSprite("Wood"), engine::makeSprite("Barrel1"), engine::makeSprite("Barrel2")};
        // The menu takes its jobs from the current position, so this has to be set before the
        // panel is opened.
        GameManager::instance().currentJobPosition = depot;
    }
    // All jobs made here lead to the same destination, so it must exist before the first call.
    game::JobPositionScript::Job job(const char* title, int cost, int reward, game::ItemType item) {
        game::JobPositionScript::Job j;
        j.title = title;
        j.cost = cost;
        j.reward = reward;
        j.item = item;
        j.destination = destination;
        return j;
    }
    DrivingScene d;
    game::JobPositionScript* depot = nullptr;
    SceneObject* destination = nullptr;
    SceneObject* page = nullptr;
    game::TakeJobMenuScript* menu = nullptr;
    std::vector<game::JobMenuItem*> rows;
};

TEST_F(JobMenus, TwoJobsFillTwoRowsAndHideTheRest) {
    // Fills a row that the two jobs will not reach, as if left over from a longer list. Opening
    // the panel has to empty it as well as hide it.
    rows[3]->setupItem(job("Left over", 1, 2, game::ItemType::Box1));
    d.gs->showTakeAJobPanel();
    EXPECT_TRUE(rows[0]->object().activeSelf());
    EXPECT_TRUE(rows[1]->object().activeSelf());
    EXPECT_FALSE(rows[2]->object().activeSelf());
    EXPECT_FALSE(rows[3]->object().activeSelf());
    EXPECT_EQ(rows[3]->costRewardText->text(), "");
    EXPECT_FALSE(rows[3]->job.has_value());
    EXPECT_EQ(rows[0]->titleText->text(), "Logs to the harbour");
    EXPECT_EQ(rows[0]->costRewardText->text(), "150$/400$");
    EXPECT_EQ(rows[1]->costRewardText->text(), "900$/2000$");
    EXPECT_EQ(rows[1]->itemIcon->sprite->name, "Barrel2");
}

TEST_F(JobMenus, AJobThePlayerCannotAffordClosesThePageAndStartsNothing) {
    engine::TraceRecorder trace;
    // Between the two costs: enough for the first job at 150, too little for the second at 900.
    game::PlayerModel::instance().setMoney(500);
    d.gs->showTakeAJobPanel();
    // Refusing the job still has to close the page, bring the HUD back and let time run, or the
    // player would be stuck in a paused game.
    rows[1]->startJobEvent();
    EXPECT_FALSE(page->activeSelf());
    EXPECT_TRUE(d.hud->uiPanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(GameManager::instance().isJobStarted);
    EXPECT_EQ(game::PlayerModel::instance().money(), 500);
    EXPECT_EQ(trace.count("analytics", "name", "contract_started"), 0);

    d.gs->showTakeAJobPanel();
    // The cost is taken when the job starts, 500 - 150 = 350, and the start is reported once.
    rows[0]->startJobEvent();
    EXPECT_TRUE(GameManager::instance().isJobStarted);
    EXPECT_EQ(game::PlayerModel::instance().money(), 350);
    EXPECT_EQ(trace.count("analytics", "name", "contract_started"), 1);
}

}  // namespace

namespace {

TEST(CheckpointsInfoScript, AWrittenLineTurnsRedIsClearedAndGetsItsColourBackThirtyFramesLater) {
    testing_support::TestGame g;
    engine::SceneObject& o = g.scene().createObject("StatusLine");
    auto& text = o.addComponent<engine::UiText>();
    // Set before the component's first frame, so that this is the colour it knows as the line's
    // own and gives back later.
    text.color = engine::Color::rgba8(20, 200, 90);
    o.addComponent<game::CheckpointsInfoScript>();
    g.frames(1);
    text.setText("Checkpoint 2/6");
    g.frames(1);
    EXPECT_EQ(text.text(), "");
    EXPECT_EQ(text.color, (engine::Color{1, 0, 0, 1}));
    // The frame that cleared the line turned it red. After 29 more it is still red, and the
    // thirtieth gives the colour back.
    g.frames(29);
    EXPECT_EQ(text.color, (engine::Color{1, 0, 0, 1}));
    g.frames(1);
    EXPECT_EQ(text.color, engine::Color::rgba8(20, 200, 90));
    // Forty frames are more than the thirty of the wait, so the line stays red only because each
    // new text starts the wait again.
    for (int i = 0; i < 40; ++i) {  // written every frame: it stays red
        text.setText("Checkpoint 3/6");
        g.frames(1);
    }
    EXPECT_EQ(text.color, (engine::Color{1, 0, 0, 1}));
}

}  // namespace
