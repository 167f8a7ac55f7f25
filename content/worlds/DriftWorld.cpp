// The world "drift": a drift arena on the quays of a container port, on a
// 200 × 200 field of 3 m cells, 2 km south of the desert.
//
//   The whole port is paved: asphalt aprons between concrete verges, the
//   container yards on gravel, a grassy bank round the land side. In the
//   middle lies the Figure Eight, 26 m wide, its two lobes tight enough to
//   hold a slide all the way round, its crossing in the middle; cones mark
//   the clipping points inside the lobes and a ring for doughnuts. Round it
//   runs the Port Circuit, 20 m wide: a long straight along the south with a
//   slalom, the hairpin in the south-east, sweepers up the east side and along
//   the north. The Arena Link joins the two under the swinging sign.
//   Along the harbour basin in the north: the ship at its berth (a depot)
//   under three quay cranes, and the warehouse (the other depot) in the
//   north-east. A kicker on the jump run in the south; the gates to the
//   canyon (east) and the bridges (north-west) at the ends of their roads.
#include "content/worlds/DriftWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "content/worlds/Blend.h"
#include "content/worlds/Landscape.h"
#include "content/worlds/LowObstacles.h"
#include "content/worlds/Noise.h"
#include "content/worlds/PortKit.h"
#include "content/worlds/TrackKit.h"
#include "content/worlds/WorldAtmosphere.h"
#include "content/worlds/WorldBuilder.h"
#include "content/worlds/WorldCatalogue.h"

namespace content::worlds {

namespace {

constexpr int kSamples = 200;
constexpr float kCell = 3.0f;
constexpr float kQuay = 3.0f;           // (m) the quays' surface above the basin
constexpr float kQuayEdge = 170.0f;     // (m) north of this is the harbour basin
constexpr float kVerge = 4.5f;          // (m) of concrete beside every road

constexpr const char* kWarehouse = "JobPosition_Warehouse";
constexpr const char* kShip = "JobPosition_Ship";

struct Area {
    Vec2 lo, hi;
    bool contains(Vec2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
};
// The container yards, on gravel.
constexpr Area kContainerYards[] = {
    {{-240.0f, -232.0f}, {-122.0f, -128.0f}},
    {{50.0f, -232.0f}, {150.0f, -130.0f}},
    {{186.0f, -160.0f}, {268.0f, 80.0f}},
    {{-236.0f, 118.0f}, {-100.0f, 162.0f}},
};



bool inContainerYard(float x, float z) {
    for (const Area& a : kContainerYards)
        if (a.contains({x, z})) return true;
    return false;
}

Landscape::HeightFn driftGround(std::uint64_t seed, float half) {
    const Noise noise(static_cast<std::uint32_t>(seed ^ (seed >> 27)));
    return [noise, half](float x, float z) {
        // Flat quays with the slight heave of old paving; a grassy bank on the land sides.
        float h = kQuay + 0.12f * noise.fbm(x * 0.02f, z * 0.02f, 2);
        const float edge = std::max({std::fabs(x), -z, 0.0f});
        h += (9.0f + 3.0f * noise.fbm(x * 0.02f + 5.0f, z * 0.02f, 2)) * smooth(half - 24.0f, half - 4.0f, edge);
        // The quay wall drops into the basin.
        return h + (-9.0f - h) * smooth(kQuayEdge + 0.5f, kQuayEdge + 4.0f, z);
    };
}

TerrainPaint driftPaint(std::uint64_t seed, std::shared_ptr<const Landscape> land) {
    const Noise noise(static_cast<std::uint32_t>(seed * 13u + 5u));
    return [noise, land](float x, float z, float h, float slope, float) {
        const engine::Color apronA = engine::Color::rgba8(72, 76, 82), apronB = engine::Color::rgba8(88, 92, 98);
        const engine::Color concrete = engine::Color::rgba8(176, 172, 162), gravel = engine::Color::rgba8(150, 138, 118);
        const engine::Color grass = engine::Color::rgba8(104, 128, 66), floor = engine::Color::rgba8(70, 76, 70);
        if (h < kDriftHarbourLevel - 0.5f) return floor;
        if (slope > 30.0f) return concrete;
        if (h > kQuay + 1.0f) return mixColor(grass, engine::Color::rgba8(130, 140, 80), 0.5f + 0.5f * noise.fbm(x * 0.05f, z * 0.05f, 2));
        if (inContainerYard(x, z)) return mixColor(gravel, apronB, 0.3f + 0.3f * noise.value(x * 0.2f, z * 0.2f));
        const float paved = land->pavedDistance(x, z);
        if (paved > 0.0f && paved <= kVerge) return concrete;
        // Patched asphalt: lighter and darker patches where it has been relaid.
        return mixColor(apronA, apronB, 0.5f + 0.5f * noise.fbm(x * 0.015f, z * 0.015f, 3));
    };
}

// What the ground is, as painted: concrete (rock to the wheels) beside the
// roads and down the quay wall, gravel (dirt) in the container yards, the
// bank's grass, sand on the basin's floor, and asphalt everywhere else.
engine::Surface driftSurface(std::shared_ptr<const Landscape> land, float x, float z, float h, float slope) {
    if (h < kDriftHarbourLevel - 0.5f) return engine::Surface::Sand;
    if (slope > 30.0f) return engine::Surface::Rock;
    if (h > kQuay + 1.0f) return engine::Surface::Grass;
    if (inContainerYard(x, z)) return engine::Surface::Dirt;
    const float paved = land->pavedDistance(x, z);
    if (paved > 0.0f && paved <= kVerge) return engine::Surface::Rock;
    return engine::Surface::Asphalt;
}

Vec2 onRoad(const Landscape& land, const char* road, Vec2 p) {
    const Vec3 q = Landscape::nearestOn(*land.road(road), p).position;
    return {q.x, q.z};
}

constexpr Vec2 kLeftLobe{-150.0f, -40.0f}, kRightLobe{30.0f, -40.0f};
constexpr float kLobeRadius = 60.0f;

}  // namespace

std::unique_ptr<Landscape> driftLandscape(std::uint64_t seed) {
    const float half = (static_cast<float>(kSamples) - 1.0f) * kCell * 0.5f;
    auto land = std::make_unique<Landscape>(kSamples, kCell, driftGround(seed, half));
    land->addYard({"ShipBerth", {-40.0f, 145.0f}, {45.0f, 14.0f}, 0.0f, 6.0f, 0.0f, true}, kQuay);
    land->addYard({"WarehouseYard", {200.0f, 135.0f}, {24.0f, 14.0f}, 0.0f, 6.0f, 0.0f, true}, kQuay);
    land->addYard({"JumpRun", {-20.0f, -190.0f}, {12.0f, 55.0f}, 90.0f, 6.0f, 0.0f, true}, kQuay);
    land->addYard({"EastGatePlaza", {281.0f, -100.0f}, {10.0f, 7.0f}, 90.0f, 6.0f, 0.0f, true}, kQuay);
    land->addYard({"WestGatePlaza", {-280.0f, 150.0f}, {10.0f, 7.0f}, 0.0f, 6.0f, 0.0f, true}, kQuay);
    // The figure-eight: through the crossing, round the right lobe, through the crossing again and round the left.
    const Vec2 c{-60.0f, -40.0f};
    const float r = kLobeRadius;
    land->addRoad({"FigureEight",
                   {c, kRightLobe + Vec2(0.0f, r), kRightLobe + Vec2(r, 0.0f), kRightLobe - Vec2(0.0f, r), c,
                    kLeftLobe + Vec2(0.0f, r), kLeftLobe - Vec2(r, 0.0f), kLeftLobe - Vec2(0.0f, r)},
                   26.0f, true, 6.0f},
                  kQuay);
    land->addRoad({"PortCircuit",
                   {{-230.0f, -252.0f}, {0.0f, -256.0f}, {170.0f, -250.0f}, {232.0f, -238.0f}, {242.0f, -200.0f},
                    {205.0f, -176.0f}, {150.0f, -160.0f}, {150.0f, -60.0f}, {172.0f, 30.0f}, {150.0f, 88.0f},
                    {60.0f, 100.0f}, {-60.0f, 100.0f}, {-180.0f, 100.0f}, {-250.0f, 88.0f}, {-262.0f, 20.0f},
                    {-262.0f, -120.0f}, {-250.0f, -205.0f}},
                   20.0f, true, 6.0f},
                  kQuay);
    land->addRoad({"ArenaLink", {onRoad(*land, "PortCircuit", {-150.0f, 100.0f}), {-150.0f, 60.0f},
                                 onRoad(*land, "FigureEight", kLeftLobe + Vec2(0.0f, r))},
                   14.0f},
                  kQuay);
    land->addRoad({"BerthRoad", {{-40.0f, 136.0f}, onRoad(*land, "PortCircuit", {-40.0f, 100.0f})}, 12.0f}, kQuay);
    land->addRoad({"WarehouseRoad", {{196.0f, 124.0f}, {188.0f, 100.0f}, onRoad(*land, "PortCircuit", {166.0f, 66.0f})},
                   12.0f},
                  kQuay);
    land->addRoad({"RampRoad", {onRoad(*land, "PortCircuit", {-112.0f, -254.0f}), {-96.0f, -214.0f}, {-70.0f, -191.0f}},
                   12.0f},
                  kQuay);
    land->addRoad({"EastGateRoad", {onRoad(*land, "PortCircuit", {150.0f, -100.0f}), {220.0f, -100.0f}, {276.0f, -100.0f}},
                   10.0f},
                  kQuay);
    land->addRoad({"WestGateRoad", {onRoad(*land, "PortCircuit", {-252.0f, 92.0f}), {-270.0f, 122.0f}, {-280.0f, 146.0f}},
                   10.0f},
                  kQuay);
    land->finish();
    return land;
}

PicturePalette driftPicturePalette() {
    using engine::Color;
    PicturePalette p;
    p.hasSea = true;
    p.seaLevel = kDriftHarbourLevel;
    p.waterLevel = kDriftHarbourLevel;
    p.deep = Color::rgba8(24, 60, 92);
    p.shallow = Color::rgba8(40, 88, 120);
    p.beach = Color::rgba8(176, 172, 162);  // the quay's concrete edge
    p.water = Color::rgba8(40, 88, 120);
    p.low = Color::rgba8(112, 114, 116);
    p.mid = Color::rgba8(110, 112, 116);   // the aprons up to the foot of the bank
    p.high = Color::rgba8(100, 124, 66);   // the bank's grass
    p.rock = Color::rgba8(176, 172, 162);
    p.midHeight = kQuay + 1.0f;
    p.highHeight = kQuay + 5.0f;
    p.road = Color::rgba8(50, 52, 56);
    p.roadEdge = Color::rgba8(232, 232, 228);
    p.yard = Color::rgba8(166, 162, 154);
    return p;
}

void buildDriftScene(engine::Scene& scene, std::uint64_t seed) {
    const std::shared_ptr<const Landscape> landPtr = driftLandscape(seed);
    const Landscape& land = *landPtr;
    WorldBuilder w(scene, "DriftWorld", findWorld("drift")->origin, seed);
    const auto ground = [&](Vec2 p) { return Vec3(p.x, land.height(p.x, p.y), p.y); };
    const auto onRoadAt = [&](const char* road, float share) {
        const Road& rd = *land.road(road);
        return Landscape::along(rd, rd.length() * share);
    };

    // Late afternoon over the harbour: a low warm sun and a sea haze.
    auto& air = w.root().addComponent<WorldAtmosphere>();
    air.ambient = engine::Color::rgba8(100, 102, 114);
    air.fogColor = engine::Color::rgba8(168, 176, 188);
    air.fogDensity = 0.0024f;
    air.skyTop = engine::Color::rgba8(58, 96, 168);
    air.skyHorizon = engine::Color::rgba8(240, 196, 160);
    w.sun(30.0f, -60.0f, engine::Color::rgba8(255, 226, 192), 1.1f);

    w.terrain(land, driftPaint(seed, landPtr),
              [landPtr](float x, float z, float h, float slope, float) { return driftSurface(landPtr, x, z, h, slope); });
    w.worldMap(landPtr, driftPicturePalette());
    w.roads(land, RoadLook{engine::Color::rgba8(46, 48, 52), engine::Color::rgba8(240, 240, 236),
                           engine::Color::rgba8(236, 236, 232), engine::Color::rgba8(150, 148, 140), 0.06f});
    w.water("Harbour", {0.0f, kQuayEdge + 70.0f}, {land.half() + 40.0f, 66.0f}, kDriftHarbourLevel, 12.0f,
            {land.half() + 400.0f, 400.0f}, engine::Color::rgba8(36, 84, 116, 220));

    // The start: on the Arena Link, facing the figure-eight, the swinging sign just ahead.
    const RoadPoint start = Landscape::nearestOn(*land.road("ArenaLink"), {-150.0f, 80.0f});
    w.startPosition(start.position, start.heading);
    swingingSign(w, scene, ground({-150.0f, 58.0f}), 18.0f, "DRIFT PORT");

    // The depots: the ship at its berth and the warehouse.
    const Yard& berth = *land.yard("ShipBerth");
    const Yard& store = *land.yard("WarehouseYard");
    w.jobPosition(kShip, ground(yardPoint(berth, {20.0f, 4.0f})), 90.0f, {10.0f, 10.0f});
    w.jobPosition(kWarehouse, ground(store.centre), store.yaw, {10.0f, 10.0f});
    w.offerJobs(kShip, {
        {"Imported crates for the warehouse", 400, 1500, kWarehouse, game::ItemType::Box1, "Take the crates to the warehouse"},
        {"Drums of oil for the warehouse", 300, 1200, kWarehouse, game::ItemType::Barrel1, "Take the oil to the warehouse"},
        {"Tropical timber for the warehouse", 500, 1800, kWarehouse, game::ItemType::Wood, "Take the timber to the warehouse"},
    });
    w.offerJobs(kWarehouse, {
        {"Export cartons for the ship", 350, 1300, kShip, game::ItemType::Box2, "Take the cartons to the ship"},
        {"Chemical barrels for the ship", 450, 1700, kShip, game::ItemType::Barrel2, "Take the barrels to the ship"},
    });
    warehouse(w, ground({258.0f, 135.0f}), -90.0f, 40.0f, 34.0f, 12.0f);
    containerShip(w, {-40.0f, kDriftHarbourLevel, 191.0f}, 90.0f, 150.0f, 24.0f);
    const engine::Color craneColours[] = {engine::Color::rgba8(220, 60, 36), engine::Color::rgba8(236, 180, 30),
                                          engine::Color::rgba8(220, 60, 36)};
    for (int i = 0; i < 3; ++i)
        quayCrane(w, ground({-88.0f + 44.0f * static_cast<float>(i), kQuayEdge - 5.0f}), 0.0f, 30.0f, craneColours[i]);
    for (float x = -280.0f; x <= 280.0f; x += 16.0f) {
        if (std::fabs(x + 88.0f) < 10.0f || std::fabs(x + 44.0f) < 10.0f || std::fabs(x) < 10.0f) continue;
        bollard(w, ground({x, kQuayEdge - 0.8f}));
    }
    // The yellow line along the quay edge and parking bays painted on the berth.
    for (float x = -290.0f; x < 290.0f; x += 20.0f)
        paintedStripe(w, ground({x + 10.0f, kQuayEdge - 2.5f}), 90.0f, {0.3f, 19.0f}, engine::Color::rgba8(236, 196, 40));
    for (int bay = 0; bay < 8; ++bay)
        paintedStripe(w, ground(yardPoint(berth, {-40.0f + 6.0f * static_cast<float>(bay), -6.0f})), 0.0f, {0.2f, 8.0f},
                      engine::Color::rgba8(240, 240, 236));

    // Container stacks in rows across the yards, standing clear of the roads.
    for (const Area& a : kContainerYards) {
        for (float z = a.lo.y + 8.0f; z + 8.0f <= a.hi.y; z += kContainerLength + 6.0f) {
            for (float x = a.lo.x + 2.0f; x + 14.0f <= a.hi.x; x += 6.0f * (kContainerWidth + 0.15f) + 7.0f) {
                bool clear = true;
                for (float dx : {0.0f, 7.0f, 14.0f})
                    for (float dz : {-7.0f, 0.0f, 7.0f})
                        clear = clear && land.distanceToPaved({x + dx, z + dz}) > 5.0f &&
                                land.height(x + dx, z + dz) < kQuay + 0.6f && land.height(x + dx, z + dz) > kQuay - 0.6f;
                if (!clear) continue;
                containerRow(w, ground({x, z}), 0.0f, 6, 4);
                w.keepClear({x + 7.0f, z}, 10.0f);
            }
        }
    }

    // A kicker on the jump run, with painted chevrons on the run-up.
    const Yard& run = *land.yard("JumpRun");
    const Vec2 rampFoot = yardPoint(run, {0.0f, -5.0f});
    w.ramp("Ramp", {rampFoot.x, run.height, rampFoot.y}, run.yaw, 6.0f, 10.0f, 3.0f);
    w.object("JumpRunUp", ground(yardPoint(run, {0.0f, -52.0f})), run.yaw);
    for (int i = 0; i < 5; ++i)
        paintedStripe(w, ground(yardPoint(run, {0.0f, -45.0f + 8.0f * static_cast<float>(i)})), run.yaw, {8.0f, 0.6f},
                      engine::Color::rgba8(240, 200, 40));

    // Cones: at the clipping points inside the lobes, a ring for doughnuts in the right lobe, a slalom on the south straight.
    const Road& eight = *land.road("FigureEight");
    for (const Vec2 lobe : {kLeftLobe, kRightLobe}) {
        for (int i = 0; i < 8; ++i) {
            const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / 8.0f;
            const Vec2 towards = lobe + Vec2(std::sin(a), std::cos(a)) * kLobeRadius;
            const RoadPoint q = Landscape::nearestOn(eight, towards);
            const Vec2 in = glm::normalize(lobe - Vec2(q.position.x, q.position.z));
            const Vec2 p = Vec2(q.position.x, q.position.z) + in * (eight.width * 0.5f - 1.2f);
            if (glm::length(p - Vec2(-60.0f, -40.0f)) < 40.0f) continue;  // not in the crossing
            trafficCone(w, ground(p));
        }
    }
    for (int i = 0; i < 10; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 10.0f;
        trafficCone(w, ground(kRightLobe + Vec2(std::sin(a), std::cos(a)) * 9.0f));
    }
    for (int i = 0; i < 9; ++i) {
        const RoadPoint q = Landscape::nearestOn(*land.road("PortCircuit"), {-200.0f + 14.0f * static_cast<float>(i), -252.0f});
        trafficCone(w, q.position);
    }
    // Flood-light masts round the arena: one in the middle of the left lobe, the rest on the aprons.
    lightMast(w, ground(kLeftLobe), 0.0f, 20.0f);
    for (const Vec2 p : {Vec2(-60.0f, 50.0f), Vec2(-60.0f, -140.0f), Vec2(110.0f, 60.0f), Vec2(-215.0f, 60.0f),
                         Vec2(110.0f, -130.0f), Vec2(-215.0f, -140.0f)})
        if (land.distanceToPaved(p) > 6.0f) lightMast(w, ground(p), glm::degrees(std::atan2(-60.0f - p.x, -40.0f - p.y)), 20.0f);

    catchFence(w, land, 6.0f, {true, true, false, true});  // the basin closes the north

    // Repair points: on the berth, the figure-eight and round the circuit.
    w.repairPoint("RepairPoint_Berth", ground(yardPoint(berth, {-30.0f, 4.0f})), 90.0f);
    for (const auto& [name, road, share] :
         {std::tuple{"RepairPoint_Eight", "FigureEight", 0.38f}, std::tuple{"RepairPoint_South", "PortCircuit", 0.12f},
          std::tuple{"RepairPoint_East", "PortCircuit", 0.45f}}) {
        const RoadPoint p = onRoadAt(road, share);
        w.repairPoint(name, p.position, p.heading);
    }

    // The checkpoint chain round the Port Circuit.
    std::vector<SceneObject*> chain;
    for (int i = 0; i < 10; ++i) {
        const RoadPoint p = onRoadAt("PortCircuit", (static_cast<float>(i) + 0.3f) / 10.0f);
        chain.push_back(&w.checkpointSpawn("CheckpointSpawn_" + std::to_string(i + 1), p.position, p.heading, i == 0));
    }
    w.linkCheckpointRing(chain);

    // The gates: east to the canyon, north-west to the bridges.
    for (const std::string& to : neighboursOf("drift")) {
        const Yard& plaza = *land.yard(to == "canyon" ? "EastGatePlaza" : "WestGatePlaza");
        w.gateTo("drift", to, ground(plaza.centre), plaza.yaw, 9.0f);
    }

    // Bonuses over the roads, and more scattered over the port.
    Dice& dice = w.dice();
    const char* bonusRoads[] = {"FigureEight", "PortCircuit", "FigureEight", "PortCircuit", "BerthRoad", "WarehouseRoad"};
    for (int i = 0; i < 12; ++i) {
        const Road& rd = *land.road(bonusRoads[i % 6]);
        const RoadPoint p = Landscape::along(rd, dice.uniform(0.2f, 0.8f) * rd.length());
        const Vec3 at = p.position + Vec3(0.0f, 1.3f, 0.0f);
        const bool diamond = i % 4 == 3;
        w.bonus("Bonus_" + std::to_string(i + 1), at, diamond ? game::Enums::Currency::Diamond : game::Enums::Currency::Money,
                diamond ? 1 + dice.range(0, 2) : 100 * (1 + dice.range(0, 4)));
    }
    w.scatterBonuses(landPtr, 24, kDriftHarbourLevel + 0.5f);

    // Stones on the gravel and the bank; a few trees on the bank.
    for (int attempt = 0, laid = 0; attempt < 800 && laid < 28; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), kQuayEdge - 5.0f)};
        if (!w.clearForProp(land, p, 1.2f, kQuay - 0.5f)) continue;
        if (!inContainerYard(p.x, p.y) && land.height(p.x, p.y) < kQuay + 1.5f) continue;
        w.stone(ground(p), dice.uniform(0.0f, 360.0f), dice.uniform(0.12f, kStoneMaxHeight),
                engine::Color::rgba8(140, 132, 120));
        ++laid;
    }
    for (int attempt = 0, planted = 0; attempt < 600 && planted < 50; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), kQuayEdge - 20.0f)};
        if (land.height(p.x, p.y) < kQuay + 3.0f || !w.clearForProp(land, p, 2.0f, kQuay + 3.0f)) continue;
        w.tree(ground(p) - Vec3(0.0f, 0.1f, 0.0f), dice.uniform(0.0f, 360.0f), dice.uniform(6.0f, 10.0f), 1);
        ++planted;
    }
    w.finishProps();
}

}  // namespace content::worlds
