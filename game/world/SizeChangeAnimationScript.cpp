/*
 * Eases the local scale between two sizes, with back choosing the goal on each physics step.
 */
#include "game/world/SizeChangeAnimationScript.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"

namespace game {

void SizeChangeAnimationScript::start() { startScale = object().localScale(); }

void SizeChangeAnimationScript::fixedUpdate() {
    const float s = std::clamp(scaleSpeed, 0.0f, 1.0f);
    engine::SceneObject& o = object();
    if (!back) {
        const engine::Vec3 goal = startScale + scaleSize;
        o.setLocalScale(o.localScale() + (goal - o.localScale()) * s);
        // Easing only nears the goal, so a tolerance on x ends the leg: 0.5 away at 0.1 a step, it
        // turns after 44 steps.
        if (std::fabs(o.localScale().x - goal.x) < 0.005f) back = true;
    } else {
        o.setLocalScale(o.localScale() + (startScale - o.localScale()) * s);
        if (std::fabs(o.localScale().x - startScale.x) < 0.005f) back = false;
    }
}

}  // namespace game
