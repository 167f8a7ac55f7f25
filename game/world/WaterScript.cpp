/*
 * Turns a trigger entry into a GameManager death action; the layer test keeps other objects from
 * ending the run.
 */
#include "game/world/WaterScript.h"

#include "game/core/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"

namespace game {

void WaterScript::onTriggerEnter(engine::Collider& other) {
    if (other.object().layer() == engine::Layers::nameToLayer("Player"))
        GameManager::instance().doDeathAction("CRASH...");
}

}  // namespace game
