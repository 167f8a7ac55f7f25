// Where a world puts the player's car: when it starts it hands its own
// object (position and rotation) to the driving scene's controller, which
// stands the car's bottom point on it. Without a driving scene it does
// nothing.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class StartPosition : public engine::Component {
public:
    void start() override;
};

}  // namespace game
