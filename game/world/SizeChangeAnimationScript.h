// A pulsing prop: each physics step its scale eases towards its first scale
// plus scaleSize, then back, turning round within 0.005 of either end.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace game {

class SizeChangeAnimationScript : public engine::Component {
public:
    engine::Vec3 scaleSize{0.5f, 0.5f, 0.5f};
    float scaleSpeed = 0.1f;  // [0, 1] share of the way per physics step
    bool back = false;        // shrinking back
    engine::Vec3 startScale{1.0f};

    void start() override;
    void fixedUpdate() override;
};

}  // namespace game
