#include "game/world/PlaceBonusesRandomly.h"

#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace game {

void PlaceBonusesRandomly::start() { instantiateRandomPosition(); }

bool PlaceBonusesRandomly::accepts(engine::Vec3 ground) const {
    if (ground.y < lowestGround) return false;
    if (placeable && !placeable(ground)) return false;
    // The first solid thing under the pick-up is the ground itself.
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::currentOrNull()) {
        engine::RaycastHit hit;
        const engine::Vec3 from = ground + engine::Vec3(0.0f, 40.0f, 0.0f);
        if (physics->raycast(from, {0.0f, -1.0f, 0.0f}, hit, 41.0f) && hit.point.y > ground.y + 0.3f) return false;
    }
    return true;
}

void PlaceBonusesRandomly::instantiateRandomPosition() {
    const engine::TerrainCollider* ground = terrain ? terrain.get() : engine::TerrainCollider::active();
    if (!ground || !ground->heightField) {
        engine::Log::warningf("\"{}\" has no terrain to scatter bonuses on", object().name());
        return;
    }
    const engine::Vec3 size = ground->size();
    const engine::Vec3 position = ground->position();
    terrainWidth = static_cast<std::int32_t>(size.x);
    terrainLength = static_cast<std::int32_t>(size.z);
    terrainPosX = static_cast<std::int32_t>(position.x);
    terrainPosZ = static_cast<std::int32_t>(position.z);
    percentCapacityDiamond = numberOfObjects * 30 / 100;

    // In this component's own world scene, so the bonuses go with the world.
    engine::Scene& scene = *object().scene();
    engine::SceneObject& holder = scene.createObject("BonusesHolder");
    bonusesParent = &holder;
    engine::Engine& eng = engine::Engine::current();
    for (std::int32_t i = 0; i < numberOfObjects; ++i) {
        int x = 0, z = 0;
        float h = 0.0f;
        for (int draw = 0; draw <= kRedraws; ++draw) {
            x = engine::Random::range(terrainPosX, terrainPosX + terrainWidth);
            z = engine::Random::range(terrainPosZ, terrainPosZ + terrainLength);
            // The height of the terrain whose extent was used, which need not be
            // the first terrain loaded when worlds stream in beside each other.
            h = ground->sampleHeight(static_cast<float>(x), static_cast<float>(z));
            if (accepts({static_cast<float>(x), h, static_cast<float>(z)})) break;
        }
        if (!accepts({static_cast<float>(x), h, static_cast<float>(z)})) continue;
        // A world given one template uses it for every bonus.
        const std::string& first = bonuses[0].empty() ? bonuses[1] : bonuses[0];
        const std::string& second = bonuses[1].empty() ? bonuses[0] : bonuses[1];
        const std::string& path = i <= percentCapacityDiamond ? first : second;
        if (path.empty()) continue;
        engine::SceneObject* copy = eng.instantiate(path, &holder);
        if (!copy) continue;
        copy->setWorldPose({static_cast<float>(x), h + 3.0f, static_cast<float>(z)}, engine::identityQuat());
    }
}

}  // namespace game
