/*
 * Eases a pedal picture between its start scale and 0.8 of it, with each subclass telling from
 * InputManager::forward whether its pedal is the active one.
 */
#include "game/driving/PedalScripts.h"

#include "game/driving/InputManager.h"
#include "platform/scene/SceneObject.h"

namespace game {

void PedalScript::start() { scale = object().localScale(); }

void PedalScript::update() {
    const bool active = isActive();
    const engine::Vec3 target = active ? scale * 0.8f : scale;
    const float rate = active ? 0.3f : 0.4f;
    const engine::Vec3 now = object().localScale();
    // From scale 1 a press gives 0.94 after one frame and 0.898 after two.
    object().setLocalScale(now + (target - now) * rate);
}

bool GasPedalScript::isActive() const { return InputManager::forward == 1.0f; }

bool ReversePedalScript::isActive() const { return InputManager::forward == -1.0f; }

}  // namespace game
