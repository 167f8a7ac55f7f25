// The world "bridges": three islands in open sea on a 256 × 256 field of
// 2.9 m cells, 2 km south of the island.
//
//   The West Island holds the village round the Ring road (the start, the
//   checkpoint chain), the fish market by the south beach with its jump
//   strip on the sand, and the gate to the stunt park in the west.
//   The East Island holds the ferry terminal and the gate to the drift port.
//   The Lighthouse Isle in the north holds the lighthouse, its keeper's yard
//   and the gate to the island.
//   The Causeway, a low bridge with a lifting span in the middle, joins the
//   West and East Islands; the Suspension Bridge, high between two
//   headlands, the West Island and the Lighthouse Isle; the Long Bridge, on
//   piers, the Lighthouse Isle and the East Island. Every job crosses one.
//
// The bridges are objects of their own (BridgeKit.h) standing on the ends
// of the islands' roads; the terrain is each island's ground and the sea floor.
#include "content/worlds/BridgesWorld.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/worlds/Blend.h"
#include "content/worlds/BridgeKit.h"
#include "content/worlds/Landscape.h"
#include "content/worlds/LowObstacles.h"
#include "content/worlds/Noise.h"
#include "content/worlds/WorldAtmosphere.h"
#include "content/worlds/WorldBuilder.h"
#include "content/worlds/WorldCatalogue.h"

namespace content::worlds {

namespace {

constexpr int kSamples = 256;
constexpr float kCell = 2.9f;
constexpr float kRoadMinHeight = 2.4f;  // (m) above the sea


struct Island {
    Vec2 centre;
    float radius;  // (m) of the coast, before its noise
};
constexpr Island kWest{{-200.0f, -40.0f}, 176.0f};
constexpr Island kEast{{210.0f, -30.0f}, 168.0f};
constexpr Island kNorth{{-20.0f, 250.0f}, 112.0f};
constexpr float kInset = 28.0f;  // (m) a bridge's road ends this far inside its island's coast

// Where a bridge leaves an island: on the line to the other island, kInset inside the coast.
Vec2 bridgeEnd(const Island& from, const Island& to) {
    const Vec2 d = glm::normalize(to.centre - from.centre);
    return from.centre + d * (from.radius - kInset);
}
const Vec2 kCauseWest = bridgeEnd(kWest, kEast), kCauseEast = bridgeEnd(kEast, kWest);
const Vec2 kHangWest = bridgeEnd(kWest, kNorth), kHangNorth = bridgeEnd(kNorth, kWest);
const Vec2 kLongEast = bridgeEnd(kEast, kNorth), kLongNorth = bridgeEnd(kNorth, kEast);

constexpr Vec2 kLighthouse{42.0f, 300.0f};
constexpr const char* kFishMarket = "JobPosition_FishMarket";
constexpr const char* kKeeper = "JobPosition_LighthouseKeeper";
constexpr const char* kFerry = "JobPosition_FerryTerminal";


float bump(float x, float z, Vec2 c, float radius, float height) {
    const float d2 = ((x - c.x) * (x - c.x) + (z - c.y) * (z - c.y)) / (radius * radius);
    return height * std::exp(-d2);
}

Landscape::HeightFn bridgesGround(std::uint64_t seed) {
    const Noise noise(static_cast<std::uint32_t>(seed ^ (seed >> 31)));
    return [noise](float x, float z) {
        float land = 0.0f;
        for (const Island& i : {kWest, kEast, kNorth}) {
            const float dx = x - i.centre.x, dz = z - i.centre.y;
            const float a = std::atan2(dz, dx);
            const float coast = i.radius + 12.0f * noise.fbm(std::cos(a) * 1.9f + i.centre.x * 0.01f, std::sin(a) * 1.9f, 3);
            land = std::max(land, 1.0f - smooth(coast - 24.0f, coast + 10.0f, std::hypot(dx, dz)));
        }
        float inland = 3.2f + 2.6f * noise.fbm(x * 0.011f, z * 0.011f, 4);
        inland = std::max(inland, 2.6f);
        // Headlands for the suspension bridge, a hill on the West Island, the lighthouse's rise.
        inland += bump(x, z, kHangWest, 34.0f, 8.0f) + bump(x, z, kHangNorth, 30.0f, 8.0f) +
                  bump(x, z, {-300.0f, 60.0f}, 45.0f, 12.0f) + bump(x, z, kLighthouse, 20.0f, 4.0f) +
                  bump(x, z, {260.0f, 70.0f}, 40.0f, 9.0f);
        return -9.0f + (inland + 9.0f) * land;
    };
}

Vec2 xz(Vec3 p) { return {p.x, p.z}; }
Vec2 onRoad(const Landscape& land, const char* road, Vec2 p) { return xz(Landscape::nearestOn(*land.road(road), p).position); }


bool onBeachStrip(float x, float z) { return std::fabs(z + 150.0f) < 9.0f && x > -201.0f && x < -89.0f; }

TerrainPaint bridgesPaint(std::uint64_t seed) {
    const Noise noise(static_cast<std::uint32_t>(seed * 29u + 5u));
    return [noise](float x, float z, float h, float slope, float shaped) {
        const engine::Color sand = engine::Color::rgba8(232, 214, 168), wetSand = engine::Color::rgba8(176, 160, 120);
        const engine::Color meadow = engine::Color::rgba8(118, 168, 74), dune = engine::Color::rgba8(150, 176, 92);
        const engine::Color heath = engine::Color::rgba8(96, 132, 70), cliff = engine::Color::rgba8(168, 150, 124);
        const engine::Color gravel = engine::Color::rgba8(150, 138, 116), seabed = engine::Color::rgba8(120, 150, 140);
        engine::Color c = mixColor(meadow, dune, 0.5f + 0.6f * noise.fbm(x * 0.025f, z * 0.025f, 3));
        c = mixColor(c, heath, smooth(7.0f, 12.0f, h));
        c = mixColor(c, sand, 1.0f - smooth(1.2f, 2.2f, h));
        c = mixColor(c, wetSand, 1.0f - smooth(-0.8f, 0.4f, h));
        c = mixColor(c, seabed, 1.0f - smooth(-6.0f, -2.0f, h));
        c = mixColor(c, cliff, smooth(20.0f, 32.0f, slope));
        c = mixColor(c, gravel, smooth(0.25f, 0.8f, shaped) * 0.7f);
        if (onBeachStrip(x, z)) c = mixColor(sand, wetSand, 0.3f);
        return c;
    };
}

// Following the paint: gravel verges (dirt), the sand of the beaches, the
// sea floor and the jump strip, bare cliffs, and grass over the islands.
engine::Surface bridgesSurface(float x, float z, float h, float slope, float shaped) {
    if (onBeachStrip(x, z)) return engine::Surface::Sand;
    if (smooth(0.25f, 0.8f, shaped) * 0.7f >= 0.5f) return engine::Surface::Dirt;
    if (smooth(20.0f, 32.0f, slope) >= 0.5f) return engine::Surface::Rock;
    if (1.0f - smooth(1.2f, 2.2f, h) >= 0.5f) return engine::Surface::Sand;
    return engine::Surface::Grass;
}

}  // namespace

PicturePalette bridgesPicturePalette() {
    PicturePalette p;
    p.hasSea = true;
    p.seaLevel = kBridgesSeaLevel;
    p.waterLevel = kBridgesSeaLevel;  // the sea is all the water there is
    p.deep = engine::Color::rgba8(20, 92, 140);
    p.shallow = engine::Color::rgba8(60, 170, 180);
    p.beach = engine::Color::rgba8(236, 218, 170);
    p.water = engine::Color::rgba8(60, 150, 170);
    p.low = engine::Color::rgba8(122, 170, 78);
    p.mid = engine::Color::rgba8(104, 150, 70);
    p.high = engine::Color::rgba8(90, 124, 66);
    p.rock = engine::Color::rgba8(170, 152, 126);
    p.midHeight = 6.0f;
    p.highHeight = 11.0f;
    p.road = engine::Color::rgba8(70, 72, 78);
    p.roadEdge = engine::Color::rgba8(230, 230, 220);
    p.yard = engine::Color::rgba8(170, 166, 156);
    return p;
}

std::unique_ptr<Landscape> bridgesLandscape(std::uint64_t seed) {
    auto land = std::make_unique<Landscape>(kSamples, kCell, bridgesGround(seed));
    const auto yard = [&](const char* name, Vec2 c, Vec2 half, float yaw, bool paved = true) {
        land->addYard({name, c, half, yaw, 8.0f, 0.0f, paved}, std::nullopt, kRoadMinHeight);
    };
    yard("FishMarketYard", {-232.0f, -168.0f}, {16.0f, 11.0f}, 10.0f);
    yard("KeeperYard", {-4.0f, 266.0f}, {12.0f, 10.0f}, 0.0f);
    yard("FerryYard", {288.0f, -128.0f}, {18.0f, 12.0f}, -30.0f);
    yard("WestGatePlaza", {-350.0f, -40.0f}, {10.0f, 7.0f}, -90.0f);
    yard("EastGatePlaza", {342.0f, -30.0f}, {10.0f, 7.0f}, 90.0f);
    yard("NorthGatePlaza", {-20.0f, 322.0f}, {10.0f, 7.0f}, 0.0f);
    land->addYard({"BeachStrip", {-145.0f, -150.0f}, {8.0f, 55.0f}, 90.0f, 6.0f, 0.0f, false}, 2.0f);

    // The West Island: the Ring round the village, and roads off it.
    Road ring{"Ring", {}, 10.0f, true};
    const float wobble[12] = {0.0f, 5.0f, -4.0f, 6.0f, 0.0f, -5.0f, 4.0f, 0.0f, -6.0f, 4.0f, 0.0f, -4.0f};
    for (int i = 0; i < 12; ++i) {
        const float a = glm::radians(30.0f * static_cast<float>(i));
        const float r = 76.0f + wobble[i];
        ring.controls.emplace_back(kWest.centre.x + r * std::cos(a), kWest.centre.y + r * std::sin(a));
    }
    land->addRoad(ring, kRoadMinHeight);
    const Vec2 ringEast = onRoad(*land, "Ring", kWest.centre + Vec2(90.0f, 0.0f));
    land->addRoad({"CausewayWestRoad", {ringEast, {(ringEast.x + kCauseWest.x) * 0.5f, -38.0f}, kCauseWest}, 9.0f},
                  kRoadMinHeight);
    const Vec2 ringNorthEast = onRoad(*land, "Ring", kWest.centre + Vec2(55.0f, 65.0f));
    land->addRoad({"HeadlandRoad", {ringNorthEast, (ringNorthEast + kHangWest) * 0.5f, kHangWest}, 9.0f}, kRoadMinHeight);
    const Vec2 ringSouth = onRoad(*land, "Ring", kWest.centre + Vec2(-10.0f, -90.0f));
    land->addRoad({"MarketRoad", {ringSouth, {-228.0f, -140.0f}, {-232.0f, -160.0f}}, 8.0f}, kRoadMinHeight);
    const Vec2 ringSouthEast = onRoad(*land, "Ring", kWest.centre + Vec2(50.0f, -70.0f));
    land->addRoad({"BeachRoad", {ringSouthEast, {-180.0f, -132.0f}, {-196.0f, -148.0f}}, 8.0f}, kRoadMinHeight);
    const Vec2 ringWest = onRoad(*land, "Ring", kWest.centre + Vec2(-90.0f, 0.0f));
    land->addRoad({"WestGateRoad", {ringWest, {-320.0f, -40.0f}, {-350.0f, -40.0f}}, 9.0f}, kRoadMinHeight);

    // The East Island.
    land->addRoad({"EastRoad", {kCauseEast, {140.0f, -34.0f}, {215.0f, -30.0f}, {290.0f, -30.0f}, {342.0f, -30.0f}}, 9.0f},
                  kRoadMinHeight);
    const Vec2 eastCross = onRoad(*land, "EastRoad", {215.0f, -30.0f});
    land->addRoad({"FerryRoad", {eastCross, {250.0f, -80.0f}, {280.0f, -118.0f}}, 8.0f}, kRoadMinHeight);
    const Vec2 eastWest = onRoad(*land, "EastRoad", {180.0f, -32.0f});
    land->addRoad({"LongBridgeEastRoad", {eastWest, {165.0f, 20.0f}, kLongEast}, 9.0f}, kRoadMinHeight);

    // The Lighthouse Isle.
    land->addRoad({"IsleRoad", {kHangNorth, {-20.0f, 226.0f}, kLongNorth}, 9.0f}, kRoadMinHeight);
    const Vec2 isleMiddle = onRoad(*land, "IsleRoad", {-20.0f, 226.0f});
    land->addRoad({"LighthouseRoad", {isleMiddle, {-12.0f, 250.0f}, {-20.0f, 296.0f}, {-20.0f, 322.0f}}, 9.0f},
                  kRoadMinHeight);
    land->finish();
    return land;
}

namespace {

// The road's last surface point, continued out over the water by a bridge.
Vec3 roadEnd(const Landscape& land, const char* road) { return land.road(road)->centre.back(); }
Vec3 roadStart(const Landscape& land, const char* road) { return land.road(road)->centre.front(); }

void lighthouse(WorldBuilder& w, Vec3 base) {
    const engine::Color white = engine::Color::rgba8(245, 244, 238), red = engine::Color::rgba8(200, 40, 36);
    const engine::Color glass = engine::Color::rgba8(255, 236, 150), dark = engine::Color::rgba8(50, 52, 58);
    w.block(base + Vec3(0.0f, 0.6f, 0.0f), 0.0f, {9.0f, 1.2f, 9.0f}, engine::Color::rgba8(150, 146, 138));
    float y = 1.2f;
    for (int i = 0; i < 8; ++i) {
        const float s = 6.0f - 0.32f * static_cast<float>(i);
        w.block(base + Vec3(0.0f, y + 1.5f, 0.0f), 0.0f, {s, 3.0f, s}, i % 2 ? red : white);
        y += 3.0f;
    }
    w.block(base + Vec3(0.0f, y + 0.3f, 0.0f), 0.0f, {5.2f, 0.6f, 5.2f}, dark);
    w.block(base + Vec3(0.0f, y + 1.6f, 0.0f), 45.0f, {2.6f, 2.0f, 2.6f}, glass);
    w.block(base + Vec3(0.0f, y + 3.0f, 0.0f), 0.0f, {3.4f, 0.8f, 3.4f}, red);
    w.keepClear({base.x, base.z}, 8.0f);
}

}  // namespace

void buildBridgesScene(engine::Scene& scene, std::uint64_t seed) {
    const std::shared_ptr<const Landscape> landPtr = bridgesLandscape(seed);
    const Landscape& land = *landPtr;
    WorldBuilder w(scene, "BridgesWorld", findWorld("bridges")->origin, seed);
    const auto ground = [&](Vec2 p) { return Vec3(p.x, land.height(p.x, p.y), p.y); };
    const auto onRoadAt = [&](const char* road, float share) {
        const Road& r = *land.road(road);
        return Landscape::along(r, r.length() * share);
    };

    auto& air = w.root().addComponent<WorldAtmosphere>();
    air.ambient = engine::Color::rgba8(104, 116, 128);
    air.fogColor = engine::Color::rgba8(196, 222, 232);
    air.fogDensity = 0.0016f;
    air.skyTop = engine::Color::rgba8(40, 120, 210);
    air.skyHorizon = engine::Color::rgba8(200, 230, 242);
    w.sun(40.0f, 150.0f, engine::Color::rgba8(255, 244, 222), 1.1f);

    w.terrain(land, bridgesPaint(seed), bridgesSurface);
    w.worldMap(landPtr, bridgesPicturePalette());
    w.roads(land);
    w.water("Sea", {0.0f, 0.0f}, {land.half() + 60.0f, land.half() + 60.0f}, kBridgesSeaLevel, 12.0f, {1000.0f, 1000.0f},
            engine::Color::rgba8(30, 130, 170, 205));

    // --- the bridges, each from the end of one island's road to the end of another's ---
    const float over = 2.0f;  // (m) a deck lies this far on its road, so the wheels roll on without a step
    const auto extend = [&](Vec3 end, Vec3 towards) {
        const Vec3 d = glm::normalize(Vec3(towards.x - end.x, 0.0f, towards.z - end.z));
        return end - d * over + Vec3(0.0f, 0.02f, 0.0f);
    };
    const DeckEnd onRoad{over + 10.0f, over + 3.0f};
    {
        // The Causeway, its lifting span in the middle.
        const Vec3 a0 = roadEnd(land, "CausewayWestRoad"), b0 = roadStart(land, "EastRoad");
        const Vec3 a = extend(a0, b0), b = extend(b0, a0);
        const float length = glm::length(b - a);
        const Vec3 dir = (b - a) / length;
        constexpr float kSpan = 18.0f;  // (m)
        const Vec3 mid = (a + b) * 0.5f;
        const Vec3 spanA = mid - dir * (kSpan * 0.5f), spanB = mid + dir * (kSpan * 0.5f);
        bridgeDeck(w, land, "CausewayWest", a, spanA, 10.0f, {}, onRoad);
        bridgeDeck(w, land, "CausewayEast", spanB, b, 10.0f, {}, {}, onRoad);
        const float heading = glm::degrees(std::atan2(dir.x, dir.z));
        liftSpan(w, mid, heading, kSpan, 10.0f, 9.0f);
    }
    {
        // The Suspension Bridge, between the headlands.
        const Vec3 a0 = roadEnd(land, "HeadlandRoad"), b0 = roadStart(land, "IsleRoad");
        const Vec3 a = extend(a0, b0), b = extend(b0, a0);
        DeckLook look;
        look.deck = engine::Color::rgba8(96, 96, 100);
        look.pier = engine::Color::rgba8(180, 70, 50);
        look.pierSpacing = 1000.0f;  // hung from the cables, no piers
        bridgeDeck(w, land, "Suspension", a, b, 10.0f, look, onRoad, onRoad);
        suspensionTowers(w, a, b, 10.0f, 0.22f, 0.78f, 30.0f, engine::Color::rgba8(196, 72, 52),
                         engine::Color::rgba8(230, 230, 232));
    }
    {
        // The Long Bridge, on piers.
        const Vec3 a0 = roadEnd(land, "LongBridgeEastRoad"), b0 = roadEnd(land, "IsleRoad");
        const Vec3 a = extend(a0, b0), b = extend(b0, a0);
        bridgeDeck(w, land, "Long", a, b, 10.0f, {}, onRoad, onRoad);
    }

    // The start: on the Ring, south of the village, heading west round it, so
    // that a car driven straight off stays on the island (heading east, the
    // road ahead runs onto the beach strip and its kicker into the sea).
    const RoadPoint start = Landscape::nearestOn(*land.road("Ring"), kWest.centre + Vec2(-30.0f, -80.0f));
    w.startPosition(start.position, start.heading + 180.0f);

    // The jump: a kicker on the beach strip, heading east along it.
    const Yard& strip = *land.yard("BeachStrip");
    w.ramp("Ramp", {-170.0f, strip.height, -150.0f}, 90.0f, 5.0f, 9.5f, 3.0f);
    w.keepClear({-145.0f, -150.0f}, 58.0f);
    w.object("JumpRunUp", {-199.0f, strip.height, -150.0f}, 90.0f);  // where a run at the kicker starts

    // Depots: the fish market, the lighthouse keeper, the ferry terminal; every job crosses a bridge.
    const Yard& market = *land.yard("FishMarketYard");
    const Yard& keeper = *land.yard("KeeperYard");
    const Yard& ferry = *land.yard("FerryYard");
    w.jobPosition(kFishMarket, ground(market.centre), market.yaw, {10.0f, 10.0f});
    w.jobPosition(kKeeper, ground(keeper.centre), keeper.yaw, {10.0f, 10.0f});
    w.jobPosition(kFerry, ground(ferry.centre), ferry.yaw, {10.0f, 10.0f});
    w.offerJobs(kFishMarket, {
        {"Fresh fish for the ferry", 300, 1200, kFerry, game::ItemType::Box2, "Take the fish over the Causeway to the ferry"},
        {"Ice barrels for the ferry", 250, 1000, kFerry, game::ItemType::Barrel2, "Take the ice to the ferry terminal"},
        {"Smoked fish for the keeper", 200, 1100, kKeeper, game::ItemType::Box1, "Take it over the Suspension Bridge"},
    });
    w.offerJobs(kKeeper, {
        {"Lamp oil for the ferry", 350, 1400, kFerry, game::ItemType::Barrel1, "Take the oil over the Long Bridge"},
        {"Driftwood for the fish market", 150, 800, kFishMarket, game::ItemType::Wood, "Take the wood to the market"},
    });
    w.offerJobs(kFerry, {
        {"Timber off the ferry for the keeper", 400, 1500, kKeeper, game::ItemType::Wood, "Take the timber to the lighthouse"},
        {"Crates off the ferry for the market", 300, 1200, kFishMarket, game::ItemType::Box1, "Take the crates to the market"},
        {"Fuel for the lighthouse", 25000, 38000, kKeeper, game::ItemType::Barrel1, "Take the fuel to the lighthouse"},
    });
    w.yardHouses(land, market, 11.0f, 7.0f, 4.2f, engine::Color::rgba8(70, 130, 170), engine::Color::rgba8(230, 230, 225));
    w.yardHouses(land, keeper, 8.0f, 7.0f, 3.8f, engine::Color::rgba8(240, 238, 230), engine::Color::rgba8(190, 50, 40));
    w.yardHouses(land, ferry, 14.0f, 9.0f, 5.0f, engine::Color::rgba8(220, 200, 90), engine::Color::rgba8(70, 80, 96));
    // Market stalls with striped awnings along the yard's far side.
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = yardPoint(market, {-12.0f + 8.0f * static_cast<float>(i), -market.halfSize.y - 5.0f});
        if (!w.clearForProp(land, p, 2.5f, 1.0f)) continue;
        const Vec3 g = ground(p);
        w.block(g + Vec3(0.0f, 0.5f, 0.0f), market.yaw, {3.6f, 1.0f, 2.0f}, engine::Color::rgba8(150, 110, 70));
        w.block(g + Vec3(0.0f, 2.4f, 0.0f), market.yaw, {4.0f, 0.2f, 2.6f},
                i % 2 ? engine::Color::rgba8(230, 60, 50) : engine::Color::rgba8(240, 240, 240), false);
    }
    // The ferry at its berth off the terminal.
    {
        const Vec2 berth = yardPoint(ferry, {0.0f, -ferry.halfSize.y - 58.0f});
        const float yaw = ferry.yaw + 90.0f;
        w.block({berth.x, 1.2f, berth.y}, yaw, {12.0f, 4.0f, 38.0f}, engine::Color::rgba8(240, 240, 236));
        w.block({berth.x, 4.6f, berth.y}, yaw, {9.0f, 2.8f, 18.0f}, engine::Color::rgba8(40, 90, 160));
        w.block({berth.x, 7.4f, berth.y}, yaw, {2.0f, 3.0f, 2.0f}, engine::Color::rgba8(220, 60, 40), false);
        w.keepClear(berth, 25.0f);
    }
    lighthouse(w, ground(kLighthouse));

    // Repair points on the roads of each island.
    const struct {
        const char* name;
        const char* road;
        float share;
    } repairs[] = {
        {"RepairPoint_Village", "Ring", 0.62f}, {"RepairPoint_Headland", "HeadlandRoad", 0.4f},
        {"RepairPoint_East", "EastRoad", 0.45f}, {"RepairPoint_Ferry", "FerryRoad", 0.5f},
        {"RepairPoint_Isle", "LighthouseRoad", 0.45f},
    };
    for (const auto& r : repairs) {
        const RoadPoint p = onRoadAt(r.road, r.share);
        w.repairPoint(r.name, p.position, p.heading);
    }

    // The checkpoint chain: eight spawn points round the Ring.
    std::vector<SceneObject*> chain;
    for (int i = 0; i < 8; ++i) {
        const RoadPoint p = onRoadAt("Ring", (static_cast<float>(i) + 0.25f) / 8.0f);
        chain.push_back(&w.checkpointSpawn("CheckpointSpawn_" + std::to_string(i + 1), p.position, p.heading, i == 0));
    }
    w.linkCheckpointRing(chain);

    // The gates: to the stunt park in the west, the drift port in the east, the island in the north.
    const std::vector<std::string> neighbours = neighboursOf("bridges");
    for (const std::string& to : neighbours) {
        const char* plazaName = to == "freestyle" ? "WestGatePlaza" : to == "drift" ? "EastGatePlaza" : "NorthGatePlaza";
        const Yard& plaza = *land.yard(plazaName);
        w.gateTo("bridges", to, ground(yardPoint(plaza, {0.0f, 2.0f})), plaza.yaw, 9.0f);
    }

    // Bonuses over the roads and the decks, and more scattered over the islands.
    Dice& dice = w.dice();
    const char* bonusRoads[] = {"Ring", "EastRoad", "LighthouseRoad", "FerryRoad", "Ring", "MarketRoad", "IsleRoad", "HeadlandRoad"};
    for (int i = 0; i < 12; ++i) {
        const Road& road = *land.road(bonusRoads[i % 8]);
        const RoadPoint p = Landscape::along(road, dice.uniform(0.2f, 0.8f) * road.length());
        const bool diamond = i % 4 == 2;
        w.bonus("Bonus_" + std::to_string(i + 1), p.position + Vec3(0.0f, 1.3f, 0.0f),
                diamond ? game::Enums::Currency::Diamond : game::Enums::Currency::Money,
                diamond ? 1 + dice.range(0, 3) : 100 * (1 + dice.range(0, 5)));
    }
    w.scatterBonuses(landPtr, 24, kBridgesSeaLevel + 1.0f);

    // The village: houses round the inside of the Ring, white walls and red or blue roofs.
    for (int i = 0; i < 14; ++i) {
        const float a = glm::radians(360.0f * static_cast<float>(i) / 14.0f + dice.uniform(-6.0f, 6.0f));
        const float r = dice.uniform(38.0f, 56.0f);
        const Vec2 p = kWest.centre + Vec2(r * std::cos(a), r * std::sin(a));
        if (!w.clearForProp(land, p, 6.0f, 2.0f)) continue;
        const engine::Color roof = i % 3 ? engine::Color::rgba8(190, 74, 52) : engine::Color::rgba8(56, 96, 150);
        w.house(ground(p), glm::degrees(-a) - 90.0f, 8.0f, 6.5f, 3.6f, engine::Color::rgba8(244, 240, 228), roof);
    }
    // Palms on the beaches, pines on the high ground, broadleaves between; rocks on the shores.
    for (int attempt = 0, placed = 0; attempt < 1500 && placed < 200; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        const float h = land.height(p.x, p.y);
        const bool beach = h < 2.6f;
        if (!w.clearForProp(land, p, 2.0f, 1.2f)) continue;
        const int kind = beach ? 2 : h > 8.0f ? 0 : dice.chance(0.4f) ? 0 : 1;
        w.tree({p.x, h - 0.1f, p.y}, dice.uniform(0.0f, 360.0f), dice.uniform(5.0f, 9.0f), kind);
        ++placed;
    }
    for (int attempt = 0, placed = 0; attempt < 600 && placed < 50; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        const float h = land.height(p.x, p.y);
        if (h < -1.0f || h > 2.0f || !w.clearForProp(land, p, 2.5f, -1.0f)) continue;
        const float s = dice.uniform(1.2f, 3.0f);
        w.rock({p.x, h - 0.4f, p.y}, dice.uniform(0.0f, 360.0f), {s * 1.3f, s, s * 1.1f}, engine::Color::rgba8(150, 140, 126));
        ++placed;
    }
    for (int attempt = 0, laid = 0; attempt < 500 && laid < 30; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        if (!w.clearForProp(land, p, 1.2f, 2.4f)) continue;
        w.stone(ground(p), dice.uniform(0.0f, 360.0f), dice.uniform(0.12f, kStoneMaxHeight), engine::Color::rgba8(160, 150, 134));
        ++laid;
    }
    w.finishProps();
}

}  // namespace content::worlds
