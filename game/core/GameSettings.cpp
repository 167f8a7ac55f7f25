/*
 * Keeps each setting in a static cache backed by a preference that holds the enumerator's name. A
 * getter answers from the cache, then from the stored text, and at last sets the default, so a
 * mere read can write a preference. None marks an empty cache, which is why reset() sends the next
 * read back to the preferences.
 */
#include "game/core/GameSettings.h"

#include "platform/prefs/Prefs.h"

namespace game {

void GameSettings::setControlType(controlType value) {
    currentControlTypeSetting = value;
    // The cache is already updated here, so a subscriber that reads it sees the new value, while
    // the stored text changes only after the subscribers have run.
    if (eventChangeControlType.hasSubscribers()) eventChangeControlType.raise();
    engine::Prefs::setString("ControlType", enumName(value));
}

GameSettings::controlType GameSettings::getControlType() {
    if (currentControlTypeSetting != controlType::None) return currentControlTypeSetting;
    const std::string stored = engine::Prefs::getString("ControlType", "");
    if (!stored.empty()) {
        if (auto parsed = enumFromName<controlType>(stored)) {
            currentControlTypeSetting = *parsed;
            return *parsed;
        }
    }
    // Going through the setter means that a first read with nothing stored also raises the change
    // event.
    setControlType(controlType::LRButtons);
    return controlType::LRButtons;
}

void GameSettings::setSpeedUnits(speedUnits value) {
    currentSpeedUnitsSetting = value;
    engine::Prefs::setString("SpeedUnits", enumName(value));
}

GameSettings::speedUnits GameSettings::getSpeedUnits() {
    if (currentSpeedUnitsSetting != speedUnits::None) return currentSpeedUnitsSetting;
    const std::string stored = engine::Prefs::getString("SpeedUnits", "");
    if (!stored.empty()) {
        if (auto parsed = enumFromName<speedUnits>(stored)) {
            currentSpeedUnitsSetting = *parsed;
            return *parsed;
        }
    }
    setSpeedUnits(speedUnits::KMH);
    return speedUnits::KMH;
}

void GameSettings::setPreference(std::string_view name, std::string_view value) { engine::Prefs::setString(name, value); }

std::string GameSettings::getPreference(std::string_view name) { return engine::Prefs::getString(name, ""); }

void GameSettings::reset() {
    eventChangeControlType.clear();
    unlockAll = false;
    currentControlTypeSetting = controlType::None;
    currentSpeedUnitsSetting = speedUnits::None;
    fullyDamageMinForce = 10.0f;
}

}  // namespace game
