/*
 * Ramps a wheel's speed between two bounds and applies it as a turn; the speed and its direction
 * carry over from frame to frame.
 */
#include "game/world/MenuWheelScript.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace game {

void MenuWheelScript::start() { currentRotationSpeed = rotationSpeed.x; }

void MenuWheelScript::update() {
    const float lowest = std::min(rotationSpeed.x, rotationSpeed.y);
    const float highest = std::max(rotationSpeed.x, rotationSpeed.y);
    currentRotationSpeed += isSpeedIncreasing ? speedChangeValue : -speedChangeValue;
    currentRotationSpeed = std::clamp(currentRotationSpeed, lowest, highest);
    // The clamp returns the bound itself, so exact equality works: from 100 at 1 a frame, 1000 is
    // reached after 900 updates.
    if (currentRotationSpeed == lowest || currentRotationSpeed == highest) isSpeedIncreasing = !isSpeedIncreasing;
    const float angle = -currentRotationSpeed * engine::Time::deltaTime();
    engine::SceneObject& o = object();
    o.setLocalRotation(o.localRotation() * glm::angleAxis(glm::radians(angle), engine::Vec3(1, 0, 0)));
}

}  // namespace game
