// Makes a course marker pulse: it grows by scaleSize and shrinks back, easing
// by scaleSpeed each frame, while the driven car is within 100 m of where the
// marker stood when it started. Farther markers cost one distance test a
// frame. The easing is per frame, so the pulse is quicker at higher frame rates.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace game {

class PositionAnimationScript : public engine::Component {
public:
    static constexpr float kActiveDistance = 100.0f;  // (m)

    engine::Vec3 scaleSize{0.5f, 0.5f, 0.5f};  // how much the marker grows
    float scaleSpeed = 0.1f;                   // [0, 1] share of the way covered per frame
    bool back = false;                         // shrinking back
    engine::Vec3 thisTransformPosition{0.0f};  // (m) world position at start
    engine::Vec3 startScale{1.0f};             // local scale at start

    void start() override;
    void update() override;
};

}  // namespace game
