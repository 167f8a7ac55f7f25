/*
 * Keeps the minimap choice in the preference store; every setEnabled call is reported, even one
 * that changes nothing.
 */
#include "game/settings/MinimapSetting.h"

#include "game/services/NativeController.h"
#include "platform/prefs/Prefs.h"

namespace game {

bool MinimapSetting::enabled() { return engine::Prefs::getInt(kKey, 1) != 0; }

void MinimapSetting::setEnabled(bool on) {
    engine::Prefs::setInt(kKey, on ? 1 : 0);
    NativeController::trackEvent(on ? "Set Minimap On" : "Set Minimap Off");
}

}  // namespace game
