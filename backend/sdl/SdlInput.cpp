/*
 * Turns SDL events into two outputs: engine::Input state, set while events are handled, and named
 * controls, told to the sink only when publishControls runs. handleEvent sorts events to the key,
 * pad, pointer, sensor and focus code. Bindings from the ControlMap go through sourcePressed and
 * sourceReleased, which only count holders and note a press. Held flags per key, button and axis
 * binding make a source count once per press, and losing focus releases through the same path, so
 * the counts stay balanced. beginFrame eases a roll from keys and stick until the first
 * accelerometer reading arrives.
 */
#include "backend/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/machine/AppLifecycle.h"

namespace backend {

namespace {

constexpr float kPi = 3.14159265358979f;

struct KeyName {
    SDL_Scancode scancode;
    engine::Key key;
};
// Escape and Return each have two rows, so one scancode's state does not settle the engine key's
// state; setKey looks at every row of that key.
constexpr KeyName kKeys[] = {
    {SDL_SCANCODE_W, engine::Key::W},           {SDL_SCANCODE_A, engine::Key::A},
    {SDL_SCANCODE_S, engine::Key::S},           {SDL_SCANCODE_D, engine::Key::D},
    {SDL_SCANCODE_SPACE, engine::Key::Space},   {SDL_SCANCODE_ESCAPE, engine::Key::Escape},
    {SDL_SCANCODE_AC_BACK, engine::Key::Escape}, {SDL_SCANCODE_Q, engine::Key::Q},
    {SDL_SCANCODE_E, engine::Key::E},           {SDL_SCANCODE_F12, engine::Key::F12},
    {SDL_SCANCODE_UP, engine::Key::Up},         {SDL_SCANCODE_DOWN, engine::Key::Down},
    {SDL_SCANCODE_LEFT, engine::Key::Left},     {SDL_SCANCODE_RIGHT, engine::Key::Right},
    {SDL_SCANCODE_RETURN, engine::Key::Return}, {SDL_SCANCODE_KP_ENTER, engine::Key::Return},
};

// Sint16 reaches -32768, which would give slightly less than -1 here; the clamp keeps the range
// even.
float axisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

bool isTrigger(int axis) {
    return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

bool isVertical(int axis) { return axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY; }

}  // namespace

// Resolves binding names to indices in m_controls once. Bindings with the same name get the same
// index, which is how their holders are counted together. The index vectors run parallel to the
// map's vectors, so bindings must not be added or reordered later.
SdlInput::SdlInput(ControlMap map, ControlSink sink, TiltSettings tilt)
    : m_map(std::move(map)), m_sink(std::move(sink)), m_tilt(tilt) {
    // Kept well below 1 because applyDeadZone divides by 1 - deadZone.
    m_map.deadZone = std::clamp(m_map.deadZone, 0.0f, 0.9f);
    for (const auto& k : m_map.keys) m_keyControl.push_back(controlIndex(k.name));
    for (const auto& b : m_map.buttons) m_buttonControl.push_back(controlIndex(b.name));
    for (const auto& a : m_map.axes) m_axisControl.push_back(controlIndex(a.name));
}

SdlInput::~SdlInput() {
    for (auto& [id, p] : m_pads) {
        if (p.controller) SDL_GameControllerClose(p.controller);
    }
    for (auto& [id, s] : m_accelerometers) {
        if (s) SDL_SensorClose(s);
    }
}

// Finds the name or adds it. Callers keep an index, not a pointer, because push_back may move the
// elements.
int SdlInput::controlIndex(const std::string& name) {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i].name == name) return static_cast<int>(i);
    }
    m_controls.push_back(ControlState{name});
    return static_cast<int>(m_controls.size() - 1);
}

void SdlInput::openSensors() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        SDL_Sensor* s = SDL_SensorOpen(i);
        if (!s) continue;
        // Keyed by instance id, which sensor events carry, not by the device index i used for
        // opening.
        m_accelerometers[SDL_SensorGetInstanceID(s)] = s;
        engine::Log::infof("accelerometer: {} (tilt steering follows it)", SDL_SensorGetName(s) ? SDL_SensorGetName(s) : "?");
    }
}

// emplace leaves an existing entry alone, so an opened handle is not replaced by nullptr and is
// still closed in the destructor.
void SdlInput::addAccelerometer(SDL_SensorID id) { m_accelerometers.emplace(id, nullptr); }

void SdlInput::setViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    m_drawableWidth = std::max(1, drawableWidth);
    m_drawableHeight = std::max(1, drawableHeight);
    // A 1280 wide window with a 2560 wide drawable gives 2, so x = 100 becomes pixel 200. A window
    // size of 0 falls back to 1 instead of dividing by it.
    m_scaleX = windowWidth > 0 ? static_cast<float>(m_drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
    m_scaleY = windowHeight > 0 ? static_cast<float>(m_drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
}

// Stored axis values are not recomputed; the new zone counts from each axis' next event.
void SdlInput::setDeadZone(float deadZone) { m_map.deadZone = std::clamp(deadZone, 0.0f, 0.9f); }

bool SdlInput::keyFor(SDL_Scancode scancode, engine::Key& outKey) {
    for (const KeyName& k : kKeys) {
        if (k.scancode == scancode) {
            outKey = k.key;
            return true;
        }
    }
    return false;
}

float SdlInput::applyDeadZone(float value, float deadZone) {
    const float a = std::fabs(value);
    if (a <= deadZone) return 0.0f;
    // With a dead zone of 0.2, a reading of 0.6 gives 0.4 / 0.8 = 0.5. The output grows from 0 at
    // the edge of the zone instead of jumping to 0.2.
    const float stretched = std::min(1.0f, (a - deadZone) / (1.0f - deadZone));
    return value < 0.0f ? -stretched : stretched;
}

float SdlInput::rollFromAcceleration(float x, float y) {
    // In landscape the device's +x axis points up: at rest the reading is
    // (+g, 0). Turned counter-clockwise by r, "up" seen from the device turns
    // the other way: (g cos r, −g sin r).
    if (x == 0.0f && y == 0.0f) return 0.0f;
    // Turned by 30° the reading is about (0.87g, -0.5g), and atan2(0.5g, 0.87g) gives 30°. Only
    // the ratio matters, so the unit of the reading does not.
    return std::atan2(-y, x) * 180.0f / kPi;
}

engine::Vec2 SdlInput::windowToPixels(float x, float y) const { return {x * m_scaleX, y * m_scaleY}; }

// --- named controls ---

void SdlInput::sourcePressed(int control, ControlMode mode) {
    ControlState& c = m_controls[static_cast<size_t>(control)];
    ++c.holders;
    if (mode == ControlMode::Hold) ++c.holdHolders;
    // Set by every source, so a second source pressing a name already held makes the sink hear
    // held again, in Press mode too.
    c.pressEdge = true;
}

void SdlInput::sourceReleased(int control, ControlMode mode) {
    ControlState& c = m_controls[static_cast<size_t>(control)];
    // Stops at 0: a negative count would never match the holders == 0 test in publishControls, and
    // the release would not be told.
    if (c.holders > 0) --c.holders;
    if (mode == ControlMode::Hold && c.holdHolders > 0) --c.holdHolders;
}

void SdlInput::publishControls() {
    // Calling an empty std::function would throw.
    if (!m_sink) return;
    for (ControlState& c : m_controls) {
        if (c.pressEdge) {
            // Also a press released again before this publish: it is said
            // held now and released at the next one, so the game sees it.
            c.pressEdge = false;
            c.published = true;
            m_sink(c.name, true);
        } else if (c.holdHolders > 0) {
            // Repeats only for Hold sources. A name held by Press sources alone reaches no branch
            // here and stays quiet until the last holder lets go.
            m_sink(c.name, true);
        } else if (c.holders == 0 && c.published) {
            // Clearing the flag makes the release a single call. With two sources on one name,
            // releasing the first leaves holders at 1 and says nothing; releasing the second
            // brings it to 0 and tells the sink.
            c.published = false;
            m_sink(c.name, false);
        }
    }
}

// --- keys ---

void SdlInput::setKey(SDL_Scancode scancode, bool held) {
    // The range test must come before the array access. Dropping an unchanged state keeps one key
    // from being counted twice as a holder.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES || m_keysHeld[scancode] == held) return;
    // Stored before the scan of kKeys below, which must see the new state.
    m_keysHeld[scancode] = held;
    engine::Key key{};
    if (keyFor(scancode, key)) {
        // Escape and the back key are one engine key: it stays held while either is.
        bool anyHeld = false;
        for (const KeyName& k : kKeys) anyHeld = anyHeld || (k.key == key && m_keysHeld[k.scancode]);
        engine::Input::setKey(key, anyHeld);
    }
    // No early exit: one key may feed several controls.
    for (size_t i = 0; i < m_map.keys.size(); ++i) {
        if (m_map.keys[i].key != scancode) continue;
        if (held) {
            sourcePressed(m_keyControl[i], m_map.keys[i].mode);
        } else {
            sourceReleased(m_keyControl[i], m_map.keys[i].mode);
        }
    }
}

// --- gamepads ---

SdlInput::Pad& SdlInput::pad(SDL_JoystickID id) {
    auto it = m_pads.find(id);
    if (it == m_pads.end()) {
        it = m_pads.emplace(id, Pad{}).first;
        // Sized to the bindings here because padAxis indexes it by binding number, even for a pad
        // first seen through an axis event.
        it->second.axisBindingHeld.assign(m_map.axes.size(), false);
    }
    return it->second;
}

void SdlInput::padButton(SDL_JoystickID id, int button, bool held) {
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return;
    Pad& p = pad(id);
    if (p.buttons[static_cast<size_t>(button)] == held) return;
    p.buttons[static_cast<size_t>(button)] = held;
    for (size_t i = 0; i < m_map.buttons.size(); ++i) {
        if (m_map.buttons[i].button != button) continue;
        if (held) {
            sourcePressed(m_buttonControl[i], m_map.buttons[i].mode);
        } else {
            sourceReleased(m_buttonControl[i], m_map.buttons[i].mode);
        }
    }
}

void SdlInput::padAxis(SDL_JoystickID id, int axis, float raw) {
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
    Pad& p = pad(id);
    float v = applyDeadZone(raw, m_map.deadZone);
    if (isVertical(axis)) v = -v;  // SDL's sticks are positive downwards
    // Triggers have no negative side.
    if (isTrigger(axis)) v = std::max(0.0f, v);
    p.axes[static_cast<size_t>(axis)] = v;
    for (size_t i = 0; i < m_map.axes.size(); ++i) {
        const ControlMap::AxisBinding& b = m_map.axes[i];
        if (b.axis != axis) continue;
        // v is already flipped, so direction +1 on a vertical axis means up. With direction -1 and
        // threshold 0.5, v = -0.6 gives 0.6 and is held. The small floor keeps a threshold of 0
        // from counting as held at rest.
        const bool held = v * b.direction >= std::max(b.threshold, 1e-3f);
        if (held == p.axisBindingHeld[i]) continue;
        p.axisBindingHeld[i] = held;
        if (held) {
            sourcePressed(m_axisControl[i], ControlMode::Hold);
        } else {
            sourceReleased(m_axisControl[i], ControlMode::Hold);
        }
    }
    updateEngineAxes();
}

// Gives back only this pad's holds, since a key or another pad may hold the same names. Cleared
// flags also make a later button-up event a no-op in padButton. Engine axes are not refreshed
// here; callers run updateEngineAxes afterwards.
void SdlInput::releasePad(Pad& p) {
    for (size_t b = 0; b < p.buttons.size(); ++b) {
        if (!p.buttons[b]) continue;
        p.buttons[b] = false;
        for (size_t i = 0; i < m_map.buttons.size(); ++i) {
            if (m_map.buttons[i].button == static_cast<int>(b))
                sourceReleased(m_buttonControl[i], m_map.buttons[i].mode);
        }
    }
    for (size_t i = 0; i < p.axisBindingHeld.size(); ++i) {
        if (!p.axisBindingHeld[i]) continue;
        p.axisBindingHeld[i] = false;
        sourceReleased(m_axisControl[i], ControlMode::Hold);
    }
    p.axes.fill(0.0f);
}

void SdlInput::removePad(SDL_JoystickID id) {
    auto it = m_pads.find(id);
    if (it == m_pads.end()) return;
    // Must come before the erase: the held flags go with the pad, and its holds would stay
    // counted.
    releasePad(it->second);
    if (it->second.controller) {
        engine::Log::infof("gamepad disconnected: {}", SDL_GameControllerName(it->second.controller)
                                                           ? SDL_GameControllerName(it->second.controller)
                                                           : "?");
        SDL_GameControllerClose(it->second.controller);
    }
    m_pads.erase(it);
    updateEngineAxes();
}

void SdlInput::updateEngineAxes() {
    // Several pads: each axis follows the pad that pushes it furthest.
    constexpr engine::GamepadAxis kAxes[SDL_CONTROLLER_AXIS_MAX] = {
        engine::GamepadAxis::LeftX,  engine::GamepadAxis::LeftY,       engine::GamepadAxis::RightX,
        engine::GamepadAxis::RightY, engine::GamepadAxis::TriggerLeft, engine::GamepadAxis::TriggerRight};
    // a indexes both kAxes and Pad::axes, so kAxes must keep the order of SDL's axis numbers.
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        float best = 0.0f;
        for (const auto& [id, p] : m_pads) {
            const float v = p.axes[static_cast<size_t>(a)];
            // Compares size but keeps the sign: -0.8 on one pad wins over 0.5 on another. On a tie
            // the pad with the lower id stays.
            if (std::fabs(v) > std::fabs(best)) best = v;
        }
        engine::Input::setGamepadAxis(kAxes[a], best);
    }
}

// --- pointers ---

int SdlInput::fingerPointer(SDL_FingerID finger, bool create) {
    if (auto it = m_fingers.find(finger); it != m_fingers.end()) return it->second;
    // Reached for a finger forgotten by releaseAll; handleEvent drops its motion and lift because
    // -1 is not above 0.
    if (!create) return -1;
    // The lowest free pointer; pointer 0 is the mouse.
    int id = 1;
    while (std::any_of(m_fingers.begin(), m_fingers.end(), [id](const auto& f) { return f.second == id; })) ++id;
    // With pointers 1 and 3 in use, a new finger gets 2.
    m_fingers[finger] = id;
    return id;
}

// --- focus ---

void SdlInput::releaseAll() {
    engine::Input::cancelPointers();
    m_fingers.clear();
    // A button-up arriving after the cancel is then ignored instead of ending a pointer that is
    // already gone.
    m_mouseDown = false;
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        // Goes through setKey while the flag is still set, so both the engine key and the bound
        // controls are released.
        if (m_keysHeld[static_cast<size_t>(sc)]) setKey(static_cast<SDL_Scancode>(sc), false);
    }
    for (auto& [id, p] : m_pads) releasePad(p);
    updateEngineAxes();
}

void SdlInput::setFocus(bool focused, bool minimised) {
    const bool wasPaused = paused();
    m_focused = focused;
    m_minimised = minimised;
    // Runs only on the step from running to paused: minimising a window that has already lost
    // focus does not release again. Restoring it without focus leaves it paused.
    if (paused() && !wasPaused) releaseAll();
    engine::AppLifecycle::setPaused(paused());
}

// --- events ---

bool SdlInput::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // After releaseAll a key may still be physically down; its repeats would look like a
            // new press to setKey.
            if (e.key.repeat) return true;
            setKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
            return true;

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            const engine::Vec2 p = windowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                m_mouseDown = true;
                engine::Input::pointerDown(0, p);
            } else if (m_mouseDown) {
                m_mouseDown = false;
                engine::Input::pointerUp(0, p);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            engine::Input::pointerMove(0, windowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            // SDL gives touches as fractions of the window, so they scale by the drawable size
            // rather than m_scaleX: 0.5 of 1280 is pixel 640.
            const engine::Vec2 p{std::clamp(e.tfinger.x, 0.0f, 1.0f) * static_cast<float>(m_drawableWidth),
                                 std::clamp(e.tfinger.y, 0.0f, 1.0f) * static_cast<float>(m_drawableHeight)};
            if (e.type == SDL_FINGERDOWN) {
                engine::Input::pointerDown(fingerPointer(e.tfinger.fingerId, true), p);
            } else if (const int id = fingerPointer(e.tfinger.fingerId, false); id > 0) {
                if (e.type == SDL_FINGERMOTION) {
                    engine::Input::pointerMove(id, p);
                } else {
                    engine::Input::pointerUp(id, p);
                    // Erased only after the up is sent; this frees the pointer number for the next
                    // finger.
                    m_fingers.erase(e.tfinger.fingerId);
                }
            }
            return true;
        }

        case SDL_CONTROLLERDEVICEADDED: {
            // For this event which is a device index; the other controller events carry the
            // instance id that keys m_pads.
            SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
            if (!gc) return true;
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
            Pad& p = pad(id);
            if (p.controller) {
                SDL_GameControllerClose(gc);  // already open (SDL's close is counted)
            } else {
                p.controller = gc;
                engine::Log::infof("gamepad connected: {}", SDL_GameControllerName(gc) ? SDL_GameControllerName(gc) : "?");
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: removePad(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            padButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION: padAxis(e.caxis.which, e.caxis.axis, axisValue(e.caxis.value)); return true;

        case SDL_SENSORUPDATE: {
            // Drops sensors that were not registered, such as a gyroscope.
            if (!m_accelerometers.count(e.sensor.which)) return true;
            const float r = rollFromAcceleration(e.sensor.data[0], e.sensor.data[1]);
            if (!m_sensorSeen) {
                // The first reading is taken whole, so the roll does not swing in from 0.
                m_sensorRoll = r;
            } else {
                // Smooth across the ±180° fold by easing along the shorter way.
                float d = r - m_sensorRoll;
                // From 179° to a reading of -173° the difference is -352°, which becomes 8°. With
                // a weight of 0.25 the roll moves to 181° and is folded to -179°.
                if (d > 180.0f) d -= 360.0f;
                if (d < -180.0f) d += 360.0f;
                m_sensorRoll += d * std::clamp(m_tilt.sensorSmoothing, 0.0f, 1.0f);
                if (m_sensorRoll > 180.0f) m_sensorRoll -= 360.0f;
                if (m_sensorRoll < -180.0f) m_sensorRoll += 360.0f;
            }
            m_sensorSeen = true;
            engine::Input::setRollDegrees(m_sensorRoll, true);
            return true;
        }

        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: setFocus(false, m_minimised); return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED: setFocus(true, m_minimised); return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: setFocus(m_focused, true); return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED: setFocus(m_focused, false); return true;
                default: return false;
            }
        // Treated like minimising: the focus flag is left as it was.
        case SDL_APP_WILLENTERBACKGROUND: setFocus(m_focused, true); return true;
        case SDL_APP_DIDENTERFOREGROUND: setFocus(m_focused, false); return true;
        default: return false;
    }
}

void SdlInput::beginFrame(double dt) {
    if (m_sensorSeen) return;  // a real sensor sets the roll
    float target = 0.0f;
    if (m_keysHeld[SDL_SCANCODE_Q]) target += m_tilt.maxDegrees;
    if (m_keysHeld[SDL_SCANCODE_E]) target -= m_tilt.maxDegrees;
    // The right stick pushed right turns the device clockwise (negative roll).
    target -= engine::Input::gamepadAxis(engine::GamepadAxis::RightX) * m_tilt.maxDegrees;
    // Q together with the stick fully left adds up to twice maxDegrees, so the sum is limited
    // again. Q and E together cancel out.
    target = std::clamp(target, -m_tilt.maxDegrees, m_tilt.maxDegrees);
    // Exponential easing makes the motion independent of the frame rate: two steps of half the
    // time move as far as one whole step. At 8 per second and dt = 1/60, k is about 0.125. A
    // negative dt counts as 0.
    const float k = 1.0f - std::exp(-m_tilt.easePerSecond * static_cast<float>(std::max(0.0, dt)));
    m_roll += (target - m_roll) * k;
    // Easing only approaches 0, so the small rest is cut off.
    if (target == 0.0f && std::fabs(m_roll) < 0.05f) m_roll = 0.0f;
    engine::Input::setRollDegrees(m_roll, false);
}

}  // namespace backend
