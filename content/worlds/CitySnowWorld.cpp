// The world "citysnow", the winter city, reached from the stunt park in the
// south and the forest in the north: city blocks under snow, on a 200 × 200
// field of 3 m cells, about 600 m across, between snowy hills.
//
//   The Boulevard runs round the city, a rounded square 420 m across, with
//   the checkpoint chain on it. Inside, a grid of avenues and rows 105 m
//   apart; the middle avenue and row end on the Roundabout, whose island
//   holds the city's great tree, and the Diagonal crosses the grid from the
//   south-west corner to the north-east through it. The gate roads leave the
//   Boulevard north for the forest and south for the stunt park.
//   Buildings of many heights line every street behind the pavement, the
//   tallest round the centre and a glass tower beside the Roundabout; lamps
//   stand along the kerbs. The park in the south-east has the frozen pond
//   and the jump strip with its kicker; the car park in the north-west has
//   its ramp, door and lift. Depots: the market square, the ski shop by the
//   north gate, the warehouse outside the east Boulevard and the car park.
//   The streets are packed snow to the wheels, the pavements cleared.
#include "content/worlds/CitySnowWorld.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/worlds/Blend.h"
#include "content/worlds/CarPark.h"
#include "content/worlds/CityKit.h"
#include "content/worlds/LowObstacles.h"
#include "content/worlds/Noise.h"
#include "content/worlds/Snowfall.h"
#include "content/worlds/WorldAtmosphere.h"
#include "content/worlds/WorldBuilder.h"
#include "content/worlds/WorldCatalogue.h"
#include "game/world/SnowManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"

namespace content::worlds {

namespace {

constexpr int kSamples = 200;
constexpr float kCell = 3.0f;
constexpr float kBlock = 105.0f;    // (m) between the avenues
constexpr float kRing = 210.0f;     // (m) the Boulevard's half side
constexpr float kRoundabout = 24.0f;
constexpr Vec2 kPond{157.0f, -170.0f};
constexpr float kPondRadius = 19.0f;
constexpr Vec2 kPark{157.0f, -157.0f};
constexpr Vec2 kParkHalf{46.0f, 46.0f};
constexpr Vec3 kCarParkDoor{-135.0f, kCitySnowLevel, 123.0f};
constexpr float kCityEdge = 250.0f;  // (m) no buildings beyond

constexpr const char* kMarket = "JobPosition_Market";
constexpr const char* kSkiShop = "JobPosition_SkiShop";
constexpr const char* kWarehouse = "JobPosition_Warehouse";
constexpr const char* kCarParkDepot = "JobPosition_CarPark";


Color mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// Inside the car park's lot (its frame turns with no heading).
bool inCarParkLot(float x, float z) {
    const Vec2 c = Vec2(kCarParkDoor.x, kCarParkDoor.z) + CarParkPlan::kLotCentre;
    return std::fabs(x - c.x) < CarParkPlan::kLotHalf.x && std::fabs(z - c.y) < CarParkPlan::kLotHalf.y;
}

Landscape::HeightFn citySnowGround(std::uint64_t seed, float half) {
    const Noise noise(static_cast<std::uint32_t>(seed ^ (seed >> 31)));
    return [noise, half](float x, float z) {
        // Level streets; the car park's lot flat, easing into the rest over 6 m.
        const Vec2 lot = Vec2(kCarParkDoor.x, kCarParkDoor.z) + CarParkPlan::kLotCentre;
        const float out = std::hypot(std::max(std::fabs(x - lot.x) - CarParkPlan::kLotHalf.x, 0.0f),
                                     std::max(std::fabs(z - lot.y) - CarParkPlan::kLotHalf.y, 0.0f));
        const float rough = 0.35f * noise.fbm(x * 0.012f + 7.0f, z * 0.012f, 3);
        float h = kCitySnowLevel + rough + (0.1f - rough) * (1.0f - smooth(0.0f, 6.0f, out));
        // Snowy hills round the city keep the cars in.
        const float edge = std::max(std::fabs(x), std::fabs(z));
        h += (20.0f + 6.0f * noise.fbm(x * 0.02f, z * 0.02f, 2)) * smooth(half - 44.0f, half - 4.0f, edge);
        // The pond's bowl, below the ice.
        const float d = std::hypot(x - kPond.x, z - kPond.y);
        const float bowl = 1.0f - smooth(kPondRadius - 4.0f, kPondRadius + 3.0f, d);
        return h + (kCitySnowPondLevel - 3.0f - h) * bowl;
    };
}

// The pavements: cleared strips beside every street and yard.
constexpr float kPavementWidth = 4.0f;  // (m)

TerrainPaint citySnowPaint(std::uint64_t seed, const Landscape& land) {
    const Noise noise(static_cast<std::uint32_t>(seed * 13u + 5u));
    return [noise, &land](float x, float z, float h, float slope, float) {
        const Color snow = Color::rgba8(238, 241, 247), drift = Color::rgba8(214, 222, 236);
        const Color slush = Color::rgba8(132, 134, 140), rock = Color::rgba8(104, 100, 104);
        const Color ice = Color::rgba8(176, 206, 226), concrete = Color::rgba8(150, 150, 154);
        Color c = mix(snow, drift, 0.5f + 0.7f * noise.fbm(x * 0.03f, z * 0.03f, 3));
        c = mix(c, rock, smooth(26.0f, 34.0f, slope));
        const float d = land.pavedDistance(x, z);
        c = mix(c, slush, 1.0f - smooth(kPavementWidth - 0.5f, kPavementWidth + 0.5f, d));
        if (inCarParkLot(x, z)) c = concrete;
        const float fromPond = std::hypot(x - kPond.x, z - kPond.y);
        if (fromPond < kPondRadius + 3.0f) c = mix(c, ice, 1.0f - smooth(kCitySnowLevel - 0.6f, kCitySnowLevel - 0.1f, h));
        return c;
    };
}

// What the wheels read off the streets and yards (packed snow, given as the
// paving): the cleared pavements are asphalt, the car park's lot concrete
// (rock), bare rock shows on the steep hills, and snow lies everywhere else.
WorldBuilder::SurfacePaint citySnowSurface(const Landscape& land) {
    return [&land](float x, float z, float, float slope, float) {
        if (inCarParkLot(x, z)) return engine::Surface::Rock;
        if (land.pavedDistance(x, z) < kPavementWidth) return engine::Surface::Asphalt;
        if (smooth(26.0f, 34.0f, slope) >= 0.5f) return engine::Surface::Rock;
        return engine::Surface::Snow;
    };
}

}  // namespace

std::unique_ptr<Landscape> citySnowLandscape(std::uint64_t seed) {
    const float half = (static_cast<float>(kSamples) - 1.0f) * kCell * 0.5f;
    auto land = std::make_unique<Landscape>(kSamples, kCell, citySnowGround(seed, half));
    const float level = kCitySnowLevel + 0.1f;
    const auto yard = [&](const char* name, Vec2 c, Vec2 h) {
        land->addYard({name, c, h, 0.0f, 8.0f, 0.0f, true}, level);
    };
    yard("MarketSquare", {-165.0f, -119.0f}, {16.0f, 9.0f});
    yard("SkiShopYard", {40.0f, 226.0f}, {14.0f, 10.0f});
    yard("WarehouseYard", {226.0f, -60.0f}, {10.0f, 16.0f});
    yard("CarParkApron", {-150.0f, 116.0f}, {25.0f, 5.5f});
    yard("FuelNorth", {60.0f, 117.0f}, {12.0f, 7.0f});
    yard("FuelWest", {-117.0f, -50.0f}, {7.0f, 12.0f});
    yard("FuelSouth", {60.0f, -117.0f}, {12.0f, 7.0f});
    yard("JumpStrip", {157.0f, -127.0f}, {47.0f, 6.0f});
    yard("NorthGatePlaza", {0.0f, 248.0f}, {10.0f, 7.0f});
    yard("SouthGatePlaza", {0.0f, -248.0f}, {10.0f, 7.0f});

    const float min = kCitySnowLevel;
    const float r = kRing, b = kBlock, q = kRoundabout;
    land->addRoad({"Boulevard", roundedRectLoop({-r, -r}, {r, r}, 30.0f), 12.0f, true}, min);
    land->addRoad({"Roundabout", circleLoop({0.0f, 0.0f}, q, 12), 9.0f, true}, min);
    for (float x : {-b, b}) land->addRoad({x < 0 ? "WestAvenue" : "EastAvenue", {{x, -r}, {x, 0.0f}, {x, r}}, 10.0f}, min);
    for (float z : {-b, b}) land->addRoad({z < 0 ? "SouthRow" : "NorthRow", {{-r, z}, {0.0f, z}, {r, z}}, 10.0f}, min);
    land->addRoad({"NorthStreet", {{0.0f, q}, {0.0f, b}, {0.0f, r}}, 10.0f}, min);
    land->addRoad({"SouthStreet", {{0.0f, -q}, {0.0f, -b}, {0.0f, -r}}, 10.0f}, min);
    land->addRoad({"WestStreet", {{-q, 0.0f}, {-b, 0.0f}, {-r, 0.0f}}, 10.0f}, min);
    land->addRoad({"EastStreet", {{q, 0.0f}, {b, 0.0f}, {r, 0.0f}}, 10.0f}, min);
    const float d = q * 0.7071f, corner = r - 30.0f * (1.0f - 0.7071f);
    land->addRoad({"DiagonalSouth", {{-d, -d}, {-b, -b}, {-corner, -corner}}, 10.0f}, min);
    land->addRoad({"DiagonalNorth", {{d, d}, {b, b}, {corner, corner}}, 10.0f}, min);
    land->addRoad({"NorthGateRoad", {{0.0f, r}, {0.0f, 230.0f}, {0.0f, 246.0f}}, 10.0f}, min);
    land->addRoad({"SouthGateRoad", {{0.0f, -r}, {0.0f, -230.0f}, {0.0f, -246.0f}}, 10.0f}, min);
    land->finish();
    return land;
}

PicturePalette citySnowPicturePalette() {
    PicturePalette p;
    p.waterLevel = kCitySnowPondLevel;
    p.deep = p.shallow = p.water = Color::rgba8(120, 168, 214);
    p.beach = Color::rgba8(206, 212, 220);
    p.low = Color::rgba8(236, 238, 244);
    p.mid = Color::rgba8(226, 230, 238);
    p.high = Color::rgba8(208, 214, 226);
    p.rock = Color::rgba8(118, 114, 120);
    p.midHeight = 6.0f;
    p.highHeight = 14.0f;
    p.rockSlope = 30.0f;
    p.road = Color::rgba8(112, 114, 118);
    p.roadEdge = Color::rgba8(226, 226, 226);
    p.yard = Color::rgba8(164, 164, 168);
    return p;
}

void buildCitySnowScene(engine::Scene& scene, std::uint64_t seed) {
    const std::shared_ptr<const Landscape> landPtr = citySnowLandscape(seed);
    const Landscape& land = *landPtr;
    WorldBuilder w(scene, "CitySnowWorld", findWorld("citysnow")->origin, seed);
    const auto ground = [&](Vec2 p) { return Vec3(p.x, land.height(p.x, p.y), p.y); };
    const auto onRoadAt = [&](const char* road, float share) {
        const Road& r = *land.road(road);
        return Landscape::along(r, r.length() * share);
    };

    auto& air = w.root().addComponent<WorldAtmosphere>();
    air.ambient = Color::rgba8(128, 136, 152);
    air.fogColor = Color::rgba8(206, 214, 226);
    air.fogDensity = 0.0042f;
    air.skyTop = Color::rgba8(136, 154, 180);
    air.skyHorizon = Color::rgba8(216, 222, 232);
    w.sun(24.0f, 200.0f, Color::rgba8(255, 234, 212), 0.95f);

    w.terrain(land, citySnowPaint(seed, land), citySnowSurface(land), engine::Surface::Snow);
    w.worldMap(landPtr, citySnowPicturePalette());
    SceneObject& roads = w.roads(land, RoadLook{Color::rgba8(92, 94, 100), Color::rgba8(236, 236, 236),
                                                Color::rgba8(226, 196, 96), Color::rgba8(168, 168, 174), 0.06f});
    w.water("FrozenPond", kPond, {kPondRadius + 3.0f, kPondRadius + 3.0f}, kCitySnowPondLevel, 4.0f,
            {kPondRadius + 5.0f, kPondRadius + 5.0f}, Color::rgba8(184, 214, 232, 235));

    // The start: on the West Avenue, heading north.
    const RoadPoint start = Landscape::nearestOn(*land.road("WestAvenue"), {-kBlock, -30.0f});
    w.startPosition(start.position, start.heading);

    // Depots.
    const struct {
        const char* name;
        const char* yard;
        Vec2 at;  // in the yard
    } depots[] = {{kMarket, "MarketSquare", {0.0f, 0.0f}},
                  {kSkiShop, "SkiShopYard", {0.0f, 2.0f}},
                  {kWarehouse, "WarehouseYard", {0.0f, 0.0f}},
                  {kCarParkDepot, "CarParkApron", {-12.0f, 0.0f}}};
    for (const auto& d : depots) {
        const Yard& y = *land.yard(d.yard);
        w.jobPosition(d.name, ground(yardPoint(y, d.at)), y.yaw, {10.0f, 10.0f});
    }
    w.offerJobs(kMarket, {
        {"Winter vegetables for the ski shop", 250, 950, kSkiShop, game::ItemType::Box2, "Take the vegetables to the ski shop"},
        {"Chestnut sacks for the car park kiosk", 200, 800, kCarParkDepot, game::ItemType::Box1,
         "Take the chestnuts to the car park"},
    });
    w.offerJobs(kSkiShop, {
        {"Rental skis for the warehouse", 300, 1200, kWarehouse, game::ItemType::Wood, "Take the skis to the warehouse"},
        {"Ski wax for the market", 150, 700, kMarket, game::ItemType::Barrel2, "Take the wax to the market"},
    });
    w.offerJobs(kWarehouse, {
        {"Road salt for the car park", 350, 1400, kCarParkDepot, game::ItemType::Barrel1, "Take the salt to the car park"},
        {"Firewood for the market", 250, 1000, kMarket, game::ItemType::Wood, "Take the firewood to the market"},
        {"Snow chains for the ski shop", 400, 1500, kSkiShop, game::ItemType::Box1, "Take the chains to the ski shop"},
    });
    w.offerJobs(kCarParkDepot, {
        {"Antifreeze for the ski shop", 300, 1100, kSkiShop, game::ItemType::Barrel1, "Take the antifreeze to the ski shop"},
        {"Lost parcels for the warehouse", 200, 900, kWarehouse, game::ItemType::Box2, "Take the parcels to the warehouse"},
    });

    // Repair points at the three petrol stations and on the Boulevard.
    for (const char* y : {"FuelNorth", "FuelWest", "FuelSouth"}) {
        const Yard& fuel = *land.yard(y);
        w.repairPoint(std::string("RepairPoint_") + (y + 4), ground(fuel.centre), fuel.yaw);
    }
    {
        const RoadPoint p = onRoadAt("Boulevard", 0.62f);
        w.repairPoint("RepairPoint_Boulevard", p.position, p.heading);
    }

    // The checkpoint chain: eight spawn points round the Boulevard.
    std::vector<SceneObject*> chain;
    for (int i = 0; i < 8; ++i) {
        const RoadPoint p = onRoadAt("Boulevard", (static_cast<float>(i) + 0.3f) / 8.0f);
        chain.push_back(&w.checkpointSpawn("CheckpointSpawn_" + std::to_string(i + 1), p.position, p.heading, i == 0));
    }
    w.linkCheckpointRing(chain);

    // The gates: north to the forest, south to the stunt park.
    for (const std::string& to : neighboursOf("citysnow")) {
        const bool north = to == "forest";
        const Yard& plaza = *land.yard(north ? "NorthGatePlaza" : "SouthGatePlaza");
        w.gateTo("citysnow", to, ground(yardPoint(plaza, {0.0f, north ? 2.0f : -2.0f})), north ? 0.0f : 180.0f, 9.0f);
    }

    // The jump: a kicker halfway along the strip through the park, heading east.
    const Yard& strip = *land.yard("JumpStrip");
    w.ramp("Ramp", {strip.centre.x + 8.0f, strip.height, strip.centre.y}, 90.0f, 5.0f, 9.5f, 3.0f);
    w.keepClear({strip.centre.x + 30.0f, strip.centre.y}, 20.0f);
    w.object("JumpRunUp", {strip.centre.x - strip.halfSize.x + 3.0f, strip.height, strip.centre.y}, 90.0f);

    // The car park.
    carPark(w, scene, ground({kCarParkDoor.x, kCarParkDoor.z}), 0.0f);
    w.object("CarParkRunUp", ground({kCarParkDoor.x, kCarParkDoor.z - 11.0f}), 0.0f);

    // The city: the tower by the Roundabout, the great tree on its island,
    // then buildings along every street and lamps along the kerbs.
    CityKit kit(w, land,
                CityLook{{Color::rgba8(172, 84, 70), Color::rgba8(196, 182, 160), Color::rgba8(120, 130, 146),
                          Color::rgba8(206, 196, 178), Color::rgba8(150, 104, 82), Color::rgba8(90, 104, 120),
                          Color::rgba8(222, 214, 200), Color::rgba8(168, 150, 120)},
                         Color::rgba8(240, 242, 248), 0.42f, Color::rgba8(52, 56, 62), Color::rgba8(255, 214, 140)});
    kit.keepInside(kCityEdge);
    kit.reserve(kPark, kParkHalf);
    kit.reserve({0.0f, 0.0f}, {kRoundabout - 4.0f, kRoundabout - 4.0f});
    kit.reserve(Vec2(kCarParkDoor.x, kCarParkDoor.z) + CarParkPlan::kLotCentre, CarParkPlan::kLotHalf);
    kit.building(ground({64.0f, 34.0f}) - Vec3(0.0f, 0.3f, 0.0f), 0.0f, {20.0f, 58.0f, 18.0f}, Color::rgba8(72, 92, 118));
    w.tree(ground({0.0f, 0.0f}), 0.0f, 19.0f, 0);
    for (int i = 0; i < 8; ++i) {
        const float a = 45.0f * static_cast<float>(i);
        const Vec2 p{9.0f * std::sin(glm::radians(a)), 9.0f * std::cos(glm::radians(a))};
        kit.lamp(ground(p), a);
    }
    kit.lampsAlongStreets(34.0f);
    kit.lineStreets({0.0f, 0.0f}, 7.0f, 32.0f);
    // Petrol stations' canopies over their forecourts.
    for (const char* y : {"FuelNorth", "FuelWest", "FuelSouth"}) {
        const Yard& fuel = *land.yard(y);
        const bool across = fuel.halfSize.y > fuel.halfSize.x;
        kit.canopy(ground(fuel.centre), across ? Vec2(fuel.halfSize.y, fuel.halfSize.x) : fuel.halfSize,
                   across ? 90.0f : 0.0f, 5.0f, Color::rgba8(220, 60, 50), Color::rgba8(230, 230, 230));
    }

    // The park: snowy conifers round the pond, and stones under the snow.
    Dice& dice = w.dice();
    for (int attempt = 0, planted = 0; attempt < 400 && planted < 45; ++attempt) {
        const Vec2 p = kPark + Vec2(dice.uniform(-kParkHalf.x, kParkHalf.x), dice.uniform(-kParkHalf.y, kParkHalf.y));
        if (glm::length(p - kPond) < kPondRadius + 5.0f) continue;
        if (!w.clearForProp(land, p, 1.5f, kCitySnowLevel - 0.2f)) continue;
        w.tree(ground(p) - Vec3(0.0f, 0.1f, 0.0f), dice.uniform(0.0f, 360.0f), dice.uniform(5.0f, 10.0f), 0);
        ++planted;
    }
    // Trees in the courtyards behind the buildings and on the hills.
    for (int attempt = 0, planted = 0; attempt < 1500 && planted < 110; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        if (!kit.clear(p, {2.0f, 2.0f}, 0.0f) && std::max(std::fabs(p.x), std::fabs(p.y)) < kCityEdge) continue;
        if (!w.clearForProp(land, p, 2.0f, kCitySnowLevel - 0.2f)) continue;
        w.tree(ground(p) - Vec3(0.0f, 0.1f, 0.0f), dice.uniform(0.0f, 360.0f), dice.uniform(5.0f, 11.0f), 0);
        kit.reserve(p, {1.5f, 1.5f});
        ++planted;
    }
    for (int attempt = 0, laid = 0; attempt < 500 && laid < 36; ++attempt) {
        const Vec2 p = attempt % 2 == 0
                           ? kPark + Vec2(dice.uniform(-kParkHalf.x, kParkHalf.x), dice.uniform(-kParkHalf.y, kParkHalf.y))
                           : Vec2(dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half()));
        if (glm::length(p - kPond) < kPondRadius + 4.0f) continue;
        if (!w.clearForProp(land, p, 1.2f, kCitySnowLevel - 0.2f) || !kit.clear(p, {0.8f, 0.8f}, 0.0f)) continue;
        w.stone(ground(p), dice.uniform(0.0f, 360.0f), dice.uniform(0.12f, kStoneMaxHeight), Color::rgba8(226, 230, 238));
        ++laid;
    }

    // Bonuses over the streets, and more scattered.
    const char* bonusRoads[] = {"Boulevard", "WestAvenue", "NorthRow", "DiagonalNorth", "EastAvenue", "SouthRow"};
    for (int i = 0; i < 12; ++i) {
        const Road& road = *land.road(bonusRoads[i % 6]);
        const RoadPoint p = Landscape::along(road, dice.uniform(0.15f, 0.85f) * road.length());
        const bool diamond = i % 4 == 0;
        w.bonus("Bonus_" + std::to_string(i + 1), p.position + Vec3(0.0f, 1.3f, 0.0f),
                diamond ? game::Enums::Currency::Diamond : game::Enums::Currency::Money,
                diamond ? 1 + dice.range(0, 3) : 100 * (1 + dice.range(0, 5)));
    }
    w.scatterBonuses(landPtr, 24, kCitySnowPondLevel + 0.4f);

    kit.finish();
    w.finishProps();

    // Snow: settled on the ground and the roofs (most), on the streets
    // (less: they are driven on), and falling round the player's view.
    SceneObject& flakes = snowfall(scene, w.root());
    auto& snow = w.root().addComponent<game::SnowManager>();
    snow.snowValue = 0.35f;
    snow.snowGrassValue = 1.7f;
    snow.snowGrassValueMax = 0.6f;
    if (auto* r = roads.getComponent<engine::MeshRenderer>()) snow.materials.push_back(r->sharedMaterial());
    snow.particles.emplace_back(flakes.getComponent<engine::ParticleEmitter>());
}

}  // namespace content::worlds
