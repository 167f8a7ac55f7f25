/*
 * Makes its object the game manager's goal on start and reports "finish" when a Player-layer
 * collider enters.
 */
#include "game/core/FinishPositionScript.h"

#include "game/core/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"

namespace game {

void FinishPositionScript::start() {
    GameManager& gm = GameManager::instance();
    // Same drop as a checkpoint's goal: an object at height 10 gives 7.5.
    gm.goalPosition = object().worldPosition() - engine::Vec3(0.0f, 2.5f, 0.0f);
    gm.goalObject = &object();
}

void FinishPositionScript::onTriggerEnter(engine::Collider& other) {
    if (other.object().layer() != engine::Layers::nameToLayer("Player")) return;
    GameManager::instance().enterPositionEvent("finish");
}

}  // namespace game
