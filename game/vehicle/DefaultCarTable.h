// The default car table: the fifteen car models of the game with their fixed
// attributes, in the order the garage builds them. MainMenuManager fills its
// wheelAttributes from it on construction.
#pragma once

#include <vector>

#include "game/vehicle/CarDataHolder.h"

namespace game {

// Fresh records of the fifteen cars, in table order.
std::vector<CarDataHolder> defaultCarTable();

}  // namespace game
