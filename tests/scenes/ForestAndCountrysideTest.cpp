// What the forest and the countryside have beyond every world's checks: the
// forest's trails are dirt a car drives through the river on (no water
// volume over a ford, each volume where the river is deep, the trail under
// the drawn water at the fords), and the countryside's movers (the
// windmill's sails, the churches' weather vanes) turn while the game runs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/worlds/CountrysideWorld.h"
#include "content/worlds/ForestWorld.h"
#include "content/worlds/Landscape.h"
#include "content/worlds/WorldCatalogue.h"
#include "game/world/WaterScript.h"
#include "game/world/WeatherVaneBlade.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"
#include "support/GameFixture.h"

namespace {

using content::worlds::Landscape;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

struct Loaded {
    explicit Loaded(const char* name) {
        content::registerContent();
        EXPECT_TRUE(game->scenes().loadSceneNow(name));
        scene = game->scenes().getSceneByName(name);
        game.frames(1);
    }
    testing_support::TestGame game;
    engine::Scene* scene = nullptr;
};

TEST(ForestWorld, TrailsFordTheRiverWhereNoVolumeEndsTheRun) {
    Loaded world("forest");
    ASSERT_NE(world.scene, nullptr);
    const content::worlds::WorldEntry& entry = *content::worlds::findWorld("forest");
    const std::unique_ptr<Landscape> land = entry.landscape(entry.seed);
    struct Volume {
        Vec3 centre;  // the surface's middle, world-relative
        engine::Quat turn;
        Vec3 half;
    };
    std::vector<Volume> volumes;
    world.scene->forEachObject([&](SceneObject& o) {
        if (!o.getComponent<game::WaterScript>()) return;
        const auto* box = o.getComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        volumes.push_back({o.worldPosition() - entry.origin, o.worldRotation(), box->size * 0.5f});
        // Deep where it lies: the bed under its middle at least a car's height below the surface.
        const Vec3 c = o.worldPosition() - entry.origin;
        EXPECT_LT(land->height(c.x, c.z), content::worlds::kForestWaterLevel - 1.5f) << o.name();
    });
    EXPECT_GT(volumes.size(), 10u) << "the river's deep stretches";
    const auto inVolume = [&](Vec3 p) {
        for (const Volume& v : volumes) {
            const Vec3 q = glm::inverse(v.turn) * (p - v.centre);
            if (std::fabs(q.x) < v.half.x + 1.0f && std::fabs(q.z) < v.half.z + 1.0f && q.y < 0.5f &&
                q.y > -2.0f * v.half.y)
                return true;
        }
        return false;
    };
    // Every trail and road point, and a car's body over it, is clear of every volume.
    int wet = 0;
    for (const content::worlds::Road& road : land->roads())
        for (const Vec3& p : road.centre) {
            EXPECT_FALSE(inVolume(p + Vec3(0.0f, 0.4f, 0.0f))) << road.name << " at " << p.x << ", " << p.z;
            if (road.surface && p.y < content::worlds::kForestWaterLevel - 0.1f) ++wet;
        }
    // The Trail runs under the drawn water at both fords, no deeper than a wheel.
    EXPECT_GT(wet, 4) << "the Trail never goes under the water";
    for (const char* ford : {"Ford_1", "Ford_2"}) {
        const SceneObject* f = world.game->findObjectByName(ford);
        ASSERT_NE(f, nullptr) << ford;
        const Vec3 at = f->worldPosition() - entry.origin;
        const Vec3 on = Landscape::nearestOn(*land->road("Trail"), {at.x, at.z}).position;
        EXPECT_LT(glm::length(Vec2(on.x - at.x, on.z - at.z)), 3.0f) << ford << " is not where the Trail crosses";
        EXPECT_GT(on.y, content::worlds::kForestWaterLevel - 0.45f) << ford << " is too deep to drive";
        EXPECT_LT(on.y, content::worlds::kForestWaterLevel) << ford << " is dry";
    }
}

TEST(CountrysideWorld, TheWindmillsSailsAndTheWeatherVanesTurn) {
    Loaded world("countryside");
    ASSERT_NE(world.scene, nullptr);
    std::vector<SceneObject*> movers;
    world.scene->forEachObject([&](SceneObject& o) {
        if (o.getComponent<game::WeatherVaneBlade>()) movers.push_back(&o);
    });
    ASSERT_EQ(movers.size(), 3u) << "the sails and two vanes";
    std::vector<engine::Quat> before;
    for (const SceneObject* m : movers) before.push_back(m->localRotation());
    world.game.frames(30);
    for (size_t i = 0; i < movers.size(); ++i)
        EXPECT_LT(std::fabs(glm::dot(before[i], movers[i]->localRotation())), 0.9999f)
            << movers[i]->path() << " stands still";
    // The sails face along the mill, upright; the vanes turn about the vertical.
    const SceneObject* sails = world.game->findObjectByName("Sails");
    ASSERT_NE(sails, nullptr);
    EXPECT_NEAR(sails->forward().y, 0.0f, 1e-3f);
    for (const char* vane : {"WeatherVane_Greenham", "WeatherVane_Millford"}) {
        const SceneObject* v = world.game->findObjectByName(vane);
        ASSERT_NE(v, nullptr) << vane;
        EXPECT_NEAR(v->forward().y, 1.0f, 1e-3f) << vane;
    }
}

}  // namespace
