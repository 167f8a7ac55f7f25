// The world "demo", where a first start begins: a green island in the sea,
// about 400 m across, on a 256 × 256 field of 2 m cells.
//
//   The Ring, a loop road about 140 m from the middle, joins everything.
//   The Avenue crosses the island from south to north through the middle;
//   the start position is on it, 40 m south of the crossroads, heading north.
//   The West Road runs from the crossroads to the Ring over the jump strip:
//   a flat run with a kicker ramp (3 m lip) on its north lane and 50 m of
//   landing behind it; the south lane passes the ramp by.
//   Four depots, each a paved yard with a job position and buildings:
//   the Harbour on the south coast, the Farm in the east, the Quarry in the
//   north-east and the Sawmill in the north-west, beyond the wooded hill.
//   A paved drifting area lies south-east of the crossroads, a lake north-east
//   of it, with the island's repair points on the roads around.
//   The gate to "desert" stands at the north end of the Avenue, by the coast;
//   short roads off the Ring lead to the gates to "countryside" on the west
//   coast and to "bridges" on the south-west coast.
//   Eight checkpoint spawn points follow each other round the Ring; bonuses
//   float over the roads and are scattered over the island.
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
#include "content/worlds/WorldCatalogue.h"
#include "content/worlds/Worlds.h"
#include "game/world/WeatherVaneBlade.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace content {

namespace worlds {

namespace {

constexpr int kSamples = 256;
constexpr float kCell = 2.0f;
constexpr float kCoast = 200.0f;         // (m) mean distance of the coast from the middle
constexpr float kRoadMinHeight = 1.6f;   // (m) roads stay above the sea and the lake
constexpr float kRingRadius = 140.0f;    // (m)

constexpr Vec2 kLake{70.0f, 45.0f};
constexpr float kLakeRadius = 24.0f;
constexpr Vec2 kHill{-60.0f, 72.0f};

struct Depot {
    const char* name;  // the job position's name
    const char* yard;
    Vec2 centre;
    Vec2 halfSize;
    float yaw;
};
constexpr Depot kHarbour{"JobPosition_Harbour", "HarbourYard", {25.0f, -176.0f}, {20.0f, 10.0f}, 0.0f};
constexpr Depot kFarm{"JobPosition_Farm", "FarmYard", {108.0f, 10.0f}, {13.0f, 13.0f}, 0.0f};
constexpr Depot kQuarry{"JobPosition_Quarry", "QuarryYard", {80.0f, 140.0f}, {14.0f, 12.0f}, 30.0f};
constexpr Depot kSawmill{"JobPosition_Sawmill", "SawmillYard", {-118.0f, 118.0f}, {14.0f, 12.0f}, -45.0f};


float hill(float x, float z, Vec2 c, float radius, float height) {
    const float d2 = ((x - c.x) * (x - c.x) + (z - c.y) * (z - c.y)) / (radius * radius);
    return height * std::exp(-d2);
}

// The island before roads: sea floor, beaches, rolling grass, hills, the lake's bowl.
Landscape::HeightFn islandGround(std::uint64_t seed) {
    const Noise noise(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
    return [noise](float x, float z) {
        const float r = std::hypot(x, z);
        const float a = std::atan2(z, x);
        const float coast = kCoast + 10.0f * noise.fbm(std::cos(a) * 1.7f + 11.0f, std::sin(a) * 1.7f + 5.0f, 3);
        const float land = 1.0f - smooth(coast - 22.0f, coast + 16.0f, r);
        float inland = 3.4f + 2.4f * noise.fbm(x * 0.012f, z * 0.012f, 4);
        inland = std::max(inland, 2.4f);
        inland += hill(x, z, kHill, 38.0f, 15.0f) + hill(x, z, {-125.0f, -105.0f}, 30.0f, 7.0f) +
                  hill(x, z, {168.0f, 62.0f}, 26.0f, 6.0f) + hill(x, z, {-20.0f, 178.0f}, 18.0f, 4.0f);
        float h = -7.0f + (inland + 7.0f) * land;
        // The lake: a bowl whose rim stands well above its water.
        const float d = std::hypot(x - kLake.x, z - kLake.y);
        const float bowl = 1.0f - smooth(kLakeRadius - 6.0f, kLakeRadius + 10.0f, d);
        // The rim is raised round the lake only, so the coast still falls to the sea floor.
        const float nearLake = 1.0f - smooth(kLakeRadius + 10.0f, kLakeRadius + 30.0f, d);
        const float rim = h + (std::max(h, kDemoLakeLevel + 1.2f) - h) * nearLake;
        h = rim + (kDemoLakeLevel - 2.6f - rim) * bowl;
        return h;
    };
}

Vec2 xz(Vec3 p) { return {p.x, p.z}; }

// The point of a road nearest to p.
Vec2 onRoad(const Landscape& land, const char* road, Vec2 p) { return xz(Landscape::nearestOn(*land.road(road), p).position); }

}  // namespace

std::unique_ptr<Landscape> demoLandscape(std::uint64_t seed) {
    auto land = std::make_unique<Landscape>(kSamples, kCell, islandGround(seed));
    // Yards first: the roads that run into them take their height.
    for (const Depot& d : {kHarbour, kFarm, kQuarry, kSawmill}) {
        land->addYard({d.yard, d.centre, d.halfSize, d.yaw, 8.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    }
    land->addYard({"DriftArea", {62.0f, -62.0f}, {28.0f, 24.0f}, 0.0f, 10.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"JumpStrip", {-70.0f, 0.0f}, {7.0f, 48.0f}, -90.0f, 8.0f, 0.0f, false}, std::nullopt, kRoadMinHeight);
    land->addYard({"GatePlaza", {0.0f, 188.0f}, {10.0f, 7.0f}, 0.0f, 6.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"WestGatePlaza", {-190.0f, -6.0f}, {10.0f, 7.0f}, -90.0f, 6.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"SouthGatePlaza", {-134.0f, -136.0f}, {10.0f, 7.0f}, -135.0f, 6.0f, 0.0f, true}, std::nullopt,
                  kRoadMinHeight);

    // The Ring, a little out of round.
    Road ring{"Ring", {}, 10.0f, true};
    const float wobble[12] = {0.0f, 6.0f, -4.0f, 8.0f, 0.0f, -6.0f, 4.0f, 0.0f, -8.0f, 5.0f, 0.0f, -5.0f};
    for (int i = 0; i < 12; ++i) {
        const float a = glm::radians(30.0f * static_cast<float>(i));
        const float r = kRingRadius + wobble[i];
        ring.controls.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    land->addRoad(ring, kRoadMinHeight);
    const Vec2 ringSouth = onRoad(*land, "Ring", {0.0f, -150.0f});
    const Vec2 ringNorth = onRoad(*land, "Ring", {0.0f, 150.0f});
    land->addRoad({"Avenue", {ringSouth, {0.0f, -70.0f}, {0.0f, 0.0f}, {0.0f, 70.0f}, ringNorth}, 9.0f}, kRoadMinHeight);
    land->addRoad({"WestRoad", {{0.0f, 0.0f}, {-70.0f, 0.0f}, onRoad(*land, "Ring", {-150.0f, 0.0f})}, 9.0f}, kRoadMinHeight);
    land->addRoad({"GateRoad", {ringNorth, {0.0f, 170.0f}, {0.0f, 188.0f}}, 9.0f}, kRoadMinHeight);
    const Vec2 ringWest = onRoad(*land, "Ring", {-150.0f, -6.0f});
    land->addRoad({"WestGateRoad", {ringWest, {-170.0f, -6.0f}, {-190.0f, -6.0f}}, 9.0f}, kRoadMinHeight);
    const Vec2 ringSouthWest = onRoad(*land, "Ring", {-100.0f, -102.0f});
    land->addRoad({"SouthGateRoad", {ringSouthWest, {-118.0f, -120.0f}, {-134.0f, -136.0f}}, 9.0f}, kRoadMinHeight);
    land->addRoad({"DriftRoad", {{0.0f, -62.0f}, {20.0f, -62.0f}, {36.0f, -62.0f}}, 8.0f}, kRoadMinHeight);
    land->addRoad({"HarbourRoad", {ringSouth, {12.0f, -160.0f}, {22.0f, -172.0f}}, 8.0f}, kRoadMinHeight);
    const Vec2 ringEast = onRoad(*land, "Ring", {150.0f, 10.0f});
    land->addRoad({"FarmRoad", {ringEast, {(ringEast.x + 112.0f) * 0.5f, 10.0f}, {112.0f, 10.0f}}, 8.0f}, kRoadMinHeight);
    const Vec2 ringNorthEast = onRoad(*land, "Ring", {70.0f, 121.0f});
    land->addRoad({"QuarryRoad", {ringNorthEast, {76.0f, 131.0f}, {80.0f, 140.0f}}, 8.0f}, kRoadMinHeight);
    const Vec2 ringNorthWest = onRoad(*land, "Ring", {-99.0f, 99.0f});
    land->addRoad({"SawmillRoad", {ringNorthWest, {-108.0f, 108.0f}, {-116.0f, 116.0f}}, 8.0f}, kRoadMinHeight);
    land->finish();
    return land;
}

namespace {


TerrainPaint islandPaint(std::uint64_t seed) {
    const Noise noise(static_cast<std::uint32_t>(seed * 31u + 7u));
    return [noise](float x, float z, float h, float slope, float shaped) {
        const engine::Color sand = engine::Color::rgba8(196, 180, 130), wetSand = engine::Color::rgba8(150, 138, 100);
        const engine::Color grass = engine::Color::rgba8(92, 142, 68), lush = engine::Color::rgba8(70, 122, 56);
        const engine::Color forest = engine::Color::rgba8(58, 98, 50), rock = engine::Color::rgba8(122, 116, 104);
        const engine::Color verge = engine::Color::rgba8(128, 116, 88);
        engine::Color c = mixColor(grass, lush, 0.5f + 0.5f * noise.fbm(x * 0.03f, z * 0.03f, 3));
        c = mixColor(c, forest, smooth(8.0f, 13.0f, h));
        c = mixColor(c, sand, 1.0f - smooth(0.6f, 1.8f, h));
        c = mixColor(c, wetSand, 1.0f - smooth(-1.5f, 0.2f, h));
        c = mixColor(c, rock, smooth(22.0f, 34.0f, slope));
        c = mixColor(c, verge, smooth(0.25f, 0.8f, shaped) * 0.7f);
        return c;
    };
}

// What the island's ground is made of, following its paint: the roads'
// dirt verges and the jump strip, bare rock on the steep slopes, the beaches'
// sand, and grass (the woods too) everywhere else.
engine::Surface islandSurface(float /*x*/, float /*z*/, float h, float slope, float shaped) {
    if (smooth(0.25f, 0.8f, shaped) * 0.7f >= 0.5f) return engine::Surface::Dirt;
    if (smooth(22.0f, 34.0f, slope) >= 0.5f) return engine::Surface::Rock;
    if (1.0f - smooth(0.6f, 1.8f, h) >= 0.5f) return engine::Surface::Sand;
    return engine::Surface::Grass;
}

void addDepotBuildings(WorldBuilder& w, const Landscape& land, const Depot& d, engine::Color walls, engine::Color roof) {
    w.yardHouses(land, *land.yard(d.yard), 10.0f, 8.0f, 4.5f, walls, roof);
}

void scatterProps(WorldBuilder& w, const Landscape& land) {
    Dice& dice = w.dice();
    // Trees: conifers up the hills, broadleaves on the lowland, palms along the beaches.
    int placed = 0;
    for (int attempt = 0; attempt < 1400 && placed < 230; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        const float h = land.height(p.x, p.y);
        const bool beach = h < 2.6f;
        if (!w.clearForProp(land, p, 2.0f, beach ? 1.0f : 1.6f)) continue;
        if (std::hypot(p.x - kLake.x, p.y - kLake.y) < kLakeRadius + 8.0f) continue;
        const int kind = beach ? 2 : (h > 7.0f || dice.chance(0.3f)) ? 0 : 1;
        w.tree({p.x, h - 0.1f, p.y}, dice.uniform(0.0f, 360.0f), dice.uniform(5.0f, 9.0f), kind);
        ++placed;
    }
    // Boulders: round the quarry, on the hill and along the shore.
    const Vec2 quarry = kQuarry.centre;
    for (int i = 0, rocks = 0; i < 400 && rocks < 45; ++i) {
        Vec2 p;
        if (i % 3 == 0) p = quarry + Vec2(dice.uniform(-40.0f, 40.0f), dice.uniform(-40.0f, 40.0f));
        else if (i % 3 == 1) p = kHill + Vec2(dice.uniform(-45.0f, 45.0f), dice.uniform(-45.0f, 45.0f));
        else {
            const float a = dice.uniform(0.0f, 6.2832f), r = dice.uniform(kCoast - 30.0f, kCoast - 8.0f);
            p = {r * std::cos(a), r * std::sin(a)};
        }
        if (!w.clearForProp(land, p, 2.5f, 0.3f)) continue;
        const float s = dice.uniform(1.2f, 3.2f);
        w.rock({p.x, land.height(p.x, p.y) - 0.3f, p.y}, dice.uniform(0.0f, 360.0f), {s * 1.3f, s, s * 1.1f},
               engine::Color::rgba8(132, 126, 116));
        ++rocks;
    }
    // A few houses by the crossroads.
    const engine::Color walls = engine::Color::rgba8(226, 214, 190), roof = engine::Color::rgba8(168, 72, 52);
    const Vec2 village[] = {{20.0f, 20.0f}, {-20.0f, 22.0f}, {21.0f, -22.0f}, {-22.0f, -20.0f}, {20.0f, 44.0f}};
    for (Vec2 p : village) {
        if (!w.clearForProp(land, p, 6.0f, 1.6f)) continue;
        w.house({p.x, land.height(p.x, p.y), p.y}, p.x > 0.0f ? -90.0f : 90.0f, 9.0f, 7.0f, 4.0f, walls, roof);
    }
}

// Kerbs round the drifting area, for a slide that runs wide to ride over,
// with a gap where the Drift Road comes in; and stones a wheel rolls over,
// round the quarry and over the hill. Laid last, so that the dice place
// everything before them as they always have.
void lowObstacles(WorldBuilder& w, const Landscape& land) {
    const Yard& area = *land.yard("DriftArea");
    const float out = kKerbWidth * 0.5f;  // (m) the kerbs lie just off the paving
    const Vec2 half = area.halfSize;
    const auto kerb = [&](Vec2 local, float heading, float length) {
        const Vec2 p = yardPoint(area, local);
        w.kerb({p.x, land.height(p.x, p.y), p.y}, area.yaw + heading, length);
    };
    kerb({0.0f, half.y + out}, 90.0f, 2.0f * half.x);
    kerb({0.0f, -half.y - out}, 90.0f, 2.0f * half.x);
    kerb({half.x + out, 0.0f}, 0.0f, 2.0f * half.y);
    const float gap = 7.0f;  // (m) either side of the road's centre line
    kerb({-half.x - out, (half.y + gap) * 0.5f}, 0.0f, half.y - gap);
    kerb({-half.x - out, -(half.y + gap) * 0.5f}, 0.0f, half.y - gap);

    Dice& dice = w.dice();
    for (int i = 0, laid = 0; i < 300 && laid < 40; ++i) {
        const Vec2 around = i % 2 == 0 ? kQuarry.centre : kHill;
        const Vec2 p = around + Vec2(dice.uniform(-45.0f, 45.0f), dice.uniform(-45.0f, 45.0f));
        if (!w.clearForProp(land, p, 1.2f, 1.6f)) continue;
        w.stone({p.x, land.height(p.x, p.y), p.y}, dice.uniform(0.0f, 360.0f), dice.uniform(0.12f, kStoneMaxHeight),
                engine::Color::rgba8(140, 134, 122));
        ++laid;
    }
}

}  // namespace

void buildDemoScene(engine::Scene& scene, std::uint64_t seed) {
    const std::shared_ptr<const Landscape> landPtr = demoLandscape(seed);
    const Landscape& land = *landPtr;
    WorldBuilder w(scene, "DemoWorld", kDemoOrigin, seed);
    const auto ground = [&](Vec2 p) { return Vec3(p.x, land.height(p.x, p.y), p.y); };
    const auto onRoadAt = [&](const char* road, float share) {
        const Road& r = *land.road(road);
        return Landscape::along(r, r.length() * share);
    };

    auto& air = w.root().addComponent<WorldAtmosphere>();
    air.ambient = engine::Color::rgba8(96, 108, 124);
    air.fogColor = engine::Color::rgba8(178, 200, 222);
    air.fogDensity = 0.0022f;
    air.skyTop = engine::Color::rgba8(66, 128, 204);
    air.skyHorizon = engine::Color::rgba8(188, 214, 236);
    w.sun(48.0f, -35.0f, engine::Color::rgba8(255, 246, 228), 1.0f);

    w.terrain(land, islandPaint(seed), islandSurface);
    w.roads(land);
    w.worldMap(landPtr, islandPicturePalette());
    // The sea round the island and the lake in it.
    w.water("Sea", {0.0f, 0.0f}, {land.half() + 60.0f, land.half() + 60.0f}, kDemoSeaLevel, 12.0f, {900.0f, 900.0f},
            engine::Color::rgba8(36, 104, 160, 215));
    w.water("Lake", kLake, {kLakeRadius + 5.0f, kLakeRadius + 5.0f}, kDemoLakeLevel, 5.0f,
            {kLakeRadius + 8.0f, kLakeRadius + 8.0f}, engine::Color::rgba8(46, 118, 150, 210));

    // The start: on the Avenue, heading north to the crossroads.
    const RoadPoint start = Landscape::nearestOn(*land.road("Avenue"), {0.0f, -40.0f});
    w.startPosition(start.position, start.heading);

    // The jump: a kicker on the north lane of the West Road, heading west.
    const Yard& strip = *land.yard("JumpStrip");
    const Vec3 rampFoot{-60.0f, strip.height, 2.5f};
    w.ramp("Ramp", rampFoot, -90.0f, 5.0f, 9.5f, 3.0f);
    w.keepClear({-90.0f, 2.5f}, 40.0f);

    // Depots, their jobs and buildings.
    for (const Depot& d : {kHarbour, kFarm, kQuarry, kSawmill}) {
        const Yard& yard = *land.yard(d.yard);
        w.jobPosition(d.name, ground(yard.centre), yard.yaw, {10.0f, 10.0f});
    }
    w.offerJobs(kHarbour.name, {
        {"Fuel barrels for the farm", 300, 1200, kFarm.name, game::ItemType::Barrel1, "Take the fuel to the farm"},
        {"Tool crates for the quarry", 500, 1600, kQuarry.name, game::ItemType::Box1, "Take the tools to the quarry"},
        {"Fish boxes for the sawmill", 200, 900, kSawmill.name, game::ItemType::Box2, "Take the fish to the sawmill"},
    });
    w.offerJobs(kSawmill.name, {
        {"Timber for the harbour", 400, 1500, kHarbour.name, game::ItemType::Wood, "Take the timber to the harbour"},
        {"Fence posts for the farm", 250, 1000, kFarm.name, game::ItemType::Wood, "Take the posts to the farm"},
    });
    w.offerJobs(kFarm.name, {
        {"Grain barrels for the harbour", 350, 1300, kHarbour.name, game::ItemType::Barrel2, "Take the grain to the harbour"},
        {"Vegetable crates for the quarry", 300, 1100, kQuarry.name, game::ItemType::Box2, "Take the crates to the quarry"},
        {"Cider barrels for the sawmill", 200, 800, kSawmill.name, game::ItemType::Barrel2, "Take the cider to the sawmill"},
    });
    w.offerJobs(kQuarry.name, {
        {"Cut stone for the harbour", 600, 2000, kHarbour.name, game::ItemType::Box1, "Take the stone to the harbour"},
        {"Blasting gear for the sawmill", 25000, 40000, kSawmill.name, game::ItemType::Barrel1,
         "Take the blasting gear to the sawmill"},
    });
    addDepotBuildings(w, land, kHarbour, engine::Color::rgba8(120, 140, 160), engine::Color::rgba8(70, 80, 92));
    addDepotBuildings(w, land, kFarm, engine::Color::rgba8(170, 60, 46), engine::Color::rgba8(90, 70, 60));
    addDepotBuildings(w, land, kQuarry, engine::Color::rgba8(160, 150, 130), engine::Color::rgba8(100, 96, 90));
    addDepotBuildings(w, land, kSawmill, engine::Color::rgba8(150, 110, 72), engine::Color::rgba8(84, 64, 48));

    // A weather vane on a mast by the farm.
    {
        const Yard& farm = *land.yard(kFarm.yard);
        const Vec2 p = yardPoint(farm, {farm.halfSize.x + 6.0f, 0.0f});
        SceneObject& mast = w.object("WeatherVane", ground(p));
        engine::Mesh mastMesh;
        addBox(mastMesh, Mat4(1.0f), {0.0f, 4.0f, 0.0f}, {0.12f, 4.0f, 0.12f}, engine::Color::rgba8(200, 200, 205));
        auto mastShared = std::make_shared<engine::Mesh>(std::move(mastMesh));
        mastShared->name = "WeatherVaneMast";
        auto& mastRenderer = mast.addComponent<engine::MeshRenderer>();
        mastRenderer.mesh = mastShared;
        mastRenderer.setSharedMaterial(engine::makeMaterial("Metal", engine::Color::rgba8(255, 255, 255)));
        SceneObject& blade = scene.createObject("Blade", &mast);
        blade.setLocalPosition({0.0f, 8.0f, 0.3f});
        engine::Mesh bladeMesh;
        addBox(bladeMesh, Mat4(1.0f), {0.0f, 0.0f, 0.0f}, {1.6f, 0.12f, 0.04f}, engine::Color::rgba8(230, 230, 235));
        addBox(bladeMesh, Mat4(1.0f), {0.0f, 0.0f, 0.0f}, {0.12f, 1.6f, 0.04f}, engine::Color::rgba8(230, 230, 235));
        auto bladeShared = std::make_shared<engine::Mesh>(std::move(bladeMesh));
        bladeShared->name = "WeatherVaneBlade";
        auto& bladeRenderer = blade.addComponent<engine::MeshRenderer>();
        bladeRenderer.mesh = bladeShared;
        bladeRenderer.setSharedMaterial(mastRenderer.sharedMaterial());
        blade.addComponent<game::WeatherVaneBlade>().speed = 2.0f;
        w.keepClear(p, 3.0f);
    }

    // Repair points on the roads round the island.
    const struct {
        const char* name;
        const char* road;
        float share;
    } repairs[] = {
        {"RepairPoint_South", "Avenue", 0.14f}, {"RepairPoint_Crossroads", "Avenue", 0.56f},
        {"RepairPoint_East", "Ring", 0.03f},    {"RepairPoint_Lake", "Ring", 0.12f},
        {"RepairPoint_West", "Ring", 0.52f},    {"RepairPoint_Gate", "GateRoad", 0.45f},
    };
    for (const auto& r : repairs) {
        const RoadPoint p = onRoadAt(r.road, r.share);
        w.repairPoint(r.name, p.position, p.heading);
    }

    // The checkpoint chain: eight spawn points round the Ring.
    std::vector<SceneObject*> chain;
    for (int i = 0; i < 8; ++i) {
        const RoadPoint p = onRoadAt("Ring", (static_cast<float>(i) + 0.5f) / 8.0f);
        chain.push_back(&w.checkpointSpawn("CheckpointSpawn_" + std::to_string(i + 1), p.position, p.heading, i == 5));
    }
    w.linkCheckpointRing(chain);

    // The gate to the desert, across the end of the Gate Road.
    const Yard& plaza = *land.yard("GatePlaza");
    w.gateTo("demo", "desert", ground(yardPoint(plaza, {0.0f, 2.0f})), 0.0f, 9.0f);
    // The gates to the countryside in the west and the bridges in the south-west.
    const Yard& west = *land.yard("WestGatePlaza");
    w.gateTo("demo", "countryside", ground(yardPoint(west, {0.0f, 2.0f})), west.yaw, 9.0f);
    const Yard& southWest = *land.yard("SouthGatePlaza");
    w.gateTo("demo", "bridges", ground(yardPoint(southWest, {0.0f, 2.0f})), southWest.yaw, 9.0f);

    // Bonuses over the roads, and more scattered over the whole island.
    Dice& dice = w.dice();
    const char* bonusRoads[] = {"Ring", "Ring", "Ring", "Avenue", "WestRoad", "DriftRoad", "HarbourRoad", "FarmRoad"};
    for (int i = 0; i < 16; ++i) {
        const Road& road = *land.road(bonusRoads[i % 8]);
        const RoadPoint p = Landscape::along(road, dice.uniform(0.15f, 0.85f) * road.length());
        const bool diamond = i % 4 == 0;
        w.bonus("Bonus_" + std::to_string(i + 1), p.position + Vec3(0.0f, 1.3f, 0.0f),
                diamond ? game::Enums::Currency::Diamond : game::Enums::Currency::Money,
                diamond ? 1 + dice.range(0, 3) : 100 * (1 + dice.range(0, 5)));
    }
    w.scatterBonuses(landPtr, 30, kDemoLakeLevel + 0.2f);  // none in the sea or the lake

    scatterProps(w, land);
    lowObstacles(w, land);
    w.finishProps();
}

}  // namespace worlds

void buildDemoScene(engine::Scene& scene) { worlds::buildDemoScene(scene, worlds::kDemoSeed); }

}  // namespace content
