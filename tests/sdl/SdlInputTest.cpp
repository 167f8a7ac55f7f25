// The window's input from hand-made SDL events: keys, named controls, the
// mouse, fingers, gamepads, focus and tilt. No window or device is opened.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "backend/sdl/SdlInput.h"
#include "platform/input/Input.h"
#include "platform/machine/AppLifecycle.h"

namespace {

using backend::ControlMap;
using backend::ControlMode;
using backend::SdlInput;
using engine::Input;

// Fills in the scancode and leaves the keysym's symbol at zero, so a lookup by the printed letter
// instead of the position would not find these keys.
SDL_Event key(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The default which of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks the events SDL makes
// from touches.
SDL_Event mouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not in pixels. The default touch
// device just has to differ from SDL_MOUSE_TOUCHID.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event padButton(SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

SDL_Event padAxis(SDL_JoystickID pad, SDL_GameControllerAxis a, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = static_cast<Sint16>(std::lround(value * 32767.0f));
    return e;
}

// For a removal SDL puts the pad's instance id in which, the same id its button and axis events
// carry, so it can be matched to what that pad held.
SDL_Event padRemoved(SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    return e;
}

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

SDL_Event accel(SDL_SensorID id, float x, float y, float z) {
    SDL_Event e{};
    e.type = SDL_SENSORUPDATE;
    e.sensor.which = id;
    e.sensor.data[0] = x;
    e.sensor.data[1] = y;
    e.sensor.data[2] = z;
    return e;
}

// Gives the gas two keys and a trigger, and splits one stick axis by sign into "Left" and "Right".
// The last number of an axis entry is a threshold on the value after the dead zone: with a dead
// zone of 0.2, "Left" needs a raw push of about 0.2 + 0.8 * 0.35 = 0.48, and the trigger about
// 0.32.
ControlMap testMap() {
    ControlMap m;
    m.keys = {{SDL_SCANCODE_W, "Gas Pedal"},
              {SDL_SCANCODE_UP, "Gas Pedal"},
              {SDL_SCANCODE_SPACE, "Brake"},
              {SDL_SCANCODE_P, "Pause", ControlMode::Press}};
    m.buttons = {{SDL_CONTROLLER_BUTTON_A, "Brake"}, {SDL_CONTROLLER_BUTTON_START, "Pause", ControlMode::Press}};
    m.axes = {{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f, "Gas Pedal", 0.15f},
              {SDL_CONTROLLER_AXIS_LEFTX, 1.0f, "Left", 0.35f},
              {SDL_CONTROLLER_AXIS_LEFTX, -1.0f, "Right", 0.35f}};
    m.deadZone = 0.2f;
    return m;
}

// Input and AppLifecycle keep static state, so both are reset before and after each test; a key
// left down would otherwise leak into the next one. The fixture ends no frame by itself: a test
// calls Input::endFrame() where it needs a new one.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        engine::AppLifecycle::reset();
    }
    void TearDown() override {
        Input::reset();
        engine::AppLifecycle::reset();
    }

    // What the sink heard at one publish, in order.
    std::vector<std::pair<std::string, bool>> publish() {
        // Cleared first, so that the result holds the calls of this publish alone.
        heard.clear();
        input.publishControls();
        return heard;
    }
    // Delivers the events without publishing or ending the frame, so everything in one call falls
    // within the same frame.
    void send(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) input.handleEvent(e);
    }

    // Declared before input because the sink writes into it: members are destroyed in reverse
    // order, so the list outlives the object that holds the sink. The names are copied into
    // strings, as a string_view need not stay valid after the call.
    std::vector<std::pair<std::string, bool>> heard;
    SdlInput input{testMap(), [this](std::string_view name, bool held) { heard.emplace_back(name, held); }};
};

using Heard = std::vector<std::pair<std::string, bool>>;

TEST_F(SdlInputTest, KeysReachTheEngineByPosition) {
    const struct {
        SDL_Scancode scancode;
        engine::Key key;
    } cases[] = {{SDL_SCANCODE_W, engine::Key::W},     {SDL_SCANCODE_A, engine::Key::A},
                 {SDL_SCANCODE_S, engine::Key::S},     {SDL_SCANCODE_D, engine::Key::D},
                 {SDL_SCANCODE_SPACE, engine::Key::Space}, {SDL_SCANCODE_ESCAPE, engine::Key::Escape},
                 {SDL_SCANCODE_AC_BACK, engine::Key::Escape}, {SDL_SCANCODE_Q, engine::Key::Q},
                 {SDL_SCANCODE_E, engine::Key::E},     {SDL_SCANCODE_F12, engine::Key::F12},
                 {SDL_SCANCODE_UP, engine::Key::Up},   {SDL_SCANCODE_LEFT, engine::Key::Left},
                 {SDL_SCANCODE_KP_ENTER, engine::Key::Return}};
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        send({key(c.scancode, true)});
        EXPECT_TRUE(Input::getKey(c.key));
        EXPECT_TRUE(Input::getKeyDown(c.key));
        // Ends the frame of the press. Without it the key-down edge would still be set and the
        // repeat check below would fail.
        Input::endFrame();
        send({key(c.scancode, true, /*repeat=*/true)});
        EXPECT_FALSE(Input::getKeyDown(c.key)) << "a repeat is not a new press";
        send({key(c.scancode, false)});
        EXPECT_FALSE(Input::getKey(c.key));
        EXPECT_TRUE(Input::getKeyUp(c.key));
        Input::endFrame();
    }
    engine::Key k{};
    // Z has no engine key; keyFor() reports that through its return value.
    EXPECT_FALSE(SdlInput::keyFor(SDL_SCANCODE_Z, k));
}

// Escape and the back key are two scancodes for one engine key, so the release of one must not
// lift the key while the other is down.
TEST_F(SdlInputTest, EscapeStaysHeldWhileTheBackKeyIs) {
    send({key(SDL_SCANCODE_ESCAPE, true), key(SDL_SCANCODE_AC_BACK, true), key(SDL_SCANCODE_ESCAPE, false)});
    EXPECT_TRUE(Input::getKey(engine::Key::Escape));
    send({key(SDL_SCANCODE_AC_BACK, false)});
    EXPECT_FALSE(Input::getKey(engine::Key::Escape));
}

TEST_F(SdlInputTest, HeldControlIsSaidEveryFrameAndReleasedOnce) {
    send({key(SDL_SCANCODE_W, true)});
    EXPECT_EQ(publish(), (Heard{{"Gas Pedal", true}}));
    EXPECT_EQ(publish(), (Heard{{"Gas Pedal", true}})) << "a hold is said again each frame";
    send({key(SDL_SCANCODE_W, false)});
    EXPECT_EQ(publish(), (Heard{{"Gas Pedal", false}}));
    EXPECT_EQ(publish(), Heard{});
}

// In Press mode a control that stays down is not repeated: the second publish is empty, and the
// release is still reported.
TEST_F(SdlInputTest, PressControlIsSaidOnceAtThePress) {
    send({key(SDL_SCANCODE_P, true)});
    EXPECT_EQ(publish(), (Heard{{"Pause", true}}));
    EXPECT_EQ(publish(), Heard{});
    send({key(SDL_SCANCODE_P, false)});
    EXPECT_EQ(publish(), (Heard{{"Pause", false}}));
}

// Both events arrive before a publish, so the key is already up when the controls are read. The
// press has to be remembered for one publish and its release put off to the next.
TEST_F(SdlInputTest, TapBetweenTwoFramesIsStillSeen) {
    send({key(SDL_SCANCODE_SPACE, true), key(SDL_SCANCODE_SPACE, false)});
    EXPECT_EQ(publish(), (Heard{{"Brake", true}}));
    EXPECT_EQ(publish(), (Heard{{"Brake", false}}));
}

TEST_F(SdlInputTest, SourcesOfOneControlWorkSideBySide) {
    // A key, a second key and a pad trigger hold the gas; it lets go only when all do.
    send({key(SDL_SCANCODE_W, true), key(SDL_SCANCODE_UP, true), padAxis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f)});
    publish();
    send({key(SDL_SCANCODE_W, false)});
    EXPECT_EQ(publish(), (Heard{{"Gas Pedal", true}}));
    send({padAxis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f)});
    EXPECT_EQ(publish(), (Heard{{"Gas Pedal", true}}));
    send({key(SDL_SCANCODE_UP, false)});
    EXPECT_EQ(publish(), (Heard{{"Gas Pedal", false}}));
}

// The expected values follow (|raw| - 0.2) / 0.8 with the sign kept: 0.6 gives 0.5 and 0.4 gives
// 0.25. The named control is judged on that result, so a raw 0.4 on the stick holds nothing
// although it is above 0.35, while the same 0.4 on the trigger passes its 0.15.
TEST_F(SdlInputTest, StickAndTriggersHonourTheDeadZone) {
    const struct {
        SDL_GameControllerAxis axis;
        float raw;
        engine::GamepadAxis engineAxis;
        float expected;
        const char* held;  // the named control held, or nullptr
    } cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 0.15f, engine::GamepadAxis::LeftX, 0.0f, nullptr},
        {SDL_CONTROLLER_AXIS_LEFTX, 0.6f, engine::GamepadAxis::LeftX, 0.5f, "Left"},
        {SDL_CONTROLLER_AXIS_LEFTX, -1.0f, engine::GamepadAxis::LeftX, -1.0f, "Right"},
        {SDL_CONTROLLER_AXIS_LEFTX, 0.4f, engine::GamepadAxis::LeftX, 0.25f, nullptr},
        {SDL_CONTROLLER_AXIS_LEFTY, 0.6f, engine::GamepadAxis::LeftY, -0.5f, nullptr},  // down is negative
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.3f, engine::GamepadAxis::TriggerRight, 0.125f, nullptr},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f, engine::GamepadAxis::TriggerRight, 0.25f, "Gas Pedal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << SDL_GameControllerGetStringForAxis(c.axis) << " " << c.raw);
        send({padAxis(1, c.axis, c.raw)});
        EXPECT_NEAR(Input::gamepadAxis(c.engineAxis), c.expected, 1e-3f);
        const Heard h = publish();
        const bool anyHeld = std::any_of(h.begin(), h.end(), [](const auto& p) { return p.second; });
        if (c.held) {
            EXPECT_EQ(h, (Heard{{c.held, true}}));
        } else {
            EXPECT_FALSE(anyHeld);
        }
        // Brings the axis back to rest and uses up the release, so the next case starts with
        // nothing held and its publish lists just its own control.
        send({padAxis(1, c.axis, 0.0f)});
        publish();
    }
}

// The new dead zone replaces the map's 0.2: 0.45 now counts as rest, and 0.75 gives (0.75 - 0.5) /
// 0.5 = 0.5.
TEST_F(SdlInputTest, DeadZoneCanBeChanged) {
    input.setDeadZone(0.5f);
    send({padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 0.45f)});
    EXPECT_EQ(Input::gamepadAxis(engine::GamepadAxis::LeftX), 0.0f);
    send({padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 0.75f)});
    EXPECT_NEAR(Input::gamepadAxis(engine::GamepadAxis::LeftX), 0.5f, 1e-3f);
}

// No button-up or centred axis event comes from a pad that is pulled out, so the removal itself
// has to let go of its controls and zero its axes.
TEST_F(SdlInputTest, UnpluggedPadReleasesEverythingItHeld) {
    send({padButton(4, SDL_CONTROLLER_BUTTON_A, true), padAxis(4, SDL_CONTROLLER_AXIS_LEFTX, -1.0f),
          padAxis(4, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f)});
    publish();
    send({padRemoved(4)});
    Heard h = publish();
    // The order of the releases within one publish is not part of what is tested, so they are
    // sorted by name.
    std::sort(h.begin(), h.end());
    EXPECT_EQ(h, (Heard{{"Brake", false}, {"Gas Pedal", false}, {"Right", false}}));
    EXPECT_EQ(Input::gamepadAxis(engine::GamepadAxis::LeftX), 0.0f);
    EXPECT_EQ(Input::gamepadAxis(engine::GamepadAxis::TriggerRight), 0.0f);
    EXPECT_EQ(input.gamepadCount(), 0);
}

TEST_F(SdlInputTest, UnpluggingOnePadLeavesTheOther) {
    send({padButton(1, SDL_CONTROLLER_BUTTON_A, true), padButton(2, SDL_CONTROLLER_BUTTON_A, true),
          padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 0.6f), padAxis(2, SDL_CONTROLLER_AXIS_LEFTX, -1.0f)});
    // Pad 1 stands at 0.5 after the dead zone and pad 2 at -1. The value with the larger size is
    // taken, not the sum or the latest.
    EXPECT_NEAR(Input::gamepadAxis(engine::GamepadAxis::LeftX), -1.0f, 1e-3f) << "the furthest push wins";
    publish();
    send({padRemoved(2)});
    EXPECT_NEAR(Input::gamepadAxis(engine::GamepadAxis::LeftX), 0.5f, 1e-3f);
    Heard h = publish();
    std::sort(h.begin(), h.end());
    // "Brake" stays held through pad 1's button. The stick falls back to pad 1's 0.5, which holds
    // "Left", and "Right" loses its one source.
    EXPECT_EQ(h, (Heard{{"Brake", true}, {"Left", true}, {"Right", false}}));
}

// Window points are scaled by drawable size over window size, here 1280 / 640 = 2, so a press at
// (100, 50) lands at (200, 100).
TEST_F(SdlInputTest, MouseIsPointerZeroInDrawablePixels) {
    input.setViewport(640, 360, 1280, 720);  // a HiDPI screen: two pixels a point
    send({mouseMotion(10, 20)});
    EXPECT_EQ(Input::pointerPosition(), engine::Vec2(20, 40));
    EXPECT_EQ(Input::touchCount(), 0) << "moving without a press is no touch";
    send({mouseButton(100, 50, true)});
    ASSERT_TRUE(Input::primaryDown());
    ASSERT_NE(Input::findTouch(0), nullptr);
    EXPECT_EQ(Input::findTouch(0)->position, engine::Vec2(200, 100));
    send({mouseMotion(110, 50), mouseButton(110, 50, false)});
    EXPECT_TRUE(Input::primaryUp());
    const auto& ev = Input::pointerEvents();
    // The frame is not ended in between, so the list holds the press, the move and the release.
    // The move before the press set the position but made no event.
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[1].kind, engine::PointerEvent::Kind::Move);
    EXPECT_EQ(ev[2].kind, engine::PointerEvent::Kind::Up);
    EXPECT_EQ(ev[2].position, engine::Vec2(220, 100));
}

// SDL can report a finger as a mouse as well; taking both would turn one touch into two pointers.
TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAndOtherButtonsAreIgnored) {
    send({mouseButton(5, 5, true, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), mouseMotion(9, 9, SDL_TOUCH_MOUSEID),
          mouseButton(5, 5, true, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(Input::pointerEvents().empty());
    EXPECT_FALSE(Input::primaryDown());
    send({mouseButton(5, 5, false)});
    EXPECT_TRUE(Input::pointerEvents().empty()) << "a release without a press is dropped";
}

// Pointer 0 belongs to the mouse, so fingers are numbered from 1, whatever ids SDL gives them.
// Positions are fractions of the drawable size: 0.25 * 1280 = 320 and 0.5 * 720 = 360.
TEST_F(SdlInputTest, FingersAreSeveralPointersAtOnce) {
    input.setViewport(1280, 720, 1280, 720);
    send({finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 1002, 0.75f, 0.5f)});
    ASSERT_EQ(Input::touchCount(), 2);
    ASSERT_NE(Input::findTouch(1), nullptr);
    ASSERT_NE(Input::findTouch(2), nullptr);
    EXPECT_EQ(Input::findTouch(1)->position, engine::Vec2(320, 360));
    EXPECT_EQ(Input::findTouch(2)->position, engine::Vec2(960, 360));
    EXPECT_FALSE(Input::primaryDown()) << "fingers are not the mouse";
    Input::endFrame();

    send({finger(SDL_FINGERMOTION, 1002, 0.8f, 0.5f), finger(SDL_FINGERUP, 1001, 0.25f, 0.5f)});
    EXPECT_EQ(Input::findTouch(2)->phase, engine::TouchPhase::Moved);
    // A lifted finger can still be found, as Ended, until the frame ends; after that its pointer
    // number is free again.
    EXPECT_EQ(Input::findTouch(1)->phase, engine::TouchPhase::Ended);
    Input::endFrame();

    // A new finger takes the lowest free pointer; one made from the mouse is ignored.
    send({finger(SDL_FINGERDOWN, 1003, 0.1f, 0.1f), finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
          finger(SDL_FINGERMOTION, 5555, 0.5f, 0.5f)});
    EXPECT_NE(Input::findTouch(1), nullptr);
    EXPECT_EQ(Input::touchCount(), 2);
    // The one event is the press of finger 1003. The finger made from the mouse and the motion of
    // the unknown finger 5555 add nothing.
    EXPECT_EQ(Input::pointerEvents().size(), 1u);
}

TEST_F(SdlInputTest, LosingFocusCancelsPointersReleasesAllAndPauses) {
    std::vector<bool> pauses;
    // Records each change of the pause state, to show later that two reasons to pause are
    // announced as one.
    engine::AppLifecycle::onPause.subscribe([&](bool p) { pauses.push_back(p); });
    send({key(SDL_SCANCODE_W, true), mouseButton(10, 10, true), finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f),
          padButton(1, SDL_CONTROLLER_BUTTON_A, true)});
    publish();
    // Drops the press events, so that the list checked below holds just the cancels of the mouse
    // and the finger.
    Input::endFrame();

    // Lost focus and minimised are separate reasons to pause. Restoring the window clears one of
    // them, and the game resumes when the other is gone too.
    send({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_TRUE(input.paused());
    EXPECT_FALSE(Input::getKey(engine::Key::W));
    ASSERT_EQ(Input::pointerEvents().size(), 2u);
    for (const auto& ev : Input::pointerEvents()) EXPECT_EQ(ev.kind, engine::PointerEvent::Kind::Cancel);
    Heard h = publish();
    std::sort(h.begin(), h.end());
    // Neither the key nor the pad button sent a release; losing focus alone lets go of both
    // controls.
    EXPECT_EQ(h, (Heard{{"Brake", false}, {"Gas Pedal", false}}));

    send({windowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_TRUE(input.paused()) << "restored but still without focus";
    send({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_FALSE(input.paused());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    Input::endFrame();
    send({mouseButton(10, 10, false)});
    EXPECT_TRUE(Input::pointerEvents().empty()) << "the cancelled press is not released again";
}

// Sixty steps of 1/60 s make one second, enough for Q to bring the roll close to its limit of 45
// degrees; E does the same on the negative side.
TEST_F(SdlInputTest, KeysTiltAndEaseBack) {
    send({key(SDL_SCANCODE_Q, true)});
    for (int i = 0; i < 60; ++i) input.beginFrame(1.0 / 60.0);
    EXPECT_GT(Input::rollDegrees(), 40.0f);
    EXPECT_LE(Input::rollDegrees(), 45.0f);
    EXPECT_FALSE(Input::hasRollSensor());
    send({key(SDL_SCANCODE_Q, false), key(SDL_SCANCODE_E, true)});
    for (int i = 0; i < 60; ++i) input.beginFrame(1.0 / 60.0);
    EXPECT_LT(Input::rollDegrees(), -40.0f);
    send({key(SDL_SCANCODE_E, false)});
    input.beginFrame(1.0 / 60.0);
    EXPECT_LT(Input::rollDegrees(), -30.0f) << "eases back, does not jump";
    for (int i = 0; i < 180; ++i) input.beginFrame(1.0 / 60.0);
    // An exact comparison: the ease has to land on zero within three seconds, not merely come near
    // it.
    EXPECT_EQ(Input::rollDegrees(), 0.0f);
}

// A full push to the right leans the same way as E, towards -45. Unplugging the pad takes the push
// away, and the roll eases back as it does after a key release.
TEST_F(SdlInputTest, RightStickTilts) {
    send({padAxis(1, SDL_CONTROLLER_AXIS_RIGHTX, 1.0f)});
    for (int i = 0; i < 120; ++i) input.beginFrame(1.0 / 60.0);
    EXPECT_NEAR(Input::rollDegrees(), -45.0f, 0.5f);
    send({padRemoved(1)});
    for (int i = 0; i < 240; ++i) input.beginFrame(1.0 / 60.0);
    EXPECT_EQ(Input::rollDegrees(), 0.0f);
}

TEST_F(SdlInputTest, AccelerometerSetsTheRollAndKeysNoLonger) {
    const struct {
        float x, y, roll;
    } cases[] = {{9.81f, 0.0f, 0.0f}, {0.0f, -9.81f, 90.0f}, {0.0f, 9.81f, -90.0f},
                 {9.81f * 0.8660254f, -9.81f * 0.5f, 30.0f}, {-9.81f, -0.01f, 180.0f}};
    // The table fits atan2(-y, x) in degrees: gravity along +x is level, and y = -9.81 is +90. The
    // last case has a tiny negative y to stay on the +180 side of the fold; it comes to about
    // 179.94, within the tolerance.
    for (const auto& c : cases) EXPECT_NEAR(SdlInput::rollFromAcceleration(c.x, c.y), c.roll, 0.1f) << c.x << " " << c.y;

    send({accel(5, 9.81f * 0.8660254f, -9.81f * 0.5f, 0.0f)});
    EXPECT_EQ(Input::rollDegrees(), 0.0f) << "an unknown sensor is not an accelerometer";
    input.addAccelerometer(5);
    send({accel(5, 9.81f * 0.8660254f, -9.81f * 0.5f, 0.0f)});
    EXPECT_TRUE(Input::hasRollSensor());
    // The first reading is taken over whole. Smoothing it from the starting 0 would leave the roll
    // short of 30.
    EXPECT_NEAR(Input::rollDegrees(), 30.0f, 0.01f);
    send({key(SDL_SCANCODE_E, true)});
    for (int i = 0; i < 30; ++i) input.beginFrame(1.0 / 60.0);
    EXPECT_NEAR(Input::rollDegrees(), 30.0f, 0.01f) << "the sensor decides";
}

// The two readings are about 6 degrees apart across the +180/-180 fold. Smoothing the plain
// numbers would pass through values near 0, so the difference has to be taken the short way round.
TEST_F(SdlInputTest, AccelerometerSmoothsAcrossTheFold) {
    input.addAccelerometer(5);
    send({accel(5, -9.81f, -0.5f, 0.0f)});  // about +177°
    const float first = Input::rollDegrees();
    EXPECT_GT(first, 170.0f);
    send({accel(5, -9.81f, 0.5f, 0.0f)});  // about −177°: a small turn, not a swing through 0
    // Compared by size, because the smoothed roll may lie on either side of the fold.
    EXPECT_GT(std::fabs(Input::rollDegrees()), 170.0f);
}

// A value right at the edge still counts as rest, so travel starts from 0 without a jump. Full
// travel stays 1, the sign is kept, and a dead zone of 0 leaves the value as it is.
TEST(DeadZone, StretchesTheRestBackToFullTravel) {
    const struct {
        float v, dz, expected;
    } cases[] = {{0.0f, 0.2f, 0.0f}, {0.2f, 0.2f, 0.0f}, {-0.2f, 0.2f, 0.0f}, {0.6f, 0.2f, 0.5f},
                 {-0.6f, 0.2f, -0.5f}, {1.0f, 0.2f, 1.0f}, {0.5f, 0.0f, 0.5f}};
    for (const auto& c : cases) EXPECT_NEAR(SdlInput::applyDeadZone(c.v, c.dz), c.expected, 1e-6f) << c.v << " " << c.dz;
}

}  // namespace
