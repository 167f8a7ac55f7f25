// The driving scene's controller: the car's set-up and placing, the drive
// input from the pedals and the steering, the speedometer, the on-screen
// buttons (hand brake, horn, camera), the Refresh press counting and rescue,
// a wrecked car, and the job panels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/core/GameSettings.h"
#include "game/core/TimerUtil.h"
#include "game/driving/ClickableItem.h"
#include "game/driving/InputManager.h"
#include "game/driving/VehicleScript.h"
#include "game/hud/GameUIAnchor.h"
#include "platform/log/Trace.h"
#include "platform/prefs/Prefs.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleDamage.h"
#include "support/DrivingSceneFixture.h"

using engine::Vec3;
using game::DriveInput;
using game::GameManager;
using game::GameScript;
using game::InputManager;
using testing_support::DrivingScene;

namespace {

// One row of the drive table: the pedal axis, the roll, the hand brake and the car's signed speed,
// negative when it rolls back, with the output they must give.
struct DriveCase {
    const char* name;
    float forward, roll, handBrake, speed;
    // The four values read in order as steering, drive, brake and hand brake. So {0, 1, 0, 0} is
    // full gas, {0, 0, 1, 0} is braking, and a drive of -1 goes backwards.
    DriveInput expected;
};

// A pedal held against the car's motion brakes, and it drives when the car stands or already moves
// that way. Gas at speed -2 gives brake 1 and drive 0, while gas at 0 or 8 gives drive 1. Steering
// is cut to -1..1, so a roll of 1.7 becomes 1, and a hand brake of 4 becomes 1.
const DriveCase kDriveCases[] = {
    {"GasStanding", 1, 0, 0, 0, {0, 1, 0, 0}},
    {"GasMovingOn", 1, 0, 0, 8, {0, 1, 0, 0}},
    {"GasRollingBackBrakesFirst", 1, 0, 0, -2, {0, 0, 1, 0}},
    {"ReverseMovingForwardBrakes", -1, 0, 0, 5, {0, 0, 1, 0}},
    {"ReverseStandingDrivesBack", -1, 0, 0, 0, {0, -1, 0, 0}},
    {"ReverseRollingBackDrivesBack", -1, 0, 0, -3, {0, -1, 0, 0}},
    {"NothingHeldCoasts", 0, 0, 0, 4, {0, 0, 0, 0}},
    {"NothingHeldStanding", 0, 0, 0, 0, {0, 0, 0, 0}},
    {"SteeringIsClamped", 0, 1.7f, 0, 0, {1, 0, 0, 0}},
    {"SteeringLeftIsClamped", 1, -3.0f, 0, 0, {-1, 1, 0, 0}},
    {"HandBrakePassedThrough", 0, 0.25f, 1, 6, {0.25f, 0, 0, 1}},
    {"HandBrakeIsClamped", 0, 0, 4, 0, {0, 0, 0, 1}},
};

// GoogleTest finds this overload through the argument's type, so it has to stay in the same
// namespace as DriveCase. A failing row is then printed by its name and not as raw bytes.
void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

// Needs no scene: the function under test is static and gets all it works with as arguments.
class DriveInputTable : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveInputTable, FollowsThePedalsAndTheCarsMotion) {
    const DriveCase& c = GetParam();
    EXPECT_EQ(GameScript::computeDriveInput(c.forward, c.roll, c.handBrake, c.speed), c.expected);
}

// The row's name becomes the last part of the test's name, so a new row needs a unique name made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, DriveInputTable, ::testing::ValuesIn(kDriveCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(Speedometer, ShowsTwiceTheSpeedInTheChosenUnit) {
    DrivingScene d;
    struct Case {
        game::GameSettings::speedUnits units;
        float speed;
        long shown;
        const char* label;
    };
    // The doubling is part of the multiplier: 10 m/s is 36 km/h and shows 72, or about 22.4 mph
    // and shows 45. The result is rounded to the nearest whole number and keeps its sign, so -2
    // gives -14.4 and shows -14, while -0.01 shows a plain 0.
    const Case cases[] = {
        {game::GameSettings::speedUnits::KMH, 10.0f, 72, "K/PH"},
        {game::GameSettings::speedUnits::MPH, 10.0f, 45, "M/PH"},
        {game::GameSettings::speedUnits::KMH, -2.0f, -14, "K/PH"},
        {game::GameSettings::speedUnits::KMH, -0.01f, 0, "K/PH"},
    };
    for (const Case& c : cases) {
        game::GameSettings::setSpeedUnits(c.units);
        // The multiplier and the label are both worked out by this call, so it has to follow the
        // change of unit.
        d.gs->CalculateSpeedMultiplier();
        EXPECT_EQ(GameScript::speedometerValue(c.speed, d.gs->showSpeedMultiplier), c.shown) << c.speed;
        EXPECT_EQ(d.hud->kmOrMiPerhour->text(), c.label);
    }
    // "None" keeps what was there.
    game::GameSettings::currentSpeedUnitsSetting = game::GameSettings::speedUnits::None;
    // The unit is held both in the static setting and in the stored preferences. Both are set to
    // None, so neither source can supply a unit to the next call.
    engine::Prefs::setString("SpeedUnits", "None");
    const float before = d.gs->showSpeedMultiplier;
    d.gs->CalculateSpeedMultiplier();
    EXPECT_EQ(d.gs->showSpeedMultiplier, before);
}

TEST(Speedometer, FollowsTheCarOnTheHud) {
    DrivingScene d;
    d.placeCar();
    d.frames(1);
    // A kinematic body is not moved by its velocity, so the car has to be made dynamic before it
    // is given one.
    d.car()->rigidbody()->setKinematic(false);
    d.car()->rigidbody()->setVelocity(d.car()->object().forward() * 10.0f);
    d.frames(1);
    const float speed = d.car()->speed();
    // The expected text is built from the speed the car itself reports after the frame, not from
    // the 10 m/s put in, so any change the frame makes to the speed does not upset the check.
    EXPECT_EQ(d.hud->speedometer->text(), std::to_string(std::lround(speed * 3.6 * 2.0)));
    // The registry gets the speed without its sign, unlike the read-out, which can show a negative
    // number.
    EXPECT_NEAR(game::Registry::getFloat("show_speed"), std::fabs(speed), 1e-4f);
    EXPECT_EQ(game::Registry::vehicleCurrentPosition, d.car()->object().worldPosition());
}

TEST(CarSetUp, IsMadeAtOnceAndPlacedByItsBottomOnTheStartWithTimePaused) {
    // The argument is the position of the start, and the height of 2 shows that the car is placed
    // in y as well as on the ground plane.
    DrivingScene d({5.0f, 2.0f, -3.0f});
    GameManager& gm = GameManager::instance();
    // No streamer was registered, so the car is made while the scene comes up, held out of the world.
    ASSERT_NE(d.car(), nullptr);
    EXPECT_EQ(gm.gamePhase, game::Enums::GamePhase::Started);
    EXPECT_FALSE(d.car()->object().activeSelf());
    EXPECT_EQ(d.camera->target(), &d.car()->object());
    EXPECT_NE(d.gs->currentVehicleAudio.get(), nullptr);
    EXPECT_NE(d.gs->currentVehicleDamage.get(), nullptr);
    // Frames alone must not place the car or stop time; both happen only after placeCar below.
    d.frames(5);
    EXPECT_FALSE(d.gs->vehiclePlaced());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    d.placeCar();
    ASSERT_TRUE(d.gs->vehiclePlaced());
    engine::SceneObject& car = d.car()->object();
    EXPECT_TRUE(car.activeSelf());
    // It is the child named "bottom" that must land on the start, not the car's own origin, so a
    // car whose origin sits higher still stands on the ground.
    const Vec3 bottom = car.findDescendant("bottom")->worldPosition();
    EXPECT_NEAR(glm::length(bottom - Vec3(5.0f, 2.0f, -3.0f)), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, so the dot product is compared by its
    // absolute value, where 1 means equal.
    EXPECT_NEAR(std::fabs(glm::dot(car.worldRotation(), d.start->worldRotation())), 1.0f, 1e-5f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(d.camera->object().activeSelf());
}

TEST(CarSetUp, AStartWithOnlyItsTagIsTakenOnceTheWorldIsUp) {
    DrivingScene d({1.0f, 0.0f, 1.0f});
    // The tag is all that marks the start here. placeCar is not called, so the controller has to
    // find the object by itself.
    d.start->setTag("StartPosition");
    d.frames(3);
    EXPECT_FALSE(d.gs->vehiclePlaced()) << "the world is not up yet";
    // This flag tells that the world is up. Before it is raised the tagged start is left alone, as
    // the three frames above show.
    game::ReadyPanelScript::canCount = true;
    d.frames(4);
    EXPECT_TRUE(d.gs->vehiclePlaced());
    EXPECT_EQ(d.gs->startPositionTransform.get(), d.start);
}

TEST(CarSetUp, ACarWithoutATemplateFallsBackToTheScenesCar) {
    testing_support::TestGame g;
    // Templates are looked up by a path that ends in the car's name. This is the one car
    // registered, so a selected name without a template can only end here.
    engine::Templates::add("Vehicles/MustangDefault",
                           [](engine::SceneObject& root) { engine::buildVehicleRig(root, engine::VehicleRigSpec{}); });
    game::Registry::setSelectedVehicle("NoSuchCar");
    engine::SceneRegistry::add("drive_fallback", [](engine::Scene& s) {
        // chooseCar is the car set in the scene, used when the selected name leads to no template.
        s.createObject("GameScript").addComponent<GameScript>().chooseCar = game::Enums::Cars::MustangDefault;
    });
    g->scenes().loadSceneNow("drive_fallback");
    ASSERT_NE(GameScript::instance, nullptr);
    ASSERT_NE(GameScript::instance->currentVehicleController.get(), nullptr);
    EXPECT_EQ(GameScript::instance->currentVehicleController->object().name(), "MustangDefault(Clone)");
}

// The controls as the touch registry reports them.
class Buttons : public ::testing::Test {
protected:
    // Placing the car pauses time under the Countdown holder. Without the release the tests would
    // run at time scale 0, so nothing timed in game time could move on.
    Buttons() {
        d.placeCar();
        game::TimerUtil::release(game::TimeHolder::Countdown);  // as "GO!" does
        d.frames(1);
    }
    DrivingScene d;
};

TEST_F(Buttons, TheHandBrakeStaysOnAfterOnePressUntilAPedalIsHeld) {
    // Registered by name alone, with no button object behind it, so this press counts as a tap and
    // not as a finger that stays down.
    InputManager::registerTouch("Brake");
    d.frames(1);
    EXPECT_EQ(InputManager::handBrake, 1.0f);
    EXPECT_EQ(d.car()->handbrakeInput, 1.0f);
    EXPECT_FALSE(InputManager::getTouchBool("Brake")) << "the press was taken";
    d.frames(5);
    EXPECT_EQ(d.car()->handbrakeInput, 1.0f);
    // A held pedal is what lets the tapped hand brake go, and the same frame already drives:
    // forward is -1 at once.
    InputManager::registerTouch("Reverse Pedal");
    d.frames(1);
    EXPECT_EQ(InputManager::handBrake, 0.0f);
    EXPECT_EQ(InputManager::forward, -1.0f);
    InputManager::unRegisterTouch("Reverse Pedal");
    d.frames(1);
    EXPECT_EQ(InputManager::forward, 0.0f);
}

// The hand-brake turn on a touch screen: gas held, then a finger kept on the
// hand brake. The held pedal clears a tapped hand brake every frame, so only
// the finger still on the button can keep it on.
TEST_F(Buttons, AFingerKeptOnTheHandBrakeHoldsItOnOverTheHeldGas) {
    engine::SceneObject& button = d.scene().createObject("Brake");
    auto& item = button.addComponent<game::ClickableItem>();
    d.frames(1);
    InputManager::registerTouch("Gas Pedal");
    // Unlike a press by name, this one carries its button, so the input code can look at the
    // ClickableItem there and see whether the finger is still down. The scene owns the button and
    // the press only points to it.
    auto press = std::make_shared<InputManager::ClickInfo>("Brake");
    press->gameObject = &button;
    // Set before the press is registered, so the finger already counts as down in the first frame
    // that handles the press.
    item.pressed = true;
    InputManager::registerTouch(press);
    d.frames(1);
    EXPECT_EQ(d.car()->handbrakeInput, 1.0f) << "on at the press";
    d.frames(5);
    EXPECT_EQ(d.car()->handbrakeInput, 1.0f) << "held on over the gas";
    EXPECT_EQ(InputManager::forward, 1.0f);
    item.pressed = false;  // the finger lifts
    d.frames(1);
    EXPECT_EQ(d.car()->handbrakeInput, 0.0f) << "the held gas takes it off once the finger is gone";
    d.frames(3);
    EXPECT_EQ(d.car()->handbrakeInput, 0.0f);
}

TEST_F(Buttons, LeftAndRightSetTheButtonSteeringAndGasWinsOverReverse) {
    // With both of a pair held, Left wins over Right and gas wins over reverse. The loser stays
    // registered, so it takes over in the frame after the winner is let go, and both values go
    // from 1 to -1.
    InputManager::registerTouch("Left");
    InputManager::registerTouch("Right");
    InputManager::registerTouch("Gas Pedal");
    InputManager::registerTouch("Reverse Pedal");
    d.frames(1);
    EXPECT_EQ(InputManager::left, 1.0f);
    EXPECT_EQ(InputManager::forward, 1.0f);
    InputManager::unRegisterTouch("Left");
    InputManager::unRegisterTouch("Gas Pedal");
    d.frames(1);
    EXPECT_EQ(InputManager::left, -1.0f);
    EXPECT_EQ(InputManager::forward, -1.0f);
}

TEST_F(Buttons, HornCameraAndLights) {
    engine::TraceRecorder trace;
    InputManager::registerTouch("Horn");
    InputManager::registerTouch("Switch Camera");
    InputManager::registerTouch("Front Lights");
    // Read before any frame handles the press. Two frames follow, and the camera press must be
    // used up in the first, or it would switch the mode a second time.
    const auto mode = d.camera->mode();
    d.frames(2);
    EXPECT_TRUE(d.gs->currentVehicleAudio->hornOn());
    EXPECT_NE(d.camera->mode(), mode);
    EXPECT_TRUE(InputManager::frontLights);
    EXPECT_TRUE(InputManager::getTouchBool("Horn")) << "the horn is held, not taken";
    EXPECT_FALSE(InputManager::getTouchBool("Switch Camera"));
}

TEST_F(Buttons, PausedTimeSilencesTheEngine) {
    d.frames(1);
    EXPECT_TRUE(d.gs->currentVehicleAudio->enabled());
    // The pause menu holds time under its own name, apart from the Countdown holder that the
    // fixture released. The engine sound is switched by the stopped time, with no call to the
    // audio here.
    game::TimerUtil::pause(game::TimeHolder::PauseMenu);
    d.frames(1);
    EXPECT_FALSE(d.gs->currentVehicleAudio->enabled());
    game::TimerUtil::release(game::TimeHolder::PauseMenu);
    d.frames(1);
    EXPECT_TRUE(d.gs->currentVehicleAudio->enabled());
}

TEST_F(Buttons, AWreckedCarEndsTheRunAndStopsTimeFiveSecondsLater) {
    // One impact of 100 is enough for a full wreck. The controller notices it in the next frame
    // and ends the run with its reason, and the camera lets go of the car a frame later.
    d.gs->currentVehicleDamage->addImpact(100.0f);
    ASSERT_TRUE(d.gs->currentVehicleDamage->isFullyDamaged());
    d.frames(1);
    GameManager& gm = GameManager::instance();
    EXPECT_TRUE(gm.isGameFinished);
    EXPECT_EQ(gm.failureReason, "CRASH...");
    EXPECT_EQ(game::Registry::getInt("FullyDamaged"), 0);
    d.frames(1);
    EXPECT_EQ(d.camera->target(), nullptr) << "the camera stops following";
    // At 0.02 s a frame, 202 frames since the wreck make 4.04 s, still short of the five seconds.
    // The 60 frames after that bring it to 5.24 s.
    d.frames(200);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    d.frames(60);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

// Refresh: each press repairs and resets the car; five in a growing window rescue it.
class Refresh : public Buttons {
protected:
    Refresh() {
        engine::SceneObject& point = d.scene().createObject("RepairPoint");
        point.setTag("RepairPoint");
        point.setLocalPosition({40.0f, 0.0f, 40.0f});
        repairPoint = &point;
        // The rescue moves the car by this child, so it must be set before a test presses five
        // times.
        d.car()->object().addComponent<game::VehicleScript>().bottom = d.car()->object().findDescendant("bottom");
        d.frames(1);
    }
    void pressRefresh() { InputManager::registerTouch("Refresh"); }
    // Measured from the car's bottom, the part that a rescue puts on the point, so it falls to
    // about the reset lift after a rescue.
    float distanceToRepairPoint() const {
        return glm::length(d.car()->object().findDescendant("bottom")->worldPosition() - repairPoint->worldPosition());
    }
    engine::SceneObject* repairPoint = nullptr;
};

TEST_F(Refresh, EachPressRepairsAndResetsAndWidensTheWindow) {
    engine::TraceRecorder trace;
    d.gs->currentVehicleDamage->addImpact(10.0f);
    pressRefresh();
    d.frames(1);
    EXPECT_EQ(d.gs->currentVehicleDamage->damage(), 0.0f);
    EXPECT_EQ(d.gs->refreshButtonClickedCount, 1.0f);
    // The window starts at 2 and grows by 2 with a press, so the first press leaves it at 4.
    EXPECT_EQ(d.gs->changeWaitTime, 4.0f);
    EXPECT_EQ(trace.count("analytics", "name", "Button Refresh Vehicle"), 1);
    EXPECT_EQ(trace.count("log", "text", "1 2"), 1) << "the count and the window before it grew";
}

TEST_F(Refresh, FivePressesASecondApartRescueToTheNearestRepairPoint) {
    ASSERT_GT(distanceToRepairPoint(), 20.0f);
    // One frame for the press and 49 after it make 50 frames, or one second at 0.02 s a frame. The
    // fifth press is checked straight after its own frame, before the car has time to settle.
    for (int i = 0; i < 5; ++i) {
        pressRefresh();
        d.frames(1);
        if (i < 4) {
            EXPECT_GT(distanceToRepairPoint(), 20.0f) << "press " << i + 1;
            d.frames(49);
        }
    }
    // On the repair point, lifted by the reset that follows the rescue in the same press.
    const Vec3 off = d.car()->object().findDescendant("bottom")->worldPosition() - repairPoint->worldPosition();
    // Sideways the bottom must be right on the point. The height is checked apart, because the
    // reset adds its lift there.
    EXPECT_LT(std::hypot(off.x, off.z), 1e-3f);
    EXPECT_NEAR(off.y, d.car()->resetLift, 1e-3f);
    EXPECT_EQ(d.gs->refreshButtonClickedCount, 0.0f);
    // The count starts again; the press that rescued still widens the window after it.
    EXPECT_EQ(d.gs->changeWaitTime, 4.0f);
}

TEST_F(Refresh, FourPressesThenALongPauseStartTheCountAgain) {
    for (int i = 0; i < 4; ++i) {
        pressRefresh();
        d.frames(50);
    }
    EXPECT_EQ(d.gs->refreshButtonClickedCount, 4.0f);
    // Four presses widen the window from 2 by 2 each: 4, 6, 8, 10.
    EXPECT_EQ(d.gs->changeWaitTime, 10.0f);
    // The four presses took 4 s and these 400 frames add 8 s, so 12 s have gone by since the first
    // press.
    d.frames(8 * 50);  // past the widest window
    EXPECT_EQ(d.gs->refreshButtonClickedCount, 0.0f);
    EXPECT_EQ(d.gs->changeWaitTime, 2.0f);
    pressRefresh();
    d.frames(1);
    EXPECT_EQ(d.gs->refreshButtonClickedCount, 1.0f);
    EXPECT_GT(distanceToRepairPoint(), 20.0f);
}

TEST_F(Refresh, TheButtonHidesForASecondOfGameTime) {
    engine::SceneObject& button = d.scene().createObject("Refresh");
    auto info = std::make_shared<InputManager::ClickInfo>("Refresh");
    // The press has to carry its button, or there would be no object to hide.
    info->gameObject = &button;
    InputManager::registerTouch(info);
    d.frames(1);
    EXPECT_FALSE(button.activeSelf());
    // 46 frames make 0.92 s, so the button is still hidden; ten more make 1.12 s and it is back.
    d.frames(45);
    EXPECT_FALSE(button.activeSelf());
    d.frames(10);
    EXPECT_TRUE(button.activeSelf());
}

// The job panels of the controller.
TEST(JobPanels, TheInvitationNeverOpensOverTheJobListOrItself) {
    // The car is not placed in this test, so time runs at the start and a scale of 0 can only come
    // from the panels.
    DrivingScene d;
    engine::SceneObject& panel = testing_support::uiObject(*d.canvas, "EnterJobPositionPage");
    engine::SceneObject& contract = testing_support::uiObject(*d.canvas, "ContractPage");
    panel.setActive(false);
    contract.setActive(false);
    d.gs->enterJobPositionPage = &panel;
    d.gs->contractPage = &contract;
    d.gs->infoText = &testing_support::uiText(panel, "InfoText");

    d.gs->showTakeAJobPanel();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(d.hud->uiPanel->activeSelf());
    // The job list pauses time and hides the HUD page. While it is up, the request to open the
    // other panel is dropped, not kept for later, so the panel is still down after the list
    // closes.
    d.gs->showEntaerJobPanel(-1);
    EXPECT_FALSE(panel.activeSelf()) << "opened over the job list";
    d.gs->closeTakeAJobMenu();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(d.hud->uiPanel->activeSelf());

    // The argument picks the text: -1 is the invitation, 0 a failed job, and a sum above 0 the
    // reward, so 400 ends in "+400$".
    const std::pair<int, const char*> texts[] = {
        {-1, "Buy goods, transport\nthings and earn money!"}, {0, "FAILED!"}, {400, "COMPLETED!!! \n+400$"}};
    for (const auto& [money, text] : texts) {
        d.gs->showEntaerJobPanel(money);
        EXPECT_TRUE(panel.activeSelf());
        EXPECT_EQ(d.gs->infoText->text(), text);
        // A second call while the panel is up must change nothing. Had 7 been taken, the text
        // would show a reward of 7.
        d.gs->showEntaerJobPanel(7);
        EXPECT_EQ(d.gs->infoText->text(), text) << "opened over itself";
        d.gs->closeEnterJobPanel();
    }
    d.gs->showEntaerJobPanel(-1);
    d.gs->openContractPageEvent();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(contract.activeSelf());
}

TEST(GameUIAnchor, PinsToTheScreenEdgeByTheAspectRatio) {
    testing_support::TestGame g;
    g.machine.setScreenSize(1920, 1080);
    struct Case {
        bool right, left;
        float x;
    };
    // The edge is half the aspect ratio from the middle: 1920 / 1080 * 0.5 is about 0.889. With
    // both flags set, left wins and x is negative. With neither, the object keeps its own x of 3.
    for (const Case c : {Case{true, false, 1920.0f / 1080.0f * 0.5f}, Case{false, true, -1920.0f / 1080.0f * 0.5f},
                         Case{true, true, -1920.0f / 1080.0f * 0.5f}, Case{false, false, 3.0f}}) {
        engine::SceneObject& o = g.scene().createObject("Anchored");
        o.setLocalPosition({3.0f, 1.0f, 2.0f});
        auto& a = o.addComponent<game::GameUIAnchor>();
        a.right = c.right;
        a.left = c.left;
        a.doRefresh();
        EXPECT_NEAR(o.worldPosition().x, c.x, 1e-5f);
        // Only x is pinned; height and depth stay as they were placed.
        EXPECT_EQ(o.worldPosition().y, 1.0f);
        EXPECT_EQ(o.worldPosition().z, 2.0f);
    }
}

}  // namespace
