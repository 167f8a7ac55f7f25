// The world "desert", reached through the gate at the north end of the
// demo island: a basin of dunes between high sand walls, about 470 m
// across, on a 160 × 160 field of 3 m cells, 2 km east of the island.
//
//   The Highway runs from the camp in the south, whose flat yard holds the
//   start position, north through the basin to the gate back to "demo".
//   The Oil Road leads west to the oilfield, the Outpost Road east to the
//   outpost: the two depots, each a yard with a job position and houses.
//   The East Track leaves the Highway in the middle of the basin for the
//   gate to "sahara" at the foot of the eastern wall, over a jump strip with
//   a kicker; the Oasis Track joins it to the Outpost Road, and with the
//   Highway they make a loop of six checkpoints.
//   An oasis with its pool lies east of the Highway; flat-topped mesas stand
//   off the roads, with cacti and boulders scattered between.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/worlds/Blend.h"
#include "content/worlds/Landscape.h"
#include "content/worlds/LowObstacles.h"
#include "content/worlds/Noise.h"
#include "content/worlds/WorldAtmosphere.h"
#include "content/worlds/WorldBuilder.h"
#include "content/worlds/Worlds.h"

namespace content {

namespace worlds {

namespace {

constexpr int kSamples = 160;
constexpr float kCell = 3.0f;
constexpr float kRoadMinHeight = kDesertOasisLevel + 1.5f;  // (m)

constexpr Vec2 kOasis{55.0f, 35.0f};
constexpr float kOasisRadius = 20.0f;

struct Mesa {
    Vec2 centre;
    float radius, height;
};
constexpr Mesa kMesas[] = {{{-110.0f, 80.0f}, 25.0f, 18.0f}, {{110.0f, -90.0f}, 30.0f, 14.0f}, {{-60.0f, -120.0f}, 16.0f, 10.0f}};

constexpr const char* kOilfield = "JobPosition_Oilfield";
constexpr const char* kOutpost = "JobPosition_Outpost";


Landscape::HeightFn desertGround(std::uint64_t seed, float half) {
    const Noise noise(static_cast<std::uint32_t>(seed ^ (seed >> 29)));
    return [noise, half](float x, float z) {
        // Dunes: sharp crests running roughly east-west, and a gentle swell.
        const float u = x * 0.6f + z * 0.8f, v = -x * 0.8f + z * 0.6f;
        float h = 8.0f + 4.5f * noise.ridged(u * 0.004f + 3.0f, v * 0.018f, 3) + 2.0f * noise.fbm(x * 0.01f, z * 0.01f, 3);
        // High sand walls round the basin keep the cars in.
        const float edge = std::max(std::fabs(x), std::fabs(z));
        h += 24.0f * smooth(half - 55.0f, half - 5.0f, edge);
        for (const Mesa& m : kMesas) {
            const float d = std::hypot(x - m.centre.x, z - m.centre.y);
            h += m.height * (1.0f - smooth(m.radius, m.radius + 7.0f, d));
        }
        const float d = std::hypot(x - kOasis.x, z - kOasis.y);
        const float bowl = 1.0f - smooth(kOasisRadius - 5.0f, kOasisRadius + 12.0f, d);
        const float rim = std::max(h, kDesertOasisLevel + 1.5f);
        return rim + (kDesertOasisLevel - 2.5f - rim) * bowl;
    };
}

Vec2 onRoad(const Landscape& land, const char* road, Vec2 p) {
    const Vec3 q = Landscape::nearestOn(*land.road(road), p).position;
    return {q.x, q.z};
}


TerrainPaint desertPaint(std::uint64_t seed) {
    const Noise noise(static_cast<std::uint32_t>(seed * 17u + 3u));
    return [noise](float x, float z, float h, float slope, float shaped) {
        const engine::Color light = engine::Color::rgba8(224, 192, 134), dark = engine::Color::rgba8(198, 160, 104);
        const engine::Color rock = engine::Color::rgba8(172, 108, 70), track = engine::Color::rgba8(176, 150, 110);
        const engine::Color grass = engine::Color::rgba8(112, 140, 70), mud = engine::Color::rgba8(120, 100, 70);
        engine::Color c = mixColor(light, dark, 0.5f + 0.6f * noise.fbm(x * 0.02f, z * 0.02f, 3));
        c = mixColor(c, rock, smooth(24.0f, 36.0f, slope));
        const float nearOasis = 1.0f - smooth(kOasisRadius + 6.0f, kOasisRadius + 22.0f, std::hypot(x - kOasis.x, z - kOasis.y));
        c = mixColor(c, grass, nearOasis * smooth(kDesertOasisLevel - 0.2f, kDesertOasisLevel + 0.6f, h));
        c = mixColor(c, mud, nearOasis * (1.0f - smooth(kDesertOasisLevel - 0.5f, kDesertOasisLevel + 0.3f, h)));
        c = mixColor(c, track, smooth(0.25f, 0.8f, shaped) * 0.6f);
        return c;
    };
}

// What the desert's ground is made of, following its paint: packed dirt on
// the tracks beside the roads and the oasis's mud, grass round the oasis,
// bare rock on the steep slopes, and sand everywhere else.
engine::Surface desertSurface(float x, float z, float h, float slope, float shaped) {
    if (smooth(0.25f, 0.8f, shaped) * 0.6f >= 0.5f) return engine::Surface::Dirt;
    const float fromOasis = std::hypot(x - kOasis.x, z - kOasis.y);
    const float nearOasis = 1.0f - smooth(kOasisRadius + 6.0f, kOasisRadius + 22.0f, fromOasis);
    const float mud = nearOasis * (1.0f - smooth(kDesertOasisLevel - 0.5f, kDesertOasisLevel + 0.3f, h));
    if (mud >= 0.5f) return engine::Surface::Dirt;
    const float grass = nearOasis * smooth(kDesertOasisLevel - 0.2f, kDesertOasisLevel + 0.6f, h);
    if (grass >= 0.5f) return engine::Surface::Grass;
    if (smooth(24.0f, 36.0f, slope) >= 0.5f) return engine::Surface::Rock;
    return engine::Surface::Sand;
}

}  // namespace

std::unique_ptr<Landscape> desertLandscape(std::uint64_t seed) {
    const float half = (static_cast<float>(kSamples) - 1.0f) * kCell * 0.5f;
    auto land = std::make_unique<Landscape>(kSamples, kCell, desertGround(seed, half));
    land->addYard({"Camp", {0.0f, -178.0f}, {14.0f, 10.0f}, 0.0f, 8.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"OilfieldYard", {-120.0f, -30.0f}, {16.0f, 14.0f}, 10.0f, 8.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"OutpostYard", {120.0f, 110.0f}, {14.0f, 14.0f}, -15.0f, 8.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"GatePlaza", {0.0f, 176.0f}, {10.0f, 7.0f}, 0.0f, 6.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    // Level with the track that leads to it (the dunes dip there).
    land->addYard({"EastGatePlaza", {168.0f, -22.0f}, {10.0f, 7.0f}, 90.0f, 6.0f, 0.0f, true}, 10.5f, kRoadMinHeight);
    land->addYard({"JumpStrip", {100.0f, -18.0f}, {7.0f, 40.0f}, 90.0f, 8.0f, 0.0f, false}, std::nullopt, kRoadMinHeight);
    land->addRoad({"Highway", {{0.0f, -176.0f}, {0.0f, -120.0f}, {-10.0f, -40.0f}, {0.0f, 40.0f}, {-5.0f, 110.0f}, {0.0f, 176.0f}}, 9.0f},
                  kRoadMinHeight);
    const Vec2 oilJunction = onRoad(*land, "Highway", {-10.0f, -40.0f});
    land->addRoad({"OilRoad", {oilJunction, {-60.0f, -36.0f}, {-106.0f, -32.0f}}, 8.0f}, kRoadMinHeight);
    const Vec2 outpostJunction = onRoad(*land, "Highway", {-5.0f, 110.0f});
    land->addRoad({"OutpostRoad", {outpostJunction, {50.0f, 112.0f}, {108.0f, 112.0f}}, 8.0f}, kRoadMinHeight);
    const Vec2 eastJunction = onRoad(*land, "Highway", {-5.0f, -10.0f});
    land->addRoad({"EastTrack", {eastJunction, {56.0f, -18.0f}, {100.0f, -18.0f}, {142.0f, -20.0f}, {168.0f, -22.0f}}, 8.0f},
                  kRoadMinHeight);
    // Round the oasis from the Outpost Road back down to the East Track: with
    // the Highway they make the loop the checkpoints follow.
    const Vec2 loopNorth = onRoad(*land, "OutpostRoad", {92.0f, 112.0f});
    const Vec2 loopSouth = onRoad(*land, "EastTrack", {50.0f, -18.0f});
    land->addRoad({"OasisTrack", {loopNorth, {96.0f, 80.0f}, {92.0f, 30.0f}, {70.0f, 4.0f}, loopSouth}, 8.0f}, kRoadMinHeight);
    land->finish();
    return land;
}

void buildDesertScene(engine::Scene& scene, std::uint64_t seed) {
    const std::shared_ptr<const Landscape> landPtr = desertLandscape(seed);
    const Landscape& land = *landPtr;
    WorldBuilder w(scene, "DesertWorld", kDesertOrigin, seed);
    const auto ground = [&](Vec2 p) { return Vec3(p.x, land.height(p.x, p.y), p.y); };
    const auto onRoadAt = [&](const char* road, float share) {
        const Road& r = *land.road(road);
        return Landscape::along(r, r.length() * share);
    };

    auto& air = w.root().addComponent<WorldAtmosphere>();
    air.ambient = engine::Color::rgba8(122, 110, 96);
    air.fogColor = engine::Color::rgba8(228, 208, 170);
    air.fogDensity = 0.0020f;
    air.skyTop = engine::Color::rgba8(88, 142, 204);
    air.skyHorizon = engine::Color::rgba8(236, 216, 178);
    w.sun(62.0f, 20.0f, engine::Color::rgba8(255, 238, 208), 1.15f);

    w.terrain(land, desertPaint(seed), desertSurface);
    w.worldMap(landPtr, desertPicturePalette());
    w.roads(land, RoadLook{engine::Color::rgba8(84, 80, 76), engine::Color::rgba8(230, 226, 210),
                           engine::Color::rgba8(240, 240, 235), engine::Color::rgba8(186, 170, 146), 0.06f});
    w.water("Oasis", kOasis, {kOasisRadius + 6.0f, kOasisRadius + 6.0f}, kDesertOasisLevel, 4.0f,
            {kOasisRadius + 10.0f, kOasisRadius + 10.0f}, engine::Color::rgba8(40, 120, 140, 210));

    // The start: in the flat camp yard, where a car stands still, facing up the Highway.
    const Yard& camp = *land.yard("Camp");
    w.startPosition(ground(yardPoint(camp, {0.0f, 4.0f})), camp.yaw);

    const Yard& oil = *land.yard("OilfieldYard");
    const Yard& outpost = *land.yard("OutpostYard");
    w.jobPosition(kOilfield, ground(oil.centre), oil.yaw, {10.0f, 10.0f});
    w.jobPosition(kOutpost, ground(outpost.centre), outpost.yaw, {10.0f, 10.0f});
    w.offerJobs(kOilfield, {
        {"Crude oil for the outpost", 400, 1500, kOutpost, game::ItemType::Barrel1, "Take the oil to the outpost"},
        {"Drill parts for the outpost", 300, 1200, kOutpost, game::ItemType::Box1, "Take the parts to the outpost"},
    });
    w.offerJobs(kOutpost, {
        {"Water barrels for the oilfield", 250, 1000, kOilfield, game::ItemType::Barrel2, "Take the water to the oilfield"},
        {"Supplies for the oilfield", 200, 900, kOilfield, game::ItemType::Box2, "Take the supplies to the oilfield"},
        {"Pipe timber for the oilfield", 350, 1300, kOilfield, game::ItemType::Wood, "Take the timber to the oilfield"},
    });

    const engine::Color adobe = engine::Color::rgba8(214, 170, 120), flat = engine::Color::rgba8(170, 120, 80);
    for (const Yard* y : {&oil, &outpost, land.yard("Camp")}) w.yardHouses(land, *y, 9.0f, 7.0f, 3.6f, adobe, flat);
    // Pump jacks at the oilfield: dark boxes beside the yard.
    for (int i = 0; i < 3; ++i) {
        const Vec2 p = yardPoint(oil, {-oil.halfSize.x - 8.0f, -8.0f + 8.0f * static_cast<float>(i)});
        w.rock(ground(p), oil.yaw, {1.6f, 2.4f, 3.6f}, engine::Color::rgba8(60, 56, 54));
    }

    const struct {
        const char* name;
        const char* road;
        float share;
    } repairs[] = {
        {"RepairPoint_Camp", "Highway", 0.12f}, {"RepairPoint_Basin", "Highway", 0.5f},
        {"RepairPoint_North", "Highway", 0.85f}, {"RepairPoint_Oil", "OilRoad", 0.6f},
        {"RepairPoint_Outpost", "OutpostRoad", 0.55f},
    };
    for (const auto& r : repairs) {
        const RoadPoint p = onRoadAt(r.road, r.share);
        w.repairPoint(r.name, p.position, p.heading);
    }

    // The jump: a kicker on the north lane of the East Track, heading east,
    // with the rest of the strip to land on.
    const Yard& strip = *land.yard("JumpStrip");
    w.ramp("Ramp", Vec3(74.0f, strip.height, strip.centre.y + 2.5f), 90.0f, 5.0f, 9.5f, 3.0f);
    w.keepClear({110.0f, strip.centre.y}, 40.0f);

    // The checkpoint chain, clockwise round the loop: up the Highway, east on
    // the Outpost Road, down past the oasis and back west along the East Track.
    const struct {
        const char* road;
        Vec2 near;
        bool backwards;  // driven against the road's own direction
    } loop[] = {
        {"Highway", {-8.0f, 0.0f}, false},     {"Highway", {-6.0f, 60.0f}, false},
        {"OutpostRoad", {30.0f, 112.0f}, false}, {"OasisTrack", {96.0f, 80.0f}, false},
        {"OasisTrack", {92.0f, 30.0f}, false},  {"EastTrack", {40.0f, -18.0f}, true},
    };
    std::vector<SceneObject*> chain;
    for (size_t i = 0; i < std::size(loop); ++i) {
        const RoadPoint p = Landscape::nearestOn(*land.road(loop[i].road), loop[i].near);
        chain.push_back(&w.checkpointSpawn("CheckpointSpawn_" + std::to_string(i + 1), p.position,
                                           p.heading + (loop[i].backwards ? 180.0f : 0.0f), i == 0));
    }
    w.linkCheckpointRing(chain);

    const Yard& plaza = *land.yard("GatePlaza");
    w.gateTo("desert", "demo", ground(yardPoint(plaza, {0.0f, 2.0f})), 0.0f, 9.0f);
    const Yard& eastPlaza = *land.yard("EastGatePlaza");
    w.gateTo("desert", "sahara", ground(yardPoint(eastPlaza, {0.0f, 2.0f})), eastPlaza.yaw, 9.0f);

    Dice& dice = w.dice();
    const char* bonusRoads[] = {"Highway", "OilRoad", "Highway", "OutpostRoad"};
    for (int i = 0; i < 8; ++i) {
        const Road& road = *land.road(bonusRoads[i % 4]);
        const RoadPoint p = Landscape::along(road, dice.uniform(0.2f, 0.8f) * road.length());
        const bool diamond = i % 4 == 1;
        w.bonus("Bonus_" + std::to_string(i + 1), p.position + Vec3(0.0f, 1.3f, 0.0f),
                diamond ? game::Enums::Currency::Diamond : game::Enums::Currency::Money,
                diamond ? 2 : 150 * (1 + dice.range(0, 4)));
    }

    w.scatterBonuses(landPtr, 20, kDesertOasisLevel + 0.2f);

    // Palms round the oasis, cacti and boulders over the sand.
    for (int i = 0; i < 18; ++i) {
        const float a = dice.uniform(0.0f, 6.2832f), r = dice.uniform(kOasisRadius + 6.0f, kOasisRadius + 16.0f);
        const Vec2 p = kOasis + Vec2(r * std::cos(a), r * std::sin(a));
        if (!w.clearForProp(land, p, 1.5f, kDesertOasisLevel + 0.4f)) continue;
        w.tree(ground(p) - Vec3(0.0f, 0.1f, 0.0f), dice.uniform(0.0f, 360.0f), dice.uniform(6.0f, 9.0f), 2);
    }
    for (int attempt = 0, placed = 0; attempt < 900 && placed < 110; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        if (!w.clearForProp(land, p, 2.0f, kDesertOasisLevel + 1.0f)) continue;
        if (std::hypot(p.x - kOasis.x, p.y - kOasis.y) < kOasisRadius + 6.0f) continue;
        if (dice.chance(0.6f)) {
            w.tree(ground(p) - Vec3(0.0f, 0.1f, 0.0f), dice.uniform(0.0f, 360.0f), dice.uniform(2.5f, 4.5f), 3);
        } else {
            const float s = dice.uniform(1.0f, 3.0f);
            w.rock(ground(p) - Vec3(0.0f, 0.3f, 0.0f), dice.uniform(0.0f, 360.0f), {s * 1.4f, s, s * 1.2f},
                   engine::Color::rgba8(176, 116, 78));
        }
        ++placed;
    }
    // Stones a wheel rolls over, scattered over the sand.
    for (int attempt = 0, laid = 0; attempt < 400 && laid < 40; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        if (!w.clearForProp(land, p, 1.2f, kDesertOasisLevel + 1.0f)) continue;
        w.stone(ground(p), dice.uniform(0.0f, 360.0f), dice.uniform(0.12f, kStoneMaxHeight),
                engine::Color::rgba8(168, 112, 80));
        ++laid;
    }
    w.finishProps();
}

}  // namespace worlds

void buildDesertScene(engine::Scene& scene) { worlds::buildDesertScene(scene, worlds::kDesertSeed); }

}  // namespace content
