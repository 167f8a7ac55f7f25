// A spinning wheel on a menu backdrop: its spin speeds up from the lowest to
// the highest speed by speedChangeValue a frame, then slows down again, and
// so on (a frame-counted ramp, quicker at higher frame rates); it turns
// about its own x axis.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace game {

class MenuWheelScript : public engine::Component {
public:
    engine::Vec2 rotationSpeed{100.0f, 1000.0f};  // (degrees/s) x lowest, y highest
    float speedChangeValue = 1.0f;               // (degrees/s) per frame
    bool isSpeedIncreasing = true;
    float currentRotationSpeed = 0.0f;           // (degrees/s)

    void start() override;
    void update() override;
};

}  // namespace game
