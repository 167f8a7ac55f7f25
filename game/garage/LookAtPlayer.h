// Keeps an object (a sign, a 3D text) in a driving scene turned towards the
// player's vehicle about the vertical axis only, easing round at 2 × frame
// time per frame. Its back faces the vehicle, so a front-facing text reads
// towards it. Without a vehicle nothing turns.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace game {

class LookAtPlayer : public engine::Component {
public:
    engine::Vec3 targetPoint{0.0f};
    engine::Quat targetRotation = engine::identityQuat();

    void update() override;
};

}  // namespace game
