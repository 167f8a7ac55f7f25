// The input state of the current frame: keys, pointers and touches with
// their phases and movement, the pointer axes, the device's roll angle and
// gamepad axes. The back end (or a headless script) feeds it before each
// frame; game logic reads it; the engine clears the per-frame edges at the
// end of the frame.
//
// Pointers and touches are one thing here: the mouse is pointer 0, fingers
// have their own ids, and each appears as a touch with a phase.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/Types.h"

namespace engine {

enum class Key : std::uint8_t { W, A, S, D, Space, Escape, Q, E, F12, Up, Down, Left, Right, Return, Count };
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};       // (px) from the top-left corner of the screen
    Vec2 deltaPosition{0.0f};  // (px) movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

struct PointerEvent {
    enum class Kind : std::uint8_t { Down, Move, Up, Cancel };  // Cancel: ended without a release (no click)
    Kind kind = Kind::Down;
    int pointerId = 0;
    Vec2 position{0.0f};
};

enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

namespace detail {
struct InputState {
    std::array<bool, static_cast<size_t>(Key::Count)> held{};
    std::array<bool, static_cast<size_t>(Key::Count)> down{};
    std::array<bool, static_cast<size_t>(Key::Count)> up{};
    std::vector<Touch> touches;
    std::vector<PointerEvent> events;
    Vec2 pointerPosition{0.0f};
    Vec2 pointerDelta{0.0f};
    bool primaryDown = false;
    bool primaryUp = false;
    bool rollSensor = false;
    bool rollInput = false;
    float rollDegrees = 0.0f;
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
};
}  // namespace detail

class Input {
public:
    // --- keys ---
    static bool getKey(Key key) { return s.held[idx(key)]; }
    static bool getKeyDown(Key key) { return s.down[idx(key)]; }
    static bool getKeyUp(Key key) { return s.up[idx(key)]; }

    // --- pointers and touches ---
    static int touchCount() { return static_cast<int>(s.touches.size()); }
    static const Touch& getTouch(int index) { return s.touches.at(static_cast<size_t>(index)); }
    static const Touch* findTouch(int fingerId);
    // The primary pointer (pointer 0): held, pressed this frame, released this frame.
    static bool primaryHeld() {
        const Touch* t = findTouch(0);
        return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
    }
    static bool primaryDown() { return s.primaryDown; }
    static bool primaryUp() { return s.primaryUp; }
    static Vec2 pointerPosition() { return s.pointerPosition; }
    // (px) the primary pointer's movement this frame ("Mouse X" / "Mouse Y" axes).
    static Vec2 pointerDelta() { return s.pointerDelta; }
    static const std::vector<PointerEvent>& pointerEvents() { return s.events; }

    // --- motion and gamepads ---
    static bool hasRollSensor() { return s.rollSensor; }
    // A roll angle is fed at all: by a sensor, or by the keys or a stick standing in for one.
    static bool hasRollInput() { return s.rollInput; }
    static float rollDegrees() { return s.rollDegrees; }
    static float gamepadAxis(GamepadAxis axis) { return s.axes[static_cast<size_t>(axis)]; }

    // --- fed by the back end or a script ---
    static void setKey(Key key, bool held);
    static void pointerDown(int pointerId, Vec2 position);
    static void pointerMove(int pointerId, Vec2 position);
    static void pointerUp(int pointerId, Vec2 position);
    // Ends every pointer (focus lost, device unplugged).
    static void cancelPointers();
    static void setRollDegrees(float degrees, bool fromSensor = true);
    static void setGamepadAxis(GamepadAxis axis, float value);
    static void endFrame();
    static void reset();

private:
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    static inline detail::InputState s{};
};

}  // namespace engine
