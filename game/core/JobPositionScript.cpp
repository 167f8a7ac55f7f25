#include "game/core/JobPositionScript.h"

namespace game {

float JobPositionScript::Job::getItemMassPercentage() const {
    switch (item) {
        case ItemType::Wood: return 0.1f;
        case ItemType::Barrel1: return 0.09f;
        case ItemType::Barrel2: return 0.1f;
        case ItemType::Box1: return 0.05f;
        case ItemType::Box2: return 0.06f;
    }
    return 0.0f;
}

}  // namespace game
