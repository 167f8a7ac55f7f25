// A self-righting prop (a sign that swings back after being hit): each frame
// it eases towards a pose a small share (rotateBackTime) of the way from no
// rotation to its start pitch and roll at its current heading, so a prop
// placed unturned settles back upright.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace game {

class RotateScript : public engine::Component {
public:
    engine::Vec3 startRotation{0.0f};  // (degrees) Euler angles at start, 0…360
    float rotationTime = 0.06f;        // [0, 1] share of the way to the righted pose per frame
    float rotateBackTime = 0.09f;      // [0, 1] how much of the start pose that pose holds
    float rotationStep = 5.0f;         // a setting nothing reads

    void start() override;
    void update() override;
};

}  // namespace game
