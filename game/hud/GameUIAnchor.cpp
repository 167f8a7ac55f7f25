/*
 * Sets an object's world x to half the screen's aspect ratio on either side of zero, and turns
 * pedal button events into flags on InputManager.
 */
#include "game/hud/GameUIAnchor.h"

#include "game/driving/InputManager.h"
#include "platform/log/Log.h"
#include "platform/machine/Machine.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace game {

void GameUIAnchor::doRefresh() {
    const engine::Machine& m = engine::Engine::current().machine();
    // A height of 0 gives 1 instead of a division by zero; 1920 by 1080 gives about 1.78, which
    // puts the edges at x = ±0.89.
    ratio = m.screenHeight() > 0 ? static_cast<float>(m.screenWidth()) / static_cast<float>(m.screenHeight()) : 1.0f;
    engine::Vec3 p = object().worldPosition();
    if (right) p.x = ratio * 0.5f;
    if (left) p.x = ratio * -0.5f;
    object().setWorldPosition(p);
}

void GameUIAnchor::start() {
    doRefresh();
    if (refresh) invokeRepeating([this] { doRefresh(); }, 1.0f, 1.0f);
}

void GameUIEventController::gasPedal() {
    engine::Log::verbose("gas");
    InputManager::gasPedal = true;
}

void GameUIEventController::reversePedal() {
    engine::Log::verbose("reverse");
    InputManager::reversePedal = true;
}

}  // namespace game
