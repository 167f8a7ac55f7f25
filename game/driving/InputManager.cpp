#include "game/driving/InputManager.h"

#include <algorithm>
#include <cmath>

#include "game/core/GameSettings.h"
#include "game/driving/SteeringWheel.h"

namespace game {

InputManager::Touches& InputManager::touches() {
    static Touches t;
    return t;
}

// Only a few controls are held at a time, and the game polls a few dozen
// names a frame: comparing the held names is cheaper than hashing the asked
// one. A larger registry is looked up by hash.
InputManager::Touches::iterator InputManager::findTouch(std::string_view name) {
    Touches& t = touches();
    if (t.size() > kScanLimit) return t.find(name);
    for (auto it = t.begin(); it != t.end(); ++it) {
        if (it->first == name) return it;
    }
    return t.end();
}

void InputManager::registerTouch(std::string_view name) {
    if (name.empty()) return;
    registerTouch(std::make_shared<ClickInfo>(std::string(name)));
}

void InputManager::registerTouch(const ClickInfoRef& info) {
    if (!info) return;
    registerTouch(info->gameObjectName, info);
}

void InputManager::registerTouch(std::string_view startsWith, const ClickInfoRef& info) {
    if (startsWith.empty() || !info) return;
    auto it = findTouch(startsWith);
    if (it == touches().end()) {
        touches().emplace(std::string(startsWith), info);
    } else {
        it->second = info;
    }
}

bool InputManager::unRegisterTouch(std::string_view gameObjectName) {
    auto it = findTouch(gameObjectName);
    if (it == touches().end()) return false;
    touches().erase(it);
    return true;
}

bool InputManager::getTouchBool(std::string_view name) { return findTouch(name) != touches().end(); }

bool InputManager::getSingleTouchBool(std::string_view name) {
    if (name.empty()) return false;
    return unRegisterTouch(name);
}

InputManager::ClickInfoRef InputManager::getTouchData(std::string_view name) {
    auto it = findTouch(name);
    return it == touches().end() ? nullptr : it->second;
}

InputManager::ClickInfoRef InputManager::getSingleTouchData(std::string_view name) {
    auto it = findTouch(name);
    if (it == touches().end()) return nullptr;
    ClickInfoRef info = std::move(it->second);
    touches().erase(it);
    return info;
}

float InputManager::getGyroRoll() {
    const float r = engine::Input::rollDegrees();
    if (r > 180.0f || r < -180.0f) return r >= 0.0f ? r - 360.0f : r + 360.0f;
    return r;
}

void InputManager::reset() {
    touches().clear();
    forward = 0.0f;
    left = 0.0f;
    roll = 0.0f;
    handBrake = 0.0f;
    frontLights = false;
    gasPedal = false;
    reversePedal = false;
}

size_t InputManager::registeredCount() { return touches().size(); }

float InputManager::tiltSteering(float gyroRoll) {
    const float s = std::fabs(gyroRoll) > 25.0f ? gyroRoll / -42.0f : gyroRoll / -75.0f;
    return std::clamp(s, -1.0f, 1.0f);
}

void InputManager::start() { frontLights = false; }

void InputManager::update() {
    using Type = GameSettings::controlType;
    const Type type = GameSettings::getControlType();
    // A finger on the on-screen wheel steers while it drags; the wheel has written roll itself.
    SteeringWheel* wheel = type == Type::SWheel ? steeringWheel.get() : nullptr;
    if (wheel && wheel->wheeling()) return;
    // The keys and a pad's stick ("Left" / "Right") steer in every control type;
    // with tilt chosen and neither held, the device's roll steers.
    mRoll = left;
    if (left == 0.0f && engine::Input::hasRollInput() && type == Type::Gyro) mRoll = tiltSteering(getGyroRoll());
    // The wheel turns with the keys, and stands at its centre without them.
    if (wheel) wheel->setAngle(mRoll * wheel->maxAngle);
    roll = mRoll;
}

}  // namespace game
