// An icon that wobbles about its screen (z) axis at intervals: a swing to
// animationMagnitude degrees, then each next swing the last one ÷
// extinctionStep minus the last one (−0.9 times it with 10), until a swing of
// 2° or less becomes 0 and the icon settles back and rests
// timeInatervalBetweenAnimations seconds. Each frame the rotation closes the
// fraction animationSpeed of the way to the swing's angle (per frame, not per
// second), and a swing ends once the angle is within 1.5° of it.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace game {

class IconAnimationScript : public engine::Component {
public:
    float animationSpeed = 0.1f;         // [0, 1] share of the way per frame
    float animationMagnitude = -45.0f;   // (degrees) the first swing
    float animationaStartDelay = 1.0f;   // (s) before the first swing
    float extinctionStep = 10.0f;        // decay divisor of each next swing
    float timeInatervalBetweenAnimations = 3.0f;  // (s) rest between wobbles
    engine::Quat defaultRotarion = engine::identityQuat();  // the local rotation at start (kept, not used)
    engine::Vec3 rotationTarget{0.0f};  // (degrees) the swing's Euler angles
    bool isAnimate = true;
    float currentAngle = 0.0f;  // not used

    void animate();
    // The swing after `target`: target ÷ extinctionStep − target, and 0 once that is 2° or less.
    engine::Vec3 nextTarget(const engine::Vec3& target) const;

    void start() override;
    void update() override;
};

}  // namespace game
