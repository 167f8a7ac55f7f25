// The on-screen controls and what they feed: the steering value per control
// type and the tilt curve, the steering wheel's drag, pressable items through
// the UI event system, the keyboard, the walking joystick and look field, the
// pedal feedback and the control-type switcher with walking mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/core/GameSettings.h"
#include "game/core/TimerUtil.h"
#include "game/driving/ClickableItem.h"
#include "game/driving/ControlTypeSwitcher.h"
#include "game/driving/FixedTouchField.h"
#include "game/driving/InputManager.h"
#include "game/driving/Joystick.h"
#include "game/driving/KeyboardInput.h"
#include "game/driving/PedalScripts.h"
#include "game/driving/SteeringWheel.h"
#include "game/driving/WalkingCharacter.h"
#include "game/world/WaterScript.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"
#include "support/DrivingSceneFixture.h"
#include "support/GameFixture.h"

using engine::Input;
using engine::Key;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using game::GameSettings;
using game::InputManager;
using Type = game::GameSettings::controlType;

namespace {

// A canvas (1280 × 720 on the null machine, scale 1) in a test scene.
struct Ui {
    // Runs after g, events and canvas have had their member initialisers, so the scene already
    // exists here. The canvas goes into the test scene, and the helpers below hang their controls
    // under it.
    Ui() {
        canvas = &g.scene().createObject("Canvas");
        canvas->addComponent<engine::RectTransform>().stretch();
        canvas->addComponent<engine::Canvas>();
    }
    // A rectangle at a pixel position (its centre) with a size.
    SceneObject& rect(SceneObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
        // The anchor {0, 0} makes the position count from the parent's corner, so for a direct
        // child of the stretched canvas the centre is also the pixel at which a test puts its
        // pointer down.
        SceneObject& o = parent.createChild(name);
        o.addComponent<engine::RectTransform>().place({0, 0}, centre, size);
        return o;
    }
    // A pressable control as the scenes make them: the picture is its first child.
    SceneObject& control(const std::string& name, Vec2 centre, Vec2 size, float sizeChange = 1.0f) {
        // The picture is anchored to the middle of the control and starts at the control's size. A
        // press scales this child by sizeChange, so the default of 1 leaves the picture as it was.
        SceneObject& o = rect(*canvas, name, centre, size);
        o.setActive(false);  // set up before it comes alive, as a scene being built is
        SceneObject& picture = o.createChild("Picture");
        picture.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, size);
        picture.addComponent<engine::UiImage>();
        o.addComponent<game::ClickableItem>().sizeChange = sizeChange;
        o.setActive(true);
        return o;
    }
    // The order of these members matters: events is built from *g, so g must be declared first.
    // Destruction runs the other way, which takes the event system down while the game still
    // exists.
    testing_support::TestGame g;
    engine::EventSystem events{*g};
    SceneObject* canvas = nullptr;
};

// --- the steering value ---

struct SteeringCase {
    // One row of the steering table: what is held and how the device lies, against the value
    // InputManager should work out. The inputs may contradict each other on purpose, to show which
    // of them wins.
    const char* name;
    Type type;
    float left;
    // Whether the tilt is passed to Input at all. With false the tilt column is not fed in, so the
    // 30 degrees of "TiltWithoutASensorFollowsTheButtons" never reach the game.
    bool sensor;
    float tilt;  // (degrees) the device's roll
    float roll;  // expected
};

// Up to and including 25 degrees the tilt is divided by 75, beyond that by 42, with the sign
// turned round. The value therefore jumps at the border: 25 gives -0.333, 25.5 gives -0.607. 190
// degrees first folds to 190 - 360 = -170, and 170 / 42 is cut to 1. A held button or key goes
// before the tilt.
const SteeringCase kSteering[] = {
    {"ButtonsLeft", Type::LRButtons, 1, false, 0, 1},
    {"ButtonsRight", Type::LRButtons, -1, false, 0, -1},
    {"ButtonsNone", Type::LRButtons, 0, true, 40, 0},
    {"Tilt20", Type::Gyro, 0, true, 20, -20.0f / 75.0f},
    {"Tilt25IsStillTheGentleSlope", Type::Gyro, 0, true, 25, -25.0f / 75.0f},
    {"Tilt25AndAHalfIsTheSteepOne", Type::Gyro, 0, true, 25.5f, -25.5f / 42.0f},
    {"Tilt42IsFullLock", Type::Gyro, 0, true, 42, -1},
    {"TiltBackwards30", Type::Gyro, 0, true, -30, 30.0f / 42.0f},
    {"Tilt190FoldsToMinus170", Type::Gyro, 0, true, 190, 1},
    {"TiltWithoutASensorFollowsTheButtons", Type::Gyro, 1, false, 30, 1},
    {"TiltGivesWayToAHeldKey", Type::Gyro, -1, true, 40, -1},
    // The keys and a pad's stick hold "Left" / "Right" in every control type.
    {"WheelTypeKeysLeft", Type::SWheel, 1, false, 0, 1},
    {"WheelTypeKeysRight", Type::SWheel, -1, true, 40, -1},
    {"WheelTypeNothingHeldIsStraight", Type::SWheel, 0, true, 40, 0},
    {"NoSteeringTypeKeysLeft", Type::None, 1, false, 0, 1},
    {"NoSteeringTypeKeysRight", Type::None, -1, true, 40, -1},
    {"NoSteeringTypeNothingHeldIsStraight", Type::None, 0, false, 0, 0},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes. It has to stay in the same namespace as the type.
void PrintTo(const SteeringCase& c, std::ostream* os) { *os << c.name; }

class SteeringValue : public ::testing::TestWithParam<SteeringCase> {};

// Runs a single frame per row, so the steering must reach its full value at once, without easing.
// Both the static roll and the component's own mRoll have to carry the result.
TEST_P(SteeringValue, FollowsTheControlType) {
    const SteeringCase& c = GetParam();
    testing_support::TestGame g;
    GameSettings::setControlType(c.type);
    if (c.sensor) Input::setRollDegrees(c.tilt, true);
    auto& input = g.scene().createObject("InputManager").addComponent<InputManager>();
    InputManager::left = c.left;
    // A starting value that no row expects. Without it, the rows that want 0 would also pass if
    // the update never wrote the roll.
    InputManager::roll = 0.5f;
    g.frames(1);
    EXPECT_NEAR(InputManager::roll, c.roll, 1e-6f);
    EXPECT_NEAR(input.mRoll, c.roll, 1e-6f);
}

// The name function makes the row's name part of the test's name. GoogleTest wants these unique
// and made of letters, digits or underscores, which a new row must keep to.
INSTANTIATE_TEST_SUITE_P(, SteeringValue, ::testing::ValuesIn(kSteering),
                         [](const auto& c) { return std::string(c.param.name); });

// Goes through the three sources of the wheel's angle in turn: nobody (centre), a held key (full
// lock) and a finger (the drag). After the finger lifts it checks that the key takes over again,
// and after the key is let go that the wheel is back at its centre.
TEST(SteeringValueTypes, TheWheelTurnsWithTheKeysAndAFingerOnItWins) {
    Ui ui;
    SceneObject& rim = ui.rect(*ui.canvas, "SteeringWheel", {200, 500}, {240, 240});
    rim.addComponent<engine::UiImage>();
    SceneObject& picture = rim.createChild("Picture");
    auto& wheel = rim.addComponent<game::SteeringWheel>();
    wheel.wheel = &picture;
    auto& input = ui.g.scene().createObject("InputManager").addComponent<InputManager>();
    input.steeringWheel = &wheel;
    // Switched on beforehand so that the check after the first frame proves the lights were turned
    // off, not merely that they were never on.
    InputManager::frontLights = true;
    GameSettings::setControlType(Type::SWheel);
    // Puts the wheel off its centre with no finger or key on it, so the zero expected after the
    // frame has to come from the recentring.
    wheel.setAngle(45.0f);
    ui.g.frames(1);
    EXPECT_FALSE(InputManager::frontLights) << "a driving scene starts with the lights off";
    EXPECT_EQ(wheel.angZ, 0.0f) << "a wheel nobody holds stands at its centre";
    EXPECT_EQ(InputManager::roll, 0.0f);

    // Set directly, without a keyboard component in the scene. The roll must be 1 after one frame
    // and the drawn wheel must stand at its maxAngle to match.
    InputManager::left = 1.0f;  // D held
    ui.g.frames(1);
    EXPECT_EQ(InputManager::roll, 1.0f);
    EXPECT_EQ(wheel.angZ, wheel.maxAngle) << "the wheel shows the keys' steering";

    // A finger dragging the wheel to the left above its centre wins over the key.
    Input::pointerDown(0, {200, 420});
    // The frame delivers the press before the pointer moves. The rim's centre is at y = 500, so
    // the finger at y = 420 grips it 80 px above the centre, where a pull to the left turns it
    // anticlockwise.
    ui.g.frames(1);
    Input::pointerMove(0, {140, 420});
    ui.g.frames(2);
    EXPECT_TRUE(wheel.wheeling());
    EXPECT_LT(InputManager::roll, 1.0f);
    // The value is kept and compared after one more frame with left still at 1 and the finger at
    // rest. Any pull from the key would show up as a difference.
    const float dragged = InputManager::roll;
    ui.g.frames(1);
    EXPECT_EQ(InputManager::roll, dragged) << "the held key does not pull the dragged wheel";
    Input::pointerUp(0, {140, 420});
    ui.g.frames(1);
    EXPECT_EQ(InputManager::roll, 1.0f) << "let go, the key steers again";
    InputManager::left = 0.0f;
    ui.g.frames(1);
    EXPECT_EQ(InputManager::roll, 0.0f);
    EXPECT_EQ(wheel.angZ, 0.0f);
}

// --- the steering wheel's drag ---

struct WheelDrag {
    // One drag handed straight to the wheel, with the angle it should end at. A positive angle is
    // clockwise.
    const char* name;
    Vec2 from, to;  // (px, y down); the centre line is at y = 300
    float angZ;
};

// With a sensitivity of 0.5, 100 px to the right above the centre line give 50 degrees, and the
// same path below the line gives -50. 400 px would give 200 and stop at 90. A path across the line
// is split there: of the 40 px in the last two rows 10 lie above and 30 below, so 5 - 15 = -10 in
// either direction.
const WheelDrag kWheelDrags[] = {
    {"RightAboveTheCentre", {400, 250}, {500, 250}, 50},
    {"RightBelowTheCentre", {400, 350}, {500, 350}, -50},
    {"LeftAboveTheCentre", {500, 250}, {400, 250}, -50},
    {"FarRightStopsAtFullLock", {100, 250}, {500, 250}, 90},
    {"AcrossTheCentreDownwards", {400, 290}, {440, 330}, 10 * 0.5f - 30 * 0.5f},
    {"AcrossTheCentreUpwards", {400, 330}, {440, 290}, -30 * 0.5f + 10 * 0.5f},
};

void PrintTo(const WheelDrag& c, std::ostream* os) { *os << c.name; }

class SteeringWheelDrag : public ::testing::TestWithParam<WheelDrag> {};

// Calls dragEvent directly with the end point, the movement and the height of the centre line. No
// canvas or event system is needed, so the arithmetic is tested apart from the layout.
TEST_P(SteeringWheelDrag, TurnsLikeAWheelGrippedAtTheRim) {
    const WheelDrag& c = GetParam();
    testing_support::TestGame g;
    SceneObject& o = g.scene().createObject("Wheel");
    SceneObject& picture = o.createChild("Picture");
    auto& wheel = o.addComponent<game::SteeringWheel>();
    wheel.wheel = &picture;
    // Fixed here because the table's angles are worked out from these two values. The component's
    // own defaults may change without touching the table.
    wheel.maxAngle = 90.0f;
    wheel.sensetivity = 0.5f;
    wheel.dragEvent(c.to, c.to - c.from, 300.0f);
    EXPECT_NEAR(wheel.angZ, c.angZ, 1e-4f);
    // The roll is the angle as a share of full lock, so 50 degrees give 0.556 and the stop at 90
    // gives exactly 1.
    EXPECT_NEAR(InputManager::roll, c.angZ / 90.0f, 1e-6f);
    // The picture turns by the opposite sign of angZ. The expected angle is brought into 0 to 360
    // before comparing: 50 becomes 310, and -50 becomes 410 and then 50.
    EXPECT_NEAR(engine::toEulerDegrees(picture.localRotation()).z, std::fmod(-c.angZ + 360.0f, 360.0f), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(, SteeringWheelDrag, ::testing::ValuesIn(kWheelDrags),
                         [](const auto& c) { return std::string(c.param.name); });

// Unlike the table above, this takes the whole way through pointer input, hit test and drag
// events. The test adds no InputManager component, so the roll and its return to zero come from
// the wheel itself.
TEST(SteeringWheelEvents, ADragThroughTheEventSystemTurnsAndTheReleaseCentres) {
    Ui ui;
    SceneObject& rim = ui.rect(*ui.canvas, "SteeringWheel", {200, 500}, {240, 240});
    rim.addComponent<engine::UiImage>();
    auto& wheel = rim.addComponent<game::SteeringWheel>();
    Input::pointerDown(0, {150, 420});
    ui.g.frames(1);
    Input::pointerMove(0, {170, 420});
    ui.g.frames(1);
    EXPECT_TRUE(wheel.wheeling());
    // The first move already has to turn the wheel, not just begin the drag. The second move is
    // compared with this angle, which shows that the movements add up.
    const float afterBegin = wheel.angZ;
    EXPECT_GT(afterBegin, 0.0f) << "a drag to the right above the centre turns clockwise";
    Input::pointerMove(0, {190, 420});
    ui.g.frames(1);
    EXPECT_GT(wheel.angZ, afterBegin);
    EXPECT_GT(InputManager::roll, 0.0f);
    Input::pointerUp(0, {190, 420});
    ui.g.frames(1);
    EXPECT_FALSE(wheel.wheeling());
    EXPECT_EQ(wheel.angZ, 0.0f);
    EXPECT_EQ(InputManager::roll, 0.0f);
}

// --- pressable items ---

TEST(ClickableItem, HeldWhileTheFingerIsDownEnlargedAndTakenOutAtTheRelease) {
    Ui ui;
    // Enlarged by 1.2 while held, so the 100 × 80 picture should measure 120 × 96.
    SceneObject& horn = ui.control("Horn", {300, 300}, {100, 80}, 1.2f);
    auto* item = horn.getComponent<game::ClickableItem>();
    // Pointer 3 and a point 10 px off the control's centre, so the recorded id and position can be
    // told from a default id of 0 and from the control's own position.
    Input::pointerDown(3, {310, 290});
    ui.g.frames(1);
    InputManager::ClickInfoRef info = InputManager::getTouchData("Horn");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->pointerId, 3);
    EXPECT_EQ(info->position, Vec2(310, 290));
    EXPECT_EQ(info->gameObject.get(), &horn);
    EXPECT_TRUE(item->pressed);
    EXPECT_TRUE(item->active());
    const Vec2 held = horn.child(0)->getComponent<engine::RectTransform>()->sizeDelta;
    EXPECT_FLOAT_EQ(held.x, 120.0f);
    EXPECT_FLOAT_EQ(held.y, 96.0f);
    // No pointer event arrives in these frames. The name has to stay registered until the release,
    // not just for the frame of the press.
    ui.g.frames(5);
    EXPECT_TRUE(InputManager::getTouchBool("Horn"));

    Input::pointerUp(3, {310, 290});
    ui.g.frames(1);
    EXPECT_FALSE(InputManager::getTouchBool("Horn"));
    EXPECT_FALSE(item->pressed);
    EXPECT_EQ(horn.child(0)->getComponent<engine::RectTransform>()->sizeDelta, Vec2(100, 80));
}

// Covers a control that disappears while a finger is on it and so may never see the release. It
// must give up its name and its enlarged size by itself, yet must not take away a name that
// another source has registered since.
TEST(ClickableItem, HidingAHeldControlLetsItsNameGo) {
    Ui ui;
    SceneObject& left = ui.control("Left", {300, 300}, {100, 100}, 1.2f);
    Input::pointerDown(0, {300, 300});
    ui.g.frames(1);
    ASSERT_TRUE(InputManager::getTouchBool("Left"));
    // The check follows without a frame in between, so the name has to go as part of the
    // deactivation. Waiting for the next update would leave the car steering.
    left.setActive(false);  // e.g. the control type changed under the finger
    EXPECT_FALSE(InputManager::getTouchBool("Left"));
    left.setActive(true);
    EXPECT_EQ(left.child(0)->getComponent<engine::RectTransform>()->sizeDelta, Vec2(100, 100));
    // Ends the first press before the second one begins. The same pointer number is used again
    // below, and the event system needs a frame to take in the release.
    Input::pointerUp(0, {300, 300});
    ui.g.frames(1);
    // A name held by someone else (a key) is left alone.
    InputManager::registerTouch("Left");
    Input::pointerDown(0, {300, 300});
    ui.g.frames(1);
    // Registered again after the press was delivered, so the last to claim the name is not the
    // control. Hiding the control must now leave the entry alone.
    InputManager::registerTouch("Left");
    left.setActive(false);
    EXPECT_TRUE(InputManager::getTouchBool("Left"));
}

// Two controls exist but the tap hits neither. The count of registered names covers both of them
// at once, and the forward request has to stay at zero as well.
TEST(ClickableItem, ATapOutsideEveryControlChangesNothing) {
    Ui ui;
    ui.control("Horn", {300, 300}, {100, 80});
    ui.control("Pause", {60, 60}, {76, 76});
    Input::pointerDown(0, {900, 500});
    ui.g.frames(1);
    Input::pointerUp(0, {900, 500});
    ui.g.frames(1);
    EXPECT_EQ(InputManager::registeredCount(), 0u);
    EXPECT_EQ(InputManager::forward, 0.0f);
}

// The handler is called by hand with a default event that names no object. The two flags part
// here: pressed follows the pointer, while active() stays false because no name was registered.
TEST(ClickableItem, APressWithoutAnObjectRegistersNothing) {
    Ui ui;
    SceneObject& o = ui.control("Horn", {300, 300}, {100, 80}, 1.5f);
    auto* item = o.getComponent<game::ClickableItem>();
    engine::PointerEventData e;
    item->onPointerDown(e);
    EXPECT_TRUE(item->pressed);
    EXPECT_FALSE(item->active());
    EXPECT_EQ(InputManager::registeredCount(), 0u);
}

// --- presses shorter than a frame ---

// What a component's update saw of a control in each frame.
class Seen : public engine::Component {
public:
    // Must be set before the first frame in which this component updates, because calling an empty
    // std::function throws.
    std::function<std::string()> look;
    std::vector<std::string> frames;
    void update() override { frames.push_back(look()); }
};

// One kind of control, how to build it, how the pointer travels and what the game should read
// frame by frame. The length of seen also decides how many frames the test runs.
struct QuickControl {
    const char* name;
    // Builds the control on the canvas; returns what a reader sees of it.
    std::function<std::function<std::string()>(Ui&)> build;
    std::vector<Vec2> path;  // (px) down at the first point, moved through the rest, up at the last
    std::vector<std::string> seen;
};

// Words instead of bools, so that a failed comparison of two frame lists can be read at a glance.
std::string yesNo(bool b) { return b ? "yes" : "no"; }

const QuickControl kQuickControls[] = {
    {"PauseButtonPressedOnce",
     [](Ui& ui) {
         // Read with getSingleTouchBool, as a one-time press. The quick tap must give exactly one
         // "yes", although the finger is already up when the frame begins.
         ui.control("Pause", {60, 60}, {76, 76});
         return std::function<std::string()>([] { return yesNo(InputManager::getSingleTouchBool("Pause")); });
     },
     {{60, 60}},
     {"yes", "no", "no"}},
    {"GasPedalHeldForAFrame",
     [](Ui& ui) {
         // Read as a held name, unlike the pause button. A press that is over before the frame
         // starts must still count as held for that one frame, otherwise a short tap on the pedal
         // would be lost.
         ui.control("Gas Pedal", {1150, 600}, {120, 160});
         return std::function<std::string()>([] { return yesNo(InputManager::getTouchBool("Gas Pedal")); });
     },
     {{1150, 600}},
     {"yes", "no", "no"}},
    {"MenuButtonClicksInTheNextFrame",
     [](Ui& ui) {
         SceneObject& o = ui.rect(*ui.canvas, "Continue", {640, 360}, {300, 60});
         o.addComponent<engine::UiImage>();
         // The button registers nothing by itself. Its click handler does, and the reader sees the
         // name one frame later than with a directly pressed control, hence "no" before "yes".
         o.addComponent<engine::UiButton>().onClick.subscribe([] { InputManager::registerTouch("Continue"); });
         return std::function<std::string()>([] { return yesNo(InputManager::getSingleTouchBool("Continue")); });
     },
     {{640, 360}},
     {"no", "yes", "no"}},
    {"SteeringWheelFlickTurnsForAFrame",
     [](Ui& ui) {
         // The path runs 40 px to the right at y = 420, above the rim's centre at y = 500, so the
         // wheel turns clockwise and the roll is positive. By the next frame nobody holds the
         // wheel, and InputManager brings it back to zero.
         SceneObject& rim = ui.rect(*ui.canvas, "SteeringWheel", {200, 500}, {240, 240});
         rim.addComponent<engine::UiImage>();
         auto& input = ui.g.scene().createObject("InputManager").addComponent<InputManager>();
         input.steeringWheel = &rim.addComponent<game::SteeringWheel>();
         GameSettings::setControlType(Type::SWheel);
         return std::function<std::string()>([] { return yesNo(InputManager::roll > 0.0f); });
     },
     {{150, 420}, {190, 420}},
     {"yes", "no", "no"}},
};

void PrintTo(const QuickControl& c, std::ostream* os) { *os << c.name; }

// Pairs a control with a frame time in seconds, so the same expectations are checked at a fast and
// at a slow frame rate.
class QuickPress : public ::testing::TestWithParam<std::tuple<QuickControl, double>> {};

// A press and its release inside one frame, as a quick mouse click or a tap
// delivers them, reach every kind of control, whatever the frame rate.
TEST_P(QuickPress, IsSeenByTheGameForAFrame) {
    const auto& [c, dt] = GetParam();
    Ui ui;
    const std::function<std::string()> look = c.build(ui);
    // Lets the new control come alive before the reader exists. The reader's list then starts with
    // the frame that handles the press.
    ui.g.frames(1, dt);
    auto& seen = ui.g.scene().createObject("Reader").addComponent<Seen>();
    seen.look = look;
    // No frame runs between these calls, so the press, the moves and the release all wait for the
    // same frame. For a path of one point the loop is skipped and the front and the back are the
    // same point.
    Input::pointerDown(0, c.path.front());
    for (size_t i = 1; i < c.path.size(); ++i) Input::pointerMove(0, c.path[i]);
    Input::pointerUp(0, c.path.back());
    ui.g.frames(static_cast<int>(c.seen.size()), dt);
    EXPECT_EQ(seen.frames, c.seen);
    EXPECT_EQ(InputManager::registeredCount(), 0u) << "nothing stays held";
}

// Four controls with two frame times make eight tests.
INSTANTIATE_TEST_SUITE_P(, QuickPress,
                         ::testing::Combine(::testing::ValuesIn(kQuickControls), ::testing::Values(0.02, 0.1)),
                         [](const auto& p) {
                             // The suffix separates the frame times by a threshold: 0.1 s is above
                             // 0.05 and becomes "At10Fps", 0.02 s becomes "At50Fps". A third frame
                             // time would need a suffix of its own, as two tests may not share a
                             // name.
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) > 0.05 ? "At10Fps" : "At50Fps");
                         });

// --- the keyboard ---

struct KeyCase {
    // A key with the two things it drives at once: the name it holds in InputManager and the
    // direction it gives the walking joystick.
    const char* name;
    Key key;
    const char* control;
    Vec2 joystick;
};

// D holds "Left" and A holds "Right", while the joystick goes to +x for D and -x for A. This
// agrees with the steering table, where a positive left gives a positive, clockwise roll. Space
// leaves the joystick at rest.
const KeyCase kKeys[] = {
    {"W", Key::W, "Gas Pedal", {0, 1}},
    {"S", Key::S, "Reverse Pedal", {0, -1}},
    {"DTurnsClockwise", Key::D, "Left", {1, 0}},
    {"A", Key::A, "Right", {-1, 0}},
    {"Space", Key::Space, "Brake", {0, 0}},
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyboardKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyboardKeys, HoldTheControlsNameAndMoveTheJoystick) {
    const KeyCase& c = GetParam();
    testing_support::TestGame g;
    g.scene().createObject("Keys").addComponent<game::KeyboardInput>();
    Input::setKey(c.key, true);
    // Several frames with the key down, followed by a count of one: a held key must keep its
    // single entry rather than gather new ones or press a second control.
    g.frames(3);
    EXPECT_TRUE(InputManager::getTouchBool(c.control));
    EXPECT_EQ(game::Joystick::inputVector, c.joystick);
    EXPECT_EQ(InputManager::registeredCount(), 1u);
    Input::setKey(c.key, false);
    g.frames(1);
    // For Space the test makes no statement about "Brake" after the key is up. The joystick is
    // checked for all the keys.
    if (c.key != Key::Space) {
        EXPECT_FALSE(InputManager::getTouchBool(c.control)) << "released with the key";
    }
    EXPECT_EQ(game::Joystick::inputVector, Vec2(0.0f));
}

INSTANTIATE_TEST_SUITE_P(, KeyboardKeys, ::testing::ValuesIn(kKeys),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(KeyboardKeysDesktop, OnTheDesktopTheWindowsBridgeHoldsTheNames) {
    // Differs from the null machine just in its platform name, so the changed behaviour of the
    // keyboard component can come from nothing else.
    struct DesktopMachine : engine::NullMachine {
        std::string platformName() const override { return "desktop"; }
    } machine;
    // Lends its preferences to the second engine below. It and the machine are declared before
    // that engine and so outlive it, which matters because the engine is handed their addresses.
    testing_support::TestGame g;
    engine::Engine desktop(engine::EngineServices{&g.prefs, &machine, nullptr});
    // The scene has to be registered under its name before loadSceneNow can find it. The component
    // then wakes up inside the desktop engine and not in the fixture's own.
    engine::SceneRegistry::add("keys", [](engine::Scene& s) { s.createObject("Keys").addComponent<game::KeyboardInput>(); });
    desktop.scenes().loadSceneNow("keys");
    Input::setKey(Key::W, true);
    desktop.frame(0.02);
    EXPECT_EQ(InputManager::registeredCount(), 0u);
    EXPECT_EQ(game::Joystick::inputVector.y, 1.0f) << "the walking joystick still follows the keys";
    // The key state is set through static calls and does not belong to this engine, so the key is
    // let go here instead of being left down.
    Input::setKey(Key::W, false);
}

// --- the walking joystick and look field ---

TEST(Joystick, FollowsTheDragWithinItsRadiusAndItsMode) {
    // Checks the stick's value for drags inside and outside its radius and for each mode, then the
    // handle's place and the return to rest.
    Ui ui;
    SceneObject& stick = ui.rect(*ui.canvas, "WalkJoystick", {200, 500}, {200, 200});
    SceneObject& back = ui.rect(stick, "Background", {100, 100}, {200, 200});
    back.addComponent<engine::UiImage>();
    SceneObject& handle = ui.rect(stick, "Handle", {100, 100}, {60, 60});
    auto& joystick = stick.addComponent<game::FixedJoystick>();
    joystick.background = back.getComponent<engine::RectTransform>();
    joystick.handle = handle.getComponent<engine::RectTransform>();
    // The frame is needed before joystickPosition is read: the cases below measure their drags
    // from the centre found here, (200, 500).
    ui.g.frames(1);
    EXPECT_EQ(joystick.joystickPosition, Vec2(200, 500));

    struct Case {
        game::JoystickMode mode;
        Vec2 pointer;
        Vec2 value;
    };
    // The 200 px background gives a radius of 100 px. 50 px from the centre read as 0.5, and 150
    // px are cut to 1. The two single-axis modes are dragged along the axis they ignore, so they
    // must give zero.
    const Case cases[] = {
        {game::JoystickMode::AllAxis, {350, 500}, {1, 0}},
        {game::JoystickMode::AllAxis, {250, 500}, {0.5f, 0}},
        {game::JoystickMode::AllAxis, {200, 450}, {0, 0.5f}},  // up the screen is up
        {game::JoystickMode::Vertical, {350, 500}, {0, 0}},
        {game::JoystickMode::Vertical, {250, 500}, {0, 0}},
        {game::JoystickMode::Horizontal, {200, 300}, {0, 0}},
    };
    for (const Case& c : cases) {
        joystick.joystickMode = c.mode;
        // Called without the event system. The value is static and overwritten by each drag, so no
        // release is needed between the cases.
        joystick.dragTo(c.pointer, joystick.joystickPosition);
        EXPECT_NEAR(game::Joystick::inputVector.x, c.value.x, 1e-6f);
        EXPECT_NEAR(game::Joystick::inputVector.y, c.value.y, 1e-6f);
    }
    joystick.joystickMode = game::JoystickMode::AllAxis;
    joystick.dragTo({250, 500}, joystick.joystickPosition);
    // The handle stands at the value times the radius, 0.5 × 100 = 50 px from the middle, and the
    // release puts both back to zero.
    EXPECT_EQ(handle.getComponent<engine::RectTransform>()->anchoredPosition, Vec2(50, 0));
    joystick.onPointerUp({});
    EXPECT_EQ(game::Joystick::inputVector, Vec2(0.0f));
    EXPECT_EQ(handle.getComponent<engine::RectTransform>()->anchoredPosition, Vec2(0.0f));
}

TEST(FixedTouchField, ReportsThePressingPointersMovementEachFrame) {
    Ui ui;
    SceneObject& field = ui.rect(*ui.canvas, "LookField", {900, 400}, {400, 300});
    field.addComponent<engine::UiImage>();
    field.addComponent<game::FixedTouchField>();
    Input::pointerDown(0, {900, 400});
    ui.g.frames(1);
    Input::pointerMove(0, {930, 390});
    ui.g.frames(1);
    // The movement is in pixels with y pointing down, so 10 px up the screen read as -10. The
    // joystick turns this axis round, the look field does not.
    EXPECT_EQ(game::FixedTouchField::TouchDist, Vec2(30, -10));
    // The field reports the difference since the last frame and not the way since the press. A
    // finger that is down but still must read as zero, or the view would go on turning.
    ui.g.frames(1);
    EXPECT_EQ(game::FixedTouchField::TouchDist, Vec2(0, 0)) << "no movement this frame";
    Input::pointerUp(0, {930, 390});
    ui.g.frames(2);
    EXPECT_EQ(game::FixedTouchField::TouchDist, Vec2(0, 0));
    EXPECT_FALSE(field.getComponent<game::FixedTouchField>()->pressed);
}

TEST(PedalScripts, EaseTowardsFourFifthsWhileTheirPedalIsTheRequest) {
    testing_support::TestGame g;
    SceneObject& gas = g.scene().createObject("GasPicture");
    // Set before the script is added, with a scale other than 1, to show that the pedal eases
    // relative to the size it started with.
    gas.setLocalScale(Vec3(2.0f));
    gas.addComponent<game::GasPedalScript>();
    SceneObject& reverse = g.scene().createObject("ReversePicture");
    reverse.addComponent<game::ReversePedalScript>();
    g.frames(1);
    InputManager::forward = 1.0f;
    g.frames(1);
    // The target is four fifths of 2, which is 1.6, and one frame covers 0.3 of the way: 2 - 0.12
    // = 1.88. The reverse pedal has to stay as it is meanwhile.
    EXPECT_NEAR(gas.localScale().x, 2.0f + (1.6f - 2.0f) * 0.3f, 1e-5f);
    EXPECT_EQ(reverse.localScale().x, 1.0f);
    InputManager::forward = 0.0f;
    const float pressed = gas.localScale().x;
    g.frames(1);
    // Going back is quicker, 0.4 of the remaining way in a frame: 1.88 + 0.12 × 0.4 = 1.928.
    EXPECT_NEAR(gas.localScale().x, pressed + (2.0f - pressed) * 0.4f, 1e-5f);
}

// --- the control-type switcher and walking ---

class Switcher : public ::testing::Test {
protected:
    // Builds the groups the switcher shows and hides and hands them over before the first frame.
    // It starts in the driving state, with the walking controls and the walker inactive, and the
    // car is placed before the countdown is released.
    Switcher() {
        engine::Scene& s = d.scene();
        driving = &s.createObject("DrivingControls");
        wheel = &driving->createChild("SteeringWheelGroup");
        buttons = &driving->createChild("LeftRightButtons");
        pedals = &s.createObject("Pedals");
        walking = &s.createObject("WalkingControls");
        walking->setActive(false);
        walkButton = &s.createObject("Walk");
        walker = &s.createObject("Walker");
        walker->addComponent<game::WalkingCharacter>();
        walker->setActive(false);
        switcher = &s.createObject("Switcher").addComponent<game::ControlTypeSwitcher>();
        switcher->controlTypes = driving;
        switcher->steeringWheel = wheel;
        switcher->leftRightButtons = buttons;
        switcher->pedals = pedals;
        switcher->myJoystick = walking;
        switcher->target = walker;
        d.placeCar();
        game::TimerUtil::release(game::TimeHolder::Countdown);  // as "GO!" does
        d.frames(1);
    }
    // The press, and the frame after it in which the car's controller sees the change.
    void pressWalk(SceneObject* button) {
        // The press carries the object that was pressed, not just the name, because the driving
        // and the walking controls both have a button called "Walk".
        auto info = std::make_shared<InputManager::ClickInfo>("Walk");
        info->gameObject = button;
        InputManager::registerTouch(info);
        d.frames(2);
    }
    // Declared first, so the scene is there when the constructor body fills in the pointers. Those
    // point to objects that live in the scene and are not deleted here.
    testing_support::DrivingScene d;
    SceneObject *driving, *wheel, *buttons, *pedals, *walking, *walkButton, *walker;
    game::ControlTypeSwitcher* switcher;
};

TEST_F(Switcher, ShowsTheSteeringOfTheControlTypeAndFollowsItsChanges) {
    EXPECT_TRUE(buttons->activeSelf()) << "left/right buttons by default";
    EXPECT_FALSE(wheel->activeSelf());
    // The checks follow each change without a frame in between, so the switcher has to react to
    // the setting's change itself. Tilt steering shows neither group.
    GameSettings::setControlType(Type::Gyro);
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_FALSE(wheel->activeSelf());
    GameSettings::setControlType(Type::SWheel);
    EXPECT_TRUE(wheel->activeSelf());
    EXPECT_FALSE(buttons->activeSelf());
    GameSettings::setControlType(Type::LRButtons);
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_FALSE(wheel->activeSelf());
}

TEST_F(Switcher, WalkTakesThePlayerOutOfTheCarAndBack) {
    const Vec3 carAt = game::Registry::vehicleCurrentPosition;
    // Held through the whole test and never released. The zero throttle while walking therefore
    // means that the car ignores a pressed pedal, and the throttle of 1 at the end that it listens
    // again.
    InputManager::registerTouch("Gas Pedal");
    pressWalk(walkButton);
    EXPECT_TRUE(game::ControlTypeSwitcher::walking());
    EXPECT_TRUE(walker->activeSelf());
    const Vec3 beside = walker->worldPosition() - carAt;
    EXPECT_LT(std::hypot(beside.x, beside.z), 3.5f) << "beside the car";
    EXPECT_NEAR(beside.y, 0.0f, 0.2f) << "on the ground";
    EXPECT_FALSE(driving->activeSelf());
    EXPECT_FALSE(pedals->activeSelf());
    EXPECT_TRUE(walking->activeSelf());
    EXPECT_FALSE(walkButton->activeSelf());
    EXPECT_FALSE(d.camera->object().activeSelf()) << "the walker's own camera takes over";
    EXPECT_EQ(d.car()->throttleInput, 0.0f) << "the car stays where it was left";
    EXPECT_EQ(d.car()->handbrakeInput, 1.0f);

    // The walking controls' own button brings the driving back, and the driving walk button with it.
    SceneObject& back = walking->createChild("Walk");
    pressWalk(&back);
    EXPECT_FALSE(game::ControlTypeSwitcher::walking());
    EXPECT_FALSE(walker->activeSelf());
    EXPECT_TRUE(driving->activeSelf());
    EXPECT_TRUE(pedals->activeSelf());
    EXPECT_FALSE(walking->activeSelf());
    EXPECT_TRUE(walkButton->activeSelf());
    EXPECT_TRUE(d.camera->object().activeSelf());
    EXPECT_EQ(d.car()->throttleInput, 1.0f);
    EXPECT_TRUE(d.car()->object().getComponent<engine::Collider>()->enabled()) << "the car's body stays solid";
}

TEST_F(Switcher, TheWalkerStepsOutOnFreeGroundBesideTheCarNeverInsideAnything) {
    // The car faces east (+x): its driver's door, on its left, faces north (+z).
    struct Block {
        // The centre is relative to the car and the size is the full extent, not half of it.
        Vec3 centre, size;
        bool water = false;
    };
    // Each wall leaves a gap too narrow for the walker, who needs 0.8 m. The inner face of the
    // north wall is at 1.7 - 0.2 = 1.5 m and the car's side at 0.9 m, which leaves 0.6 m. The east
    // wall starts at 2.8 m and the car ends at 2.1 m, which leaves 0.7 m.
    const Block northWall{{0, 1.5f, 1.7f}, {12, 3, 0.4f}}, southWall{{0, 1.5f, -1.7f}, {12, 3, 0.4f}};
    const Block eastWall{{3.0f, 1.5f, 0}, {0.4f, 3, 4}}, westWall{{-3.0f, 1.5f, 0}, {0.4f, 3, 4}};
    // Reaches from 1.5 m to 6.5 m north of the car, so the free strip beside the door is again
    // just 0.6 m wide.
    const Block northPond{{0, -0.5f, 4.0f}, {12, 1.5f, 5}, true};
    struct Case {
        const char* what;
        std::vector<Block> around;
        Vec3 side;  // the way from the car the walker is expected, (0, 1, 0): on the roof
    };
    // Together the rows fix the order of choice: the driver's side, the other side, behind the
    // car, and the roof when nothing on the ground is left. With walls along both doors the front
    // is free too, yet the back is expected.
    const Case cases[] = {
        {"in the open", {}, {0, 0, 1}},
        {"a wall along the driver's door", {northWall}, {0, 0, -1}},
        {"water on the driver's side", {northPond}, {0, 0, -1}},
        {"walls along both doors", {northWall, southWall}, {-1, 0, 0}},
        {"shut in on every side", {northWall, southWall, eastWall, westWall}, {0, 1, 0}},
    };
    const Vec3 car = d.car()->object().worldPosition();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SceneObject*> made;
        for (const Block& b : c.around) {
            SceneObject& o = d.scene().createObject(b.water ? "Water" : "Wall");
            o.setLocalPosition(car + b.centre);
            auto& box = o.addComponent<engine::BoxCollider>();
            box.size = b.size;
            // Water is a trigger and stops nothing, so a search for solid boxes alone would walk
            // into it. The WaterScript added below is what marks it.
            box.isTrigger = b.water;
            if (b.water) o.addComponent<game::WaterScript>();
            made.push_back(&o);
        }
        pressWalk(walkButton);
        ASSERT_TRUE(walker->activeSelf());
        const Vec3 at = walker->worldPosition();
        const Vec3 away = at - car;
        // A cosine of 0.7 allows about 45 degrees to either side, so the walker need not stand
        // exactly opposite the middle of the car.
        EXPECT_GT(glm::dot(glm::normalize(away), c.side), 0.7f)
            << "stepped out at " << away.x << ", " << away.y << ", " << away.z;
        // The walker's capsule (0.4 m round, 1.8 m high from its feet) overlaps no box, the car's body included.
        // Nor does it stand over the water.
        const Vec3 body = d.car()->object().localToWorld() * engine::Vec4(0, 0.9f, 0, 1) - engine::Vec4(car, 1.0f);
        // The car's body joins the list as one more box relative to the car, 4.2 m long in x
        // because the car faces east. The loop below can then treat it like the walls.
        std::vector<Block> solids = {{body, Vec3(4.2f, 0.9f, 1.8f)}};
        solids.insert(solids.end(), c.around.begin(), c.around.end());
        for (const Block& b : solids) {
            const Vec3 capsule = at + Vec3(0, 0.9f, 0);
            // The gap between capsule and box along each axis, negative where they overlap. A
            // walker 1.4 m to the side of the body has 1.4 - 0.9 - 0.4 = 0.1 m. The capsule counts
            // as an upright box here, which is slightly stricter than its round shape.
            const Vec3 outside = glm::abs(capsule - (car + b.centre)) - b.size * 0.5f - Vec3(0.4f, 0.9f, 0.4f);
            // Two boxes are apart as soon as one axis has a gap, hence the largest of the three.
            // For water the height is left out, since standing above the pond would otherwise
            // pass.
            const float by = b.water ? std::max(outside.x, outside.z) : std::max({outside.x, outside.y, outside.z});
            EXPECT_GT(by, 0.0f) << "inside the box at " << b.centre.x << ", " << b.centre.z;
        }
        // Returns to the car before the blocks are removed, so the next case starts again from
        // driving, on open ground.
        pressWalk(&walking->createChild("Walk"));
        for (SceneObject* o : made) d.g->destroy(o);
        d.frames(1);
    }
}

TEST_F(Switcher, TheWalkerMovesByTheJoystickAndTurnsByTheLookField) {
    pressWalk(walkButton);
    auto* walking = walker->getComponent<game::WalkingCharacter>();
    const Vec3 from = walker->worldPosition();
    const float heading = walking->heading();
    game::Joystick::inputVector = {0.0f, 1.0f};
    // Given for one frame and then cleared by hand, because the test adds no look field that would
    // reset it. Left in place, it would turn the walker again in the following frames and spoil
    // the expected heading.
    game::FixedTouchField::TouchDist = {100.0f, 0.0f};
    d.frames(1);
    game::FixedTouchField::TouchDist = {0.0f, 0.0f};
    // With the frame before it this makes 50 frames, a second at 0.02 s each, so the distance
    // covered can be compared directly with the speed.
    d.frames(49);
    EXPECT_NEAR(walking->heading(), heading + 100.0f * walking->lookSensitivity, 1e-3f);
    const Vec3 moved = walker->worldPosition() - from;
    EXPECT_NEAR(std::hypot(moved.x, moved.z), walking->walkSpeed, 0.5f) << "about a second of walking";
    // The vector is static and outlives the walker, so it is put back to rest.
    game::Joystick::inputVector = {0.0f, 0.0f};
}

}  // namespace
