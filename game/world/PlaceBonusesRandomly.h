// Scatters currency bonuses over a world's terrain when it starts: a number
// of copies of two bonus templates (the first for about 30 % of them, the
// second for the rest) at uniformly random whole-metre points of the
// terrain, 3 m above the ground, under a new "BonusesHolder" object. The
// points come from the engine's random stream, so a run with the same seed
// scatters them the same way. A world with water sets the lowest ground a
// bonus may stand over, and a world may give its own rule of where a car
// can reach; a point under water, outside the rule, or where something
// solid stands (a tree, a house, a rock: the first solid thing under the
// point is not the terrain) is drawn again (a few times at most, then that
// bonus is left out), so that no pick-up floats in the sea, hides in a
// house or hangs on a cliff.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class TerrainCollider;
}

namespace game {

class PlaceBonusesRandomly : public engine::Component {
public:
    // Scene settings.
    engine::Ref<engine::TerrainCollider> terrain;  // empty: the running world's terrain
    std::int32_t numberOfObjects = 0;
    std::array<std::string, 2> bonuses;            // resource paths of the two bonus templates
    float lowestGround = std::numeric_limits<float>::lowest();  // (m, world height) see above
    std::function<bool(engine::Vec3 ground)> placeable;  // empty: anywhere dry; ground in world space
    static constexpr int kRedraws = 40;             // further draws for a point refused

    // Whether a bonus may stand over this point of the ground (world space).
    bool accepts(engine::Vec3 ground) const;

    // Derived at start.
    std::int32_t terrainWidth = 0;   // (m)
    std::int32_t terrainLength = 0;  // (m)
    std::int32_t terrainPosX = 0;    // (m)
    std::int32_t terrainPosZ = 0;    // (m)
    std::int32_t percentCapacityDiamond = 0;  // the last index that takes the first template
    engine::Ref<engine::SceneObject> bonusesParent;

    void instantiateRandomPosition();

    void start() override;
};

}  // namespace game
