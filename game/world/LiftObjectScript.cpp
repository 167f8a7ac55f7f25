/*
 * Moves the object back and forth between from and to, covering a liftSpeed share of the remaining
 * way per update.
 */
#include "game/world/LiftObjectScript.h"

#include <algorithm>

namespace game {

void LiftObjectScript::start() {
    objectToLift = &object();
    object().setWorldPosition(from);
    dynamicPosition = to;
}

void LiftObjectScript::update() {
    engine::SceneObject& o = object();
    const float t = std::clamp(liftSpeed, 0.0f, 1.0f);
    const engine::Vec3 p = o.worldPosition() + (dynamicPosition - o.worldPosition()) * t;
    o.setWorldPosition(p);
    // The steps shrink near the end, so coming within kTurnDistance counts as arrival.
    if (glm::distance(p, to) < kTurnDistance) {
        dynamicPosition = from;
    } else if (glm::distance(p, from) < kTurnDistance) {
        dynamicPosition = to;
    }
}

}  // namespace game
