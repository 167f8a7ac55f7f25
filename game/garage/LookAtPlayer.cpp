/*
 * Takes the level direction to the current vehicle and turns the object part of the way towards
 * facing opposite to it.
 */
#include "game/garage/LookAtPlayer.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "game/core/GameScript.h"
#include "platform/time/Time.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

void LookAtPlayer::update() {
    const GameScript* game = GameScript::instance;
    const engine::VehicleController* vehicle = game ? game->currentVehicleController.get() : nullptr;
    if (!vehicle) return;
    engine::SceneObject& self = object();
    const engine::Vec3 at = vehicle->object().worldPosition();
    const engine::Vec3 own = self.worldPosition();
    // Dropping the height difference keeps the object upright when the vehicle is above or below
    // it.
    targetPoint = {at.x - own.x, 0.0f, at.z - own.z};
    if (glm::dot(targetPoint, targetPoint) < 1e-12f) return;  // standing on the vehicle: no way to face
    targetRotation = glm::quatLookAtLH(glm::normalize(-targetPoint), engine::Vec3(0.0f, 1.0f, 0.0f));
    // A 0.02 s frame covers 4 % of the remaining turn; the clamp keeps frames over half a second
    // from turning too far.
    const float t = std::clamp(2.0f * engine::Time::deltaTime(), 0.0f, 1.0f);
    self.setWorldRotation(glm::slerp(self.worldRotation(), targetRotation, t));
}

}  // namespace game
