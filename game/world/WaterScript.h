// A water volume: the run ends with "CRASH..." when the player's car (its
// body on the "Player" layer) drives in. The car's own rescue from under the
// water is the vehicle's business (VehicleScript).
#pragma once

#include "platform/scene/Component.h"

namespace game {

class WaterScript : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
