// A currency bonus to drive through: how much of which currency it gives and
// the effect shown where it is picked up. Data only; the vehicle collects it
// (VehicleScript).
//
// Expected object: the bonus's root with, as a child, the trigger volume
// tagged "Bonuses" that carries this component; collecting the bonus
// destroys the root.
#pragma once

#include <cstdint>
#include <string>

#include "game/core/Enums.h"
#include "platform/scene/Component.h"

namespace game {

class GiveBonusesScript : public engine::Component {
public:
    Enums::Currency bonusType = Enums::Currency::Money;
    std::int32_t quantity = 0;
    std::string particle;  // resource path of the pick-up effect; empty for none
};

}  // namespace game
