// Keeps a brake caliper still inside its spinning wheel. The vehicle poses
// each wheel root (steering and spin) after the physics step; each frame
// after that, this turns the caliper back so that it follows the car and the
// steering but not the spin, and stays at the top rear of its rotor on
// both sides of the car.
#pragma once

#include "platform/math/Types.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace content {

class BrakeCaliperMount : public engine::Component {
public:
    engine::Ref<engine::WheelCollider> wheel;  // the wheel whose steering the caliper follows

    void lateUpdate() override;
};

}  // namespace content
