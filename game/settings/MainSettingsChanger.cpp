/*
 * Links two-way selectors for steering and speed units to the stored settings. A choice updates
 * the pair of switchers, stores the setting, reports it and clicks. On start the stored values are
 * turned back into selector positions without storing, reporting or clicking.
 */
#include "game/settings/MainSettingsChanger.h"

#include <string>

#include "game/core/GameSettings.h"
#include "game/garage/StateSwitcher.h"
#include "game/services/NativeController.h"
#include "game/services/SoundEffects.h"

namespace game {

void MainSettingsChanger::showPair(const engine::Ref<StateSwitcher>& active, const engine::Ref<StateSwitcher>& inactive,
                                   int index) {
    if (StateSwitcher* s = active.get()) s->SwitchState(index);
    // The inactive switcher gets the opposite state: index 0 gives it 1, index 1 gives it 0. Only
    // these two indices make sense here.
    if (StateSwitcher* s = inactive.get()) s->SwitchState(1 - index);
}

void MainSettingsChanger::changeControlType(int index) {
    showPair(activeControlTypeSelector, inactiveControlTypeSelector, index);
    // Position 0 stores the enum value 2 and position 1 stores 3. This offset and the cases in
    // start must agree, or the screen would open on the wrong choice.
    GameSettings::setControlType(static_cast<GameSettings::controlType>(index + 2));
    // The name is read back from the settings, so the event reports what they now hold.
    NativeController::trackEvent("Set " + std::string(enumName(GameSettings::getControlType())));
    SoundEffects::play(&SoundEffects::buttonClick2);
}

void MainSettingsChanger::changeSpeedUnit(int index) {
    showPair(activeSpeedUnitSelector, inactiveSpeedUnitSelector, index);
    // The offset is 1 here: position 0 stores the value 1, position 1 stores 2.
    GameSettings::setSpeedUnits(static_cast<GameSettings::speedUnits>(index + 1));
    NativeController::trackEvent("Set " + std::string(enumName(GameSettings::getSpeedUnits())));
    SoundEffects::play(&SoundEffects::buttonClick2);
}

void MainSettingsChanger::start() {
    switch (GameSettings::getControlType()) {
        case GameSettings::controlType::LRButtons:
            showPair(activeControlTypeSelector, inactiveControlTypeSelector, 0);
            break;
        case GameSettings::controlType::SWheel:
            showPair(activeControlTypeSelector, inactiveControlTypeSelector, 1);
            break;
        default: break;  // tilt: the scene's look, both unchosen
    }
    switch (GameSettings::getSpeedUnits()) {
        case GameSettings::speedUnits::KMH: showPair(activeSpeedUnitSelector, inactiveSpeedUnitSelector, 0); break;
        case GameSettings::speedUnits::MPH: showPair(activeSpeedUnitSelector, inactiveSpeedUnitSelector, 1); break;
        // Any other stored value leaves both switchers as the scene set them.
        default: break;
    }
}

}  // namespace game
