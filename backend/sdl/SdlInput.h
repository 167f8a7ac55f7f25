// The window back end's input: turns SDL events into engine::Input (keys,
// pointers, gamepad axes, the device's roll angle) and into named controls
// that the app maps onto the game's touch registry.
//
// Implements:
//   [x] keys W A S D Space Escape Q E F12 Return and the arrows (physical key
//       positions, repeats ignored); Escape is the device's back key
//   [x] named controls from keys, gamepad buttons and gamepad axes, from a
//       ControlMap the app hands in; several sources of one name are counted,
//       so releasing one keeps the name held while another holds it
//   [x] the mouse's left button as pointer 0, window points scaled to
//       drawable pixels (HiDPI)
//   [x] touch fingers as pointers 1, 2, …, several at once; SDL's mouse
//       events made from touches (and touches made from the mouse) ignored
//   [x] game controllers: hot plug, a dead zone, engine::Input gamepad axes
//       (sticks with up and right positive, triggers 0…1); an unplugged pad
//       releases everything it held
//   [x] the roll angle from an accelerometer sensor where one exists;
//       without one, Q / E and a pad's right stick tilt, easing back to 0
//   [x] focus lost or minimised: pointers cancelled, every key and control
//       released, engine::AppLifecycle paused until focus comes back
// Does not: text input, the mouse wheel, other mouse buttons, rumble, the
// gyroscope's rates, a pad's own motion sensors.
//
// Main thread only. Call handleEvent for each polled event, beginFrame once
// before the engine's step, publishControls during the engine's input step
// (after the UI has dispatched its pointer events, so a named control that a
// released on-screen button took out of the registry is put back at once).
#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"

namespace backend {

// How a named control reaches the game while its source is held.
enum class ControlMode {
    Hold,   // said held at the press and again every frame until the release
    Press,  // said held once at the press, released at the release
};

// Which key, button or axis feeds which named control. Data, filled by the app.
struct ControlMap {
    struct KeyBinding {
        SDL_Scancode key;
        std::string name;
        ControlMode mode = ControlMode::Hold;
    };
    struct ButtonBinding {
        SDL_GameControllerButton button;
        std::string name;
        ControlMode mode = ControlMode::Hold;
    };
    struct AxisBinding {
        SDL_GameControllerAxis axis;
        float direction = 1.0f;  // +1: the axis' positive side, −1: its negative side
        std::string name;
        float threshold = 0.5f;  // [0, 1] travel past the dead zone at which the name is held
    };
    std::vector<KeyBinding> keys;
    std::vector<ButtonBinding> buttons;
    std::vector<AxisBinding> axes;
    float deadZone = 0.2f;  // [0, 0.9] stick and trigger travel ignored around rest
};

// Told a named control's state: held true at the press (and every frame
// while held, for ControlMode::Hold), false once at the release.
using ControlSink = std::function<void(std::string_view name, bool held)>;

struct TiltSettings {
    float maxDegrees = 45.0f;     // (°) roll while Q or E is held, or the right stick is pushed fully
    float easePerSecond = 8.0f;   // (1/s) how fast the roll follows (and returns to 0)
    float sensorSmoothing = 0.25f;  // [0, 1] weight of each new accelerometer reading
};

class SdlInput {
public:
    SdlInput(ControlMap map, ControlSink sink, TiltSettings tilt = {});
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Opens the accelerometers present now (SDL's sensor subsystem must be
    // up). Pads arrive as device-added events, also those present at start.
    void openSensors();
    // Sizes used to turn window points and normalised touches into pixels.
    void setViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    void setDeadZone(float deadZone);

    // Translates one event; false for an event that is not input.
    bool handleEvent(const SDL_Event& event);
    // Once a frame before the engine's step: eases the keyboard and stick tilt.
    void beginFrame(double dt);
    // Tells the sink about the named controls (see ControlMode).
    void publishControls();
    // Releases every key, pointer and control (as when focus is lost).
    void releaseAll();

    bool paused() const { return !m_focused || m_minimised; }
    bool hasAccelerometer() const { return !m_accelerometers.empty(); }
    // An accelerometer whose readings set the roll angle (openSensors adds the real ones).
    void addAccelerometer(SDL_SensorID id);
    int gamepadCount() const { return static_cast<int>(m_pads.size()); }

    static bool keyFor(SDL_Scancode scancode, engine::Key& outKey);
    // A raw axis reading [-1, 1] with the dead zone taken out and the rest
    // stretched back to [-1, 1].
    static float applyDeadZone(float value, float deadZone);
    // (°) the roll from an accelerometer reading (m/s², device axes), the
    // device held in landscape: 0 level, positive when turned counter-clockwise.
    static float rollFromAcceleration(float x, float y);

private:
    struct ControlState {
        std::string name;
        int holders = 0;      // sources holding it now
        int holdHolders = 0;  // of those, in ControlMode::Hold
        bool pressEdge = false;  // pressed since the last publish
        bool published = false;  // the sink was told held and not yet released
    };
    struct Pad {
        SDL_GameController* controller = nullptr;  // nullptr for a pad only seen through its events
        std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};  // after the dead zone, y up positive
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
        std::vector<bool> axisBindingHeld;  // per ControlMap::axes entry
    };

    int controlIndex(const std::string& name);
    void sourcePressed(int control, ControlMode mode);
    void sourceReleased(int control, ControlMode mode);
    void setKey(SDL_Scancode scancode, bool held);
    Pad& pad(SDL_JoystickID id);
    void padButton(SDL_JoystickID id, int button, bool held);
    void padAxis(SDL_JoystickID id, int axis, float raw);
    void releasePad(Pad& p);
    void removePad(SDL_JoystickID id);
    void updateEngineAxes();
    void setFocus(bool focused, bool minimised);
    engine::Vec2 windowToPixels(float x, float y) const;
    int fingerPointer(SDL_FingerID finger, bool create);

    ControlMap m_map;
    ControlSink m_sink;
    TiltSettings m_tilt;
    std::vector<ControlState> m_controls;
    std::vector<int> m_keyControl;     // per m_map.keys entry
    std::vector<int> m_buttonControl;  // per m_map.buttons entry
    std::vector<int> m_axisControl;    // per m_map.axes entry
    std::array<bool, SDL_NUM_SCANCODES> m_keysHeld{};
    std::map<SDL_JoystickID, Pad> m_pads;
    std::map<SDL_SensorID, SDL_Sensor*> m_accelerometers;  // the handle is nullptr for one added by id
    std::map<SDL_FingerID, int> m_fingers;
    bool m_mouseDown = false;
    bool m_focused = true;
    bool m_minimised = false;
    bool m_sensorSeen = false;
    float m_roll = 0.0f;        // (°) keyboard and stick tilt
    float m_sensorRoll = 0.0f;  // (°) smoothed accelerometer roll
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    int m_drawableWidth = 1280;
    int m_drawableHeight = 720;
};

}  // namespace backend
