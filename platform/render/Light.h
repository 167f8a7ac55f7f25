// Lights: the directional sun (along its object's forward axis), and small
// point lights for headlights and brake lights.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace engine {

class Light : public Component {
public:
    enum class Kind { Directional, Point, Spot };
    Kind kind = Kind::Directional;
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;
    float range = 10.0f;      // (m) point and spot lights
    float spotAngle = 40.0f;  // (degrees) spot lights
    bool castShadows = false;
};

}  // namespace engine
