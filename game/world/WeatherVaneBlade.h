// A weather vane's (or wind turbine's) blade: turns about its own z axis by
// speed degrees every frame.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class WeatherVaneBlade : public engine::Component {
public:
    float speed = 1.0f;  // (degrees per frame)

    void update() override;
};

}  // namespace game
