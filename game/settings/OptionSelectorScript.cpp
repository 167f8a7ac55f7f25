/*
 * Moves a marker towards the option that matches a stored setting. The setting is read afresh on
 * each move, so a change made elsewhere redirects the marker on its next frame.
 */
#include "game/settings/OptionSelectorScript.h"

#include <algorithm>

#include "game/core/GameSettings.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"

namespace game {

engine::SceneObject* OptionSelectorScript::target() const {
    int index = -1;
    if (type == "controlType") {
        switch (GameSettings::getControlType()) {
            case GameSettings::controlType::LRButtons: index = 0; break;
            case GameSettings::controlType::SWheel: index = 1; break;
            case GameSettings::controlType::Gyro: index = 2; break;
            case GameSettings::controlType::None: break;
        }
    } else if (type == "speedUnits") {
        switch (GameSettings::getSpeedUnits()) {
            case GameSettings::speedUnits::MPH: index = 0; break;
            case GameSettings::speedUnits::KMH: index = 1; break;
            case GameSettings::speedUnits::None: break;
        }
    }
    // None, an unknown type and a list too short for the setting end here; the sign is tested
    // before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= options.size()) return nullptr;
    return options[static_cast<size_t>(index)].get();
}

void OptionSelectorScript::moveTowardsTarget() {
    const engine::SceneObject* goal = target();
    if (!goal) return;
    // Held to [0, 1] so that the marker cannot overshoot: at 0.5, an option 100 away is 50 away
    // after one frame and 25 after two.
    const float t = std::clamp(speed, 0.0f, 1.0f);
    engine::RectTransform* marker = object().getComponent<engine::RectTransform>();
    const engine::RectTransform* option = goal->getComponent<engine::RectTransform>();
    if (marker && option) {
        marker->anchoredPosition += t * (option->anchoredPosition - marker->anchoredPosition);
        return;
    }
    const engine::Vec3 p = object().worldPosition();
    object().setWorldPosition(p + t * (goal->worldPosition() + engine::Vec3(0.0f, 0.0f, 1.0f) - p));
}

void OptionSelectorScript::start() {
    engine::Log::verbose(object().name());
    moveTowardsTarget();
}

void OptionSelectorScript::update() { moveTowardsTarget(); }

}  // namespace game
