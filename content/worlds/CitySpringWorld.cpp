// The world "cityspring", the spring city, reached from the countryside in
// the west and the racetrack in the east: a city of brick and pastel houses
// on a 200 × 200 field of 3 m cells, about 600 m across, with its harbour
// along the south side and green hills round the rest.
//
//   Six avenues radiate from the Piazza, a ring round the garden with the
//   clock tower, out to the Boulevard round the city; the Middle Ring crosses
//   them halfway. The Boulevard's south side is the Quay along the harbour
//   wall, with the harbour depot, a petrol station and the lighthouse; boats
//   lie in the basin. The park north-east of the Middle Ring, lawns under
//   blossoming trees, has the jump strip with its kicker. The gate roads
//   leave the Boulevard west for the countryside and east for the racetrack.
//   Depots: the harbour, the flower market and the bakery.
#include "content/worlds/CitySpringWorld.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/worlds/Blend.h"
#include "content/worlds/CityKit.h"
#include "content/worlds/LowObstacles.h"
#include "content/worlds/Noise.h"
#include "content/worlds/WorldAtmosphere.h"
#include "content/worlds/WorldBuilder.h"
#include "content/worlds/WorldCatalogue.h"

namespace content::worlds {

namespace {

constexpr int kSamples = 200;
constexpr float kCell = 3.0f;
constexpr Vec2 kCentre{0.0f, 40.0f};  // the Piazza
constexpr float kPiazza = 30.0f;      // (m) its ring's radius
constexpr float kMiddle = 120.0f;     // (m) the Middle Ring's radius
constexpr Vec2 kCityLo{-230.0f, -155.0f}, kCityHi{230.0f, 235.0f};  // the Boulevard
constexpr float kQuayEdge = -171.0f;  // (m) z of the harbour wall
constexpr float kCityEdge = 250.0f;   // (m) no buildings beyond
constexpr float kParkHeading = 30.0f; // the park's strip runs out from the Piazza this way

constexpr const char* kHarbour = "JobPosition_Harbour";
constexpr const char* kFlowerMarket = "JobPosition_FlowerMarket";
constexpr const char* kBakery = "JobPosition_Bakery";


Color mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

Vec2 towards(float heading, float r) { return kCentre + r * Vec2(std::sin(glm::radians(heading)), std::cos(glm::radians(heading))); }

// The park round the jump strip, in the strip's frame: centre, half sizes.
Vec2 parkCentre() { return towards(kParkHeading, 172.0f); }
constexpr Vec2 kParkHalf{34.0f, 46.0f};

bool inPark(Vec2 p) {
    const Vec2 d = p - parkCentre();
    const float r = glm::radians(kParkHeading);
    const float along = d.x * std::sin(r) + d.y * std::cos(r), across = d.x * std::cos(r) - d.y * std::sin(r);
    return std::fabs(across) < kParkHalf.x && std::fabs(along) < kParkHalf.y;
}

Landscape::HeightFn citySpringGround(std::uint64_t seed, float half) {
    const Noise noise(static_cast<std::uint32_t>(seed ^ (seed >> 27)));
    return [noise, half](float x, float z) {
        float h = kCitySpringLevel + 0.3f * noise.fbm(x * 0.011f, z * 0.011f + 3.0f, 3);
        // Green hills west, north and east; the harbour open to the south.
        const float edge = std::max(std::fabs(x), z);
        h += (16.0f + 8.0f * noise.fbm(x * 0.018f, z * 0.018f, 2)) * smooth(half - 44.0f, half - 4.0f, edge);
        // The harbour wall and the basin's floor.
        const float sea = 1.0f - smooth(kQuayEdge - 6.0f, kQuayEdge, z);
        return h + (-5.0f + 1.5f * noise.fbm(x * 0.02f, z * 0.02f, 2) - h) * sea;
    };
}

constexpr float kPavementWidth = 4.0f;  // (m)

TerrainPaint citySpringPaint(std::uint64_t seed, const Landscape& land) {
    const Noise noise(static_cast<std::uint32_t>(seed * 7u + 11u));
    return [noise, &land](float x, float z, float h, float slope, float) {
        const Color lawn = Color::rgba8(104, 158, 72), meadow = Color::rgba8(128, 170, 80);
        const Color stone = Color::rgba8(196, 184, 166), quay = Color::rgba8(164, 152, 138);
        const Color sand = Color::rgba8(206, 192, 150), rock = Color::rgba8(132, 124, 112);
        const Color petals = Color::rgba8(236, 190, 206), bed = Color::rgba8(120, 92, 66);
        Color c = mix(lawn, meadow, 0.5f + 0.7f * noise.fbm(x * 0.025f, z * 0.025f, 3));
        if (inPark({x, z})) {
            // Fallen petals and flower beds on the park's lawns.
            const float n = noise.fbm(x * 0.08f + 9.0f, z * 0.08f, 2);
            if (n > 0.25f) c = mix(c, petals, (n - 0.25f) * 3.0f);
            if (n < -0.3f) c = bed;
        }
        c = mix(c, rock, smooth(26.0f, 34.0f, slope));
        if (z < -148.0f) c = quay;
        c = mix(c, stone, 1.0f - smooth(kPavementWidth - 0.5f, kPavementWidth + 0.5f, land.pavedDistance(x, z)));
        c = mix(c, sand, 1.0f - smooth(kCitySpringSeaLevel - 0.5f, kCitySpringSeaLevel + 1.0f, h));
        return c;
    };
}

// What the wheels read, following the paint: stone pavements and the quay
// (rock), the basin's sand, the park's flower beds (dirt), grass elsewhere.
WorldBuilder::SurfacePaint citySpringSurface(std::uint64_t seed, const Landscape& land) {
    const Noise noise(static_cast<std::uint32_t>(seed * 7u + 11u));
    return [noise, &land](float x, float z, float h, float slope, float) {
        if (h < kCitySpringSeaLevel + 0.25f) return engine::Surface::Sand;
        if (z < -148.0f || land.pavedDistance(x, z) < kPavementWidth) return engine::Surface::Rock;
        if (smooth(26.0f, 34.0f, slope) >= 0.5f) return engine::Surface::Rock;
        if (inPark({x, z}) && noise.fbm(x * 0.08f + 9.0f, z * 0.08f, 2) < -0.3f) return engine::Surface::Dirt;
        return engine::Surface::Grass;
    };
}

// Where a ray from the Piazza along heading meets the Boulevard.
Vec2 toBoulevard(float heading) {
    const Vec2 d{std::sin(glm::radians(heading)), std::cos(glm::radians(heading))};
    float t = 1e9f;
    if (d.x > 1e-4f) t = std::min(t, (kCityHi.x - kCentre.x) / d.x);
    if (d.x < -1e-4f) t = std::min(t, (kCityLo.x - kCentre.x) / d.x);
    if (d.y > 1e-4f) t = std::min(t, (kCityHi.y - kCentre.y) / d.y);
    if (d.y < -1e-4f) t = std::min(t, (kCityLo.y - kCentre.y) / d.y);
    return kCentre + d * t;
}

}  // namespace

std::unique_ptr<Landscape> citySpringLandscape(std::uint64_t seed) {
    const float half = (static_cast<float>(kSamples) - 1.0f) * kCell * 0.5f;
    auto land = std::make_unique<Landscape>(kSamples, kCell, citySpringGround(seed, half));
    const float level = kCitySpringLevel + 0.1f;
    const auto yard = [&](const char* name, Vec2 c, Vec2 h, float yaw) {
        land->addYard({name, c, h, yaw, 8.0f, 0.0f, true}, level);
    };
    yard("HarbourQuay", {120.0f, -160.0f}, {16.0f, 10.0f}, 0.0f);
    yard("FuelQuay", {-120.0f, -160.0f}, {14.0f, 8.0f}, 0.0f);
    yard("FlowerMarketYard", towards(150.0f, 134.0f), {12.0f, 9.0f}, 150.0f);
    yard("BakeryYard", towards(270.0f, 134.0f), {12.0f, 9.0f}, 270.0f);
    yard("FuelEast", towards(90.0f, 134.0f), {12.0f, 8.0f}, 90.0f);
    yard("FuelSouthWest", towards(210.0f, 134.0f), {12.0f, 8.0f}, 210.0f);
    yard("JumpStrip", towards(kParkHeading, 174.0f), {6.0f, 48.0f}, kParkHeading);
    yard("WestGatePlaza", {-246.0f, kCentre.y}, {10.0f, 7.0f}, 0.0f);
    yard("EastGatePlaza", {246.0f, kCentre.y}, {10.0f, 7.0f}, 0.0f);

    const float min = kCitySpringLevel;
    land->addRoad({"Boulevard", roundedRectLoop(kCityLo, kCityHi, 32.0f), 12.0f, true}, min);
    land->addRoad({"Piazza", circleLoop(kCentre, kPiazza, 12), 10.0f, true}, min);
    land->addRoad({"MiddleRing", circleLoop(kCentre, kMiddle, 24), 10.0f, true}, min);
    const char* names[] = {"NorthAvenue", "HarbourAvenue", "SouthEastAvenue", "QuayAvenue", "SouthWestAvenue", "WestAvenue"};
    const float headings[] = {0.0f, 60.0f, 120.0f, 180.0f, 240.0f, 300.0f};
    for (int i = 0; i < 6; ++i)
        land->addRoad({names[i], {towards(headings[i], kPiazza), towards(headings[i], kMiddle), toBoulevard(headings[i])}, 10.0f},
                      min);
    land->addRoad({"WestGateRoad", {{kCityLo.x, kCentre.y}, {-238.0f, kCentre.y}, {-244.0f, kCentre.y}}, 10.0f}, min);
    land->addRoad({"EastGateRoad", {{kCityHi.x, kCentre.y}, {238.0f, kCentre.y}, {244.0f, kCentre.y}}, 10.0f}, min);
    land->finish();
    return land;
}

PicturePalette citySpringPicturePalette() {
    PicturePalette p;
    p.hasSea = true;
    p.seaLevel = kCitySpringSeaLevel;
    p.waterLevel = kCitySpringSeaLevel;
    p.deep = Color::rgba8(36, 86, 140);
    p.shallow = p.water = Color::rgba8(58, 128, 168);
    p.beach = Color::rgba8(204, 190, 150);
    p.low = Color::rgba8(110, 160, 80);
    p.mid = Color::rgba8(100, 148, 74);
    p.high = Color::rgba8(88, 128, 68);
    p.rock = Color::rgba8(140, 130, 118);
    p.midHeight = 8.0f;
    p.highHeight = 16.0f;
    p.road = Color::rgba8(74, 76, 80);
    p.roadEdge = Color::rgba8(230, 230, 226);
    p.yard = Color::rgba8(186, 176, 162);
    return p;
}

void buildCitySpringScene(engine::Scene& scene, std::uint64_t seed) {
    const std::shared_ptr<const Landscape> landPtr = citySpringLandscape(seed);
    const Landscape& land = *landPtr;
    WorldBuilder w(scene, "CitySpringWorld", findWorld("cityspring")->origin, seed);
    const auto ground = [&](Vec2 p) { return Vec3(p.x, land.height(p.x, p.y), p.y); };
    const auto onRoadAt = [&](const char* road, float share) {
        const Road& r = *land.road(road);
        return Landscape::along(r, r.length() * share);
    };

    auto& air = w.root().addComponent<WorldAtmosphere>();
    air.ambient = Color::rgba8(112, 118, 112);
    air.fogColor = Color::rgba8(204, 222, 236);
    air.fogDensity = 0.0021f;
    air.skyTop = Color::rgba8(78, 142, 218);
    air.skyHorizon = Color::rgba8(206, 226, 242);
    w.sun(48.0f, 140.0f, Color::rgba8(255, 244, 224), 1.1f);

    w.terrain(land, citySpringPaint(seed, land), citySpringSurface(seed, land));
    w.worldMap(landPtr, citySpringPicturePalette());
    w.roads(land, RoadLook{Color::rgba8(70, 72, 76), Color::rgba8(236, 236, 232), Color::rgba8(240, 240, 240),
                           Color::rgba8(190, 180, 168), 0.06f});
    const float half = land.half();
    const float basin = (kQuayEdge + 1.0f + half) * 0.5f;
    w.water("Harbour", {0.0f, (kQuayEdge - 1.0f - half) * 0.5f}, {half, basin}, kCitySpringSeaLevel, 8.0f,
            {half + 500.0f, basin + 500.0f}, Color::rgba8(44, 110, 156, 220));

    // The start: on the North Avenue, heading out from the Piazza.
    const RoadPoint start = onRoadAt("NorthAvenue", 0.3f);
    w.startPosition(start.position, start.heading);

    // Depots.
    const struct {
        const char* name;
        const char* yard;
    } depots[] = {{kHarbour, "HarbourQuay"}, {kFlowerMarket, "FlowerMarketYard"}, {kBakery, "BakeryYard"}};
    for (const auto& d : depots) {
        const Yard& y = *land.yard(d.yard);
        w.jobPosition(d.name, ground(y.centre), y.yaw, {10.0f, 10.0f});
    }
    w.offerJobs(kHarbour, {
        {"Fresh fish for the bakery cafe", 250, 950, kBakery, game::ItemType::Box2, "Take the fish to the bakery"},
        {"Imported bulbs for the flower market", 350, 1300, kFlowerMarket, game::ItemType::Box1,
         "Take the bulbs to the flower market"},
        {"Olive oil barrels for the bakery", 300, 1150, kBakery, game::ItemType::Barrel1, "Take the oil to the bakery"},
    });
    w.offerJobs(kFlowerMarket, {
        {"Tulip crates for the harbour ferry", 200, 850, kHarbour, game::ItemType::Box2, "Take the tulips to the harbour"},
        {"Garden timber for the bakery", 250, 1000, kBakery, game::ItemType::Wood, "Take the timber to the bakery"},
    });
    w.offerJobs(kBakery, {
        {"Bread for the harbour", 150, 700, kHarbour, game::ItemType::Box1, "Take the bread to the harbour"},
        {"Flour barrels for the flower market cafe", 200, 800, kFlowerMarket, game::ItemType::Barrel2,
         "Take the flour to the flower market"},
    });

    // Repair points at the petrol stations, and one on the Boulevard.
    for (const char* y : {"FuelQuay", "FuelEast", "FuelSouthWest"}) {
        const Yard& fuel = *land.yard(y);
        w.repairPoint(std::string("RepairPoint_") + (y + 4), ground(fuel.centre), fuel.yaw);
    }
    {
        const RoadPoint p = onRoadAt("Boulevard", 0.4f);
        w.repairPoint("RepairPoint_Boulevard", p.position, p.heading);
    }

    // The checkpoint chain round the Middle Ring.
    std::vector<SceneObject*> chain;
    for (int i = 0; i < 8; ++i) {
        const RoadPoint p = onRoadAt("MiddleRing", (static_cast<float>(i) + 0.25f) / 8.0f);
        chain.push_back(&w.checkpointSpawn("CheckpointSpawn_" + std::to_string(i + 1), p.position, p.heading, i == 0));
    }
    w.linkCheckpointRing(chain);

    // The gates: west to the countryside, east to the racetrack.
    for (const std::string& to : neighboursOf("cityspring")) {
        const bool west = to == "countryside";
        const Yard& plaza = *land.yard(west ? "WestGatePlaza" : "EastGatePlaza");
        w.gateTo("cityspring", to, ground(yardPoint(plaza, {west ? -2.0f : 2.0f, 0.0f})), west ? -90.0f : 90.0f, 9.0f);
    }

    // The jump: a kicker on the strip through the park, heading out from the Piazza.
    const Yard& strip = *land.yard("JumpStrip");
    const Vec2 foot = towards(kParkHeading, 158.0f);
    w.ramp("Ramp", {foot.x, strip.height, foot.y}, kParkHeading, 5.0f, 9.5f, 3.0f);
    w.keepClear(towards(kParkHeading, 190.0f), 18.0f);
    w.object("JumpRunUp", ground(towards(kParkHeading, 129.0f)), kParkHeading);

    CityKit kit(w, land,
                CityLook{{Color::rgba8(178, 82, 62), Color::rgba8(196, 104, 74), Color::rgba8(236, 206, 170),
                          Color::rgba8(232, 186, 176), Color::rgba8(190, 214, 206), Color::rgba8(240, 226, 160),
                          Color::rgba8(206, 196, 226), Color::rgba8(160, 76, 60)},
                         Color::rgba8(150, 78, 60), 0.5f, Color::rgba8(40, 62, 52), Color::rgba8(255, 236, 180)});
    kit.keepInside(kCityEdge);
    kit.reserve(parkCentre(), kParkHalf, kParkHeading);
    kit.reserve(kCentre, {kPiazza - 4.0f, kPiazza - 4.0f});
    kit.reserve({0.0f, -175.0f}, {half, 24.0f});  // the quay and the harbour
    // The clock tower in the Piazza's garden, and the lighthouse at the end of the quay.
    kit.building(ground(kCentre) - Vec3(0.0f, 0.3f, 0.0f), 0.0f, {8.0f, 34.0f, 8.0f}, Color::rgba8(176, 80, 58));
    kit.building(ground({205.0f, -168.0f}) - Vec3(0.0f, 0.3f, 0.0f), 0.0f, {5.0f, 20.0f, 5.0f}, Color::rgba8(240, 240, 236));
    kit.lampsAlongStreets(30.0f);
    kit.lineStreets(kCentre, 6.0f, 22.0f);
    for (const char* y : {"FuelQuay", "FuelEast", "FuelSouthWest"}) {
        const Yard& fuel = *land.yard(y);
        kit.canopy(ground(fuel.centre), fuel.halfSize, fuel.yaw, 5.0f, Color::rgba8(40, 150, 110), Color::rgba8(236, 236, 230));
    }

    // Blossoming trees: in the park, round the Piazza's garden, and in the courtyards.
    Dice& dice = w.dice();
    const Color crowns[] = {Color::rgba8(246, 182, 204), Color::rgba8(250, 226, 236), Color::rgba8(236, 150, 186)};
    const auto crown = [&] { return crowns[dice.range(0, 3)]; };
    for (int attempt = 0, planted = 0; attempt < 500 && planted < 50; ++attempt) {
        const Vec2 p = parkCentre() + Vec2(dice.uniform(-kParkHalf.y, kParkHalf.y), dice.uniform(-kParkHalf.y, kParkHalf.y));
        if (!inPark(p) || !w.clearForProp(land, p, 1.5f, kCitySpringLevel - 0.5f)) continue;
        kit.blossomTree(ground(p) - Vec3(0.0f, 0.1f, 0.0f), dice.uniform(5.0f, 8.0f), crown());
        ++planted;
    }
    for (int i = 0; i < 10; ++i) {
        const float a = 36.0f * static_cast<float>(i);
        const Vec2 p = kCentre + 14.0f * Vec2(std::sin(glm::radians(a)), std::cos(glm::radians(a)));
        kit.blossomTree(ground(p) - Vec3(0.0f, 0.1f, 0.0f), 6.0f, crown());
    }
    for (int attempt = 0, planted = 0; attempt < 1500 && planted < 110; ++attempt) {
        const Vec2 p{dice.uniform(-half, half), dice.uniform(kQuayEdge + 30.0f, half)};
        const bool city = std::max(std::fabs(p.x), std::fabs(p.y)) < kCityEdge;
        if (city && !kit.clear(p, {2.0f, 2.0f}, 0.0f)) continue;
        if (!w.clearForProp(land, p, 2.0f, kCitySpringLevel - 0.5f)) continue;
        if (city) {
            kit.blossomTree(ground(p) - Vec3(0.0f, 0.1f, 0.0f), dice.uniform(5.0f, 8.0f), crown());
        } else {
            w.tree(ground(p) - Vec3(0.0f, 0.1f, 0.0f), dice.uniform(0.0f, 360.0f), dice.uniform(6.0f, 10.0f), 1);
        }
        ++planted;
    }
    // Stones at the park's edges and on the hills.
    for (int attempt = 0, laid = 0; attempt < 600 && laid < 30; ++attempt) {
        const Vec2 p{dice.uniform(-half, half), dice.uniform(kQuayEdge + 30.0f, half)};
        if (!w.clearForProp(land, p, 1.2f, kCitySpringLevel - 0.5f) || !kit.clear(p, {0.8f, 0.8f}, 0.0f)) {
            if (std::max(std::fabs(p.x), std::fabs(p.y)) < kCityEdge || !w.clearForProp(land, p, 1.2f, kCitySpringLevel - 0.5f))
                continue;
        }
        w.stone(ground(p), dice.uniform(0.0f, 360.0f), dice.uniform(0.12f, kStoneMaxHeight), Color::rgba8(150, 142, 130));
        ++laid;
    }
    // Boats at their moorings off the quay (drawn only: they lie in the water).
    for (int i = 0; i < 6; ++i) {
        const Vec3 at{-170.0f + 64.0f * static_cast<float>(i) + dice.uniform(-8.0f, 8.0f), kCitySpringSeaLevel,
                      kQuayEdge - 14.0f - dice.uniform(0.0f, 16.0f)};
        const float heading = dice.uniform(80.0f, 100.0f);
        const Color hull = i % 2 == 0 ? Color::rgba8(30, 60, 110) : Color::rgba8(180, 50, 40);
        w.block(at + Vec3(0.0f, 0.3f, 0.0f), heading, {3.2f, 1.4f, 11.0f}, hull, false);
        w.block(at + Vec3(0.0f, 1.6f, -1.0f), heading, {2.4f, 1.4f, 4.0f}, Color::rgba8(240, 240, 236), false);
    }

    // Bonuses over the avenues, and more scattered.
    const char* bonusRoads[] = {"Boulevard", "NorthAvenue", "MiddleRing", "HarbourAvenue", "QuayAvenue", "WestAvenue"};
    for (int i = 0; i < 12; ++i) {
        const Road& road = *land.road(bonusRoads[i % 6]);
        const RoadPoint p = Landscape::along(road, dice.uniform(0.15f, 0.85f) * road.length());
        const bool diamond = i % 4 == 0;
        w.bonus("Bonus_" + std::to_string(i + 1), p.position + Vec3(0.0f, 1.3f, 0.0f),
                diamond ? game::Enums::Currency::Diamond : game::Enums::Currency::Money,
                diamond ? 1 + dice.range(0, 3) : 100 * (1 + dice.range(0, 5)));
    }
    w.scatterBonuses(landPtr, 24, kCitySpringSeaLevel + 1.0f);

    kit.finish();
    w.finishProps();
}

}  // namespace content::worlds
