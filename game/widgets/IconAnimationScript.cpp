/*
 * Turns the icon's local rotation towards rotationTarget by a fraction per frame and picks a new
 * target at each arrival. animate sets the first target, update moves the icon and tests for
 * arrival, and nextTarget gives the following swing. Arriving at a zero target clears isAnimate
 * and sets a timer that calls animate again.
 */
#include "game/widgets/IconAnimationScript.h"

#include <cmath>

#include "platform/scene/SceneObject.h"

namespace game {

namespace {

// Normalised linear interpolation along the shorter way round.
engine::Quat nlerp(const engine::Quat& from, engine::Quat to, float t) {
    // A quaternion and its negative are the same rotation, so flipping the sign avoids turning the
    // long way round.
    if (glm::dot(from, to) < 0.0f) to = -to;
    const engine::Quat q(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                         from.z + (to.z - from.z) * t);
    return glm::normalize(q);
}

}  // namespace

void IconAnimationScript::animate() {
    rotationTarget = {0.0f, 0.0f, animationMagnitude};
    isAnimate = true;
}

engine::Vec3 IconAnimationScript::nextTarget(const engine::Vec3& target) const {
    // With a step of 10, -45 gives -4.5 + 45 = 40.5, and that gives -36.45.
    const engine::Vec3 next = target / extinctionStep - target;
    return glm::length(next) <= 2.0f ? engine::Vec3(0.0f) : next;
}

void IconAnimationScript::start() {
    defaultRotarion = object().localRotation();
    invoke([this] { animate(); }, animationaStartDelay);
}

void IconAnimationScript::update() {
    if (!isAnimate) return;
    const engine::Quat goal = engine::eulerDegrees(rotationTarget.x, rotationTarget.y, rotationTarget.z);
    object().setLocalRotation(nlerp(object().localRotation(), goal, animationSpeed));

    const float z = engine::toEulerDegrees(object().localRotation()).z;  // [0, 360)
    // An icon standing at -45 reads as 315, so the second test takes off 360 to match negative
    // targets.
    if (std::abs(z - rotationTarget.z) > 1.5f && std::abs(z - 360.0f - rotationTarget.z) > 1.5f) return;

    if (glm::dot(rotationTarget, rotationTarget) < 1e-10f) {
        isAnimate = false;
        invoke([this] { animate(); }, timeInatervalBetweenAnimations);
        return;
    }
    rotationTarget = nextTarget(rotationTarget);
}

}  // namespace game
