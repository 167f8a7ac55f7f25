#include "game/driving/InputManager.h"

namespace game {

InputManager::Touches& InputManager::touches() {
    static Touches t;
    return t;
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
    auto it = touches().find(startsWith);
    if (it == touches().end()) {
        touches().emplace(std::string(startsWith), info);
    } else {
        it->second = info;
    }
}

bool InputManager::unRegisterTouch(std::string_view gameObjectName) {
    auto it = touches().find(gameObjectName);
    if (it == touches().end()) return false;
    touches().erase(it);
    return true;
}

bool InputManager::getTouchBool(std::string_view name) { return touches().find(name) != touches().end(); }

bool InputManager::getSingleTouchBool(std::string_view name) {
    if (name.empty()) return false;
    return unRegisterTouch(name);
}

InputManager::ClickInfoRef InputManager::getTouchData(std::string_view name) {
    auto it = touches().find(name);
    return it == touches().end() ? nullptr : it->second;
}

InputManager::ClickInfoRef InputManager::getSingleTouchData(std::string_view name) {
    auto it = touches().find(name);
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

}  // namespace game
