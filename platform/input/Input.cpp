/*
 * Collects what is fed in between two frames into one shared state that game logic then reads.
 * Presses and releases are kept both as lasting state (held keys, listed touches) and as one-frame
 * edges and events. Feeding must come before the frame's logic and endFrame() after it, because
 * endFrame() clears the edges and drops finished touches.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace engine {

namespace {
// Indexed by the Key value, so the order must follow the enum; the assertion below checks only the
// number of names.
constexpr std::string_view kKeyNames[] = {"W",  "A",    "S",    "D",    "Space", "Escape", "Q",
                                          "E",  "F12",  "Up",   "Down", "Left",  "Right",  "Return"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));
}  // namespace

std::string_view keyName(Key key) { return kKeyNames[static_cast<size_t>(key)]; }

std::optional<Key> keyFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kKeyNames); ++i) {
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

const Touch* Input::findTouch(int fingerId) {
    for (const Touch& t : s.touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void Input::setKey(Key key, bool held) {
    const size_t i = idx(key);
    // Key repeats from the back end stop here, so an edge marks a real change. A press and release
    // within one frame leave both edges set and the key not held.
    if (s.held[i] == held) return;
    s.held[i] = held;
    (held ? s.down : s.up)[i] = true;
}

void Input::pointerDown(int pointerId, Vec2 position) {
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == pointerId; });
    if (it != s.touches.end()) {
        // A second press without a release: the first one ends here.
        pointerUp(pointerId, it->position);
        // pointerUp() only marks the touch as ended and leaves it in the list, so the old entry is
        // removed here to keep one touch per finger id.
        it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == pointerId; });
        if (it != s.touches.end()) s.touches.erase(it);
    }
    s.touches.push_back(Touch{pointerId, position, Vec2(0.0f), TouchPhase::Began});
    s.events.push_back({PointerEvent::Kind::Down, pointerId, position});
    if (pointerId == 0) {
        s.primaryDown = true;
        s.pointerPosition = position;
    }
}

void Input::pointerMove(int pointerId, Vec2 position) {
    if (pointerId == 0) {
        // Pointer 0 is followed even when it is not pressed, so a hovering mouse still yields
        // movement; only a live touch gets a Move event below.
        s.pointerDelta += position - s.pointerPosition;
        s.pointerPosition = position;
    }
    for (Touch& t : s.touches) {
        if (t.fingerId != pointerId || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        // Adds up over the frame: moves from x 10 to 14 and then to 20 give a delta of 10.
        t.deltaPosition += position - t.position;
        t.position = position;
        // A touch that began this frame keeps that phase, or readers would miss the press when a
        // move follows it at once.
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        s.events.push_back({PointerEvent::Kind::Move, pointerId, position});
        return;
    }
}

void Input::pointerUp(int pointerId, Vec2 position) {
    for (Touch& t : s.touches) {
        if (t.fingerId != pointerId || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.deltaPosition += position - t.position;
        t.position = position;
        t.phase = TouchPhase::Ended;
        s.events.push_back({PointerEvent::Kind::Up, pointerId, position});
        if (pointerId == 0) {
            s.primaryUp = true;
            s.pointerPosition = position;
        }
        return;
    }
}

void Input::cancelPointers() {
    for (Touch& t : s.touches) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Canceled;
        s.events.push_back({PointerEvent::Kind::Cancel, t.fingerId, t.position});
        // Primary users see the pointer let go, although the event list carries a Cancel and no
        // Up.
        if (t.fingerId == 0) s.primaryUp = true;
    }
}

void Input::setRollDegrees(float degrees, bool fromSensor) {
    s.rollDegrees = degrees;
    // Once a sensor has reported, the flag stays set until reset(), even if later angles come from
    // keys or a stick.
    s.rollSensor = s.rollSensor || fromSensor;
    s.rollInput = true;
}

void Input::setGamepadAxis(GamepadAxis axis, float value) { s.axes[static_cast<size_t>(axis)] = value; }

void Input::endFrame() {
    s.down.fill(false);
    s.up.fill(false);
    s.events.clear();
    s.primaryDown = false;
    s.primaryUp = false;
    s.pointerDelta = Vec2(0.0f);
    // Finished touches stay listed through the frame in which they ended, so logic can read that
    // phase once before they go.
    std::erase_if(s.touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
}

void Input::reset() { s = {}; }

}  // namespace engine
