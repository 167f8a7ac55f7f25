/*
 * Remembers the marker's scale and place at start, then eases the scale toward the grown or the
 * resting size, with back choosing the target.
 */
#include "game/core/PositionAnimationScript.h"

#include <algorithm>
#include <cmath>

#include "game/core/Registry.h"
#include "platform/scene/SceneObject.h"

namespace game {

void PositionAnimationScript::start() {
    startScale = object().localScale();
    thisTransformPosition = object().worldPosition();
}

void PositionAnimationScript::update() {
    if (glm::distance(Registry::vehicleCurrentPosition, thisTransformPosition) > kActiveDistance) return;
    // A share above 1 would overshoot the target.
    const float t = std::clamp(scaleSpeed, 0.0f, 1.0f);
    engine::SceneObject& o = object();
    const engine::Vec3 scale = o.localScale();
    if (back) {
        o.setLocalScale(scale + (startScale - scale) * t);
        if (std::fabs(o.localScale().x - startScale.x) < 0.05f) back = false;
    } else {
        o.setLocalScale(scale + (startScale + scaleSize - scale) * t);
        // With the defaults the gap of 0.5 loses a tenth each frame and falls below 0.05 after 22
        // frames, which turns the pulse round. Only x is tested.
        if (std::fabs(o.localScale().x - startScale.x - scaleSize.x) < 0.05f) back = true;
    }
}

}  // namespace game
