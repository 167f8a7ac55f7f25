/*
 * Records the starting pitch and roll, then blends the world rotation towards a scaled-down pose.
 */
#include "game/world/RotateScript.h"

#include "platform/scene/SceneObject.h"

namespace game {

void RotateScript::start() { startRotation = engine::toEulerDegrees(object().worldRotation()); }

void RotateScript::update() {
    engine::SceneObject& o = object();
    const engine::Vec3 e = engine::toEulerDegrees(o.worldRotation());
    const engine::Quat q = engine::eulerDegrees(startRotation.x, e.y, startRotation.z);
    // The share applies to the heading too: with no pitch or roll, 90 degrees at 0.09 aims at 8.1.
    const engine::Quat righted = glm::slerp(engine::identityQuat(), q, rotateBackTime);
    o.setWorldRotation(glm::slerp(o.worldRotation(), righted, rotationTime));
}

}  // namespace game
