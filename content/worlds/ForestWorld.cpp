// The world "forest": wooded hills round a valley, about 600 m across, on a
// 200 × 200 field of 3.6 m cells, 2 km west and 2 km north of the island.
//
//   A river runs through the woods from south to north. The Forest Road
//   (asphalt) climbs from the gate to the winter city in the south past the
//   Lodge, where a car starts, to the sawmill in the north-west; the East
//   Road leaves it for the gate to the countryside, crossing the river on a
//   railed causeway, with a branch to the lumber camp; the Cabin Road leads
//   to a cabin by the lake in the south-west.
//   The Trail, a loop of dirt in the north, fords the river twice (a shallow
//   stretch with no water volume) and carries an earth hump on its straight
//   for a jump; spurs join it to the sawmill and to the East Road. Eight
//   checkpoint spawn points follow each other round it.
//   Hundreds of conifers and broadleaves fill the woods, full ones near the
//   ways and plainer ones deep in; boulders and mossy stones lie between.
#include "content/worlds/ForestWorld.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/worlds/Blend.h"
#include "content/worlds/ForestKit.h"
#include "content/worlds/JumpHump.h"
#include "content/worlds/Landscape.h"
#include "content/worlds/LowObstacles.h"
#include "content/worlds/Noise.h"
#include "content/worlds/TrailMeshes.h"
#include "content/worlds/WorldAtmosphere.h"
#include "content/worlds/WorldBuilder.h"
#include "content/worlds/WorldCatalogue.h"
#include "platform/render/MeshRenderer.h"

namespace content::worlds {

namespace {

constexpr int kSamples = 200;
constexpr float kCell = 3.6f;
constexpr Vec3 kOrigin{-2000.0f, 0.0f, 2000.0f};
constexpr float kWater = kForestWaterLevel;
constexpr float kRoadMinHeight = kWater + 1.2f;  // (m) the asphalt stays dry, over the river on a causeway
constexpr float kFordDepth = 0.3f;               // (m) of water over a ford's bed
constexpr float kTrailMinHeight = kWater - kFordDepth;
constexpr float kTrailWidth = 5.5f;  // (m) the roads are 8

constexpr Vec2 kLake{-225.0f, -215.0f};
constexpr float kLakeRadius = 30.0f;
constexpr float kFordFlat = 18.0f;      // (m) round a ford, the bed lies shallow
constexpr float kFordBlend = 40.0f;     // (m) where it is back to the river's own depth
constexpr float kFordApproach = 48.0f;  // (m) where the land round a ford is back to its own height
constexpr float kFordSurface = 24.0f;   // (m) the half size of a ford's drawn water

constexpr const char* kSawmill = "JobPosition_Sawmill";
constexpr const char* kCamp = "JobPosition_LumberCamp";
constexpr const char* kCabin = "JobPosition_LakeCabin";


// (m) the river's middle at a point north (z) of the origin; it winds from south to north.
float riverX(float z) { return 70.0f + 35.0f * std::sin(0.012f * z + 0.5f) + 15.0f * std::sin(0.031f * z); }

// The two fords, where the Trail crosses the river.
Vec2 ford(int i) {
    const float z = i == 0 ? 255.0f : 60.0f;
    return {riverX(z), z};
}

float half() { return (static_cast<float>(kSamples) - 1.0f) * kCell * 0.5f; }

Landscape::HeightFn forestGround(std::uint64_t seed) {
    const Noise noise(static_cast<std::uint32_t>(seed ^ (seed >> 27)));
    const float edgeStart = half() - 58.0f;
    return [noise, edgeStart](float x, float z) {
        float h = 9.0f + 5.5f * noise.fbm(x * 0.006f + 1.3f, z * 0.006f - 2.1f, 4) +
                  1.5f * noise.fbm(x * 0.03f, z * 0.03f, 2);
        h = std::max(h, kWater + 1.6f);
        // Wooded hills round the valley keep the cars in.
        const float edge = std::max(std::fabs(x), std::fabs(z));
        h += 26.0f * smooth(edgeStart, edgeStart + 52.0f, edge);
        // The lake: a bowl with its rim above the water.
        const float dl = std::hypot(x - kLake.x, z - kLake.y);
        const float nearLake = 1.0f - smooth(kLakeRadius + 10.0f, kLakeRadius + 34.0f, dl);
        h += (std::max(h, kWater + 1.4f) - h) * nearLake;
        h += (kWater - 2.6f - h) * (1.0f - smooth(kLakeRadius - 6.0f, kLakeRadius + 10.0f, dl));
        // The river: a valley with low banks and a channel, closed by the hills at both ends.
        const float inside = 1.0f - smooth(edgeStart - 8.0f, edgeStart + 22.0f, std::fabs(z));
        const float dr = std::fabs(x - riverX(z));
        h += (kWater + 1.3f - h) * (1.0f - smooth(10.0f, 110.0f, dr)) * inside;
        h += (kWater - 2.4f - h) * (1.0f - smooth(5.0f, 10.0f, dr)) * inside;
        // The fords: a basin the Trail comes down into gently, and a wide, shallow bed where it crosses.
        for (int i = 0; i < 2; ++i) {
            const float d = glm::length(Vec2(x, z) - ford(i));
            h += (kWater + 0.5f - h) * (1.0f - smooth(kFordFlat, kFordApproach, d));
            h += (kWater - kFordDepth - h) * (1.0f - smooth(kFordFlat, kFordBlend, d));
        }
        return h;
    };
}

Vec2 xz(Vec3 p) { return {p.x, p.z}; }
Vec2 onRoad(const Landscape& land, const char* road, Vec2 p) {
    return xz(Landscape::nearestOn(*land.road(road), p).position);
}

Road trail(std::string name, std::vector<Vec2> controls, bool loop = false) {
    Road r{std::move(name), std::move(controls), kTrailWidth, loop, 5.0f};
    r.surface = engine::Surface::Dirt;
    return r;
}


// How much of the forest floor at a point is bare needle litter, [0, 1].
float litter(const Noise& noise, float x, float z) { return smooth(0.1f, 0.35f, noise.fbm(x * 0.021f, z * 0.021f, 2)); }

TerrainPaint forestPaint(std::uint64_t seed) {
    const Noise noise(static_cast<std::uint32_t>(seed * 13u + 5u));
    return [noise](float x, float z, float h, float slope, float shaped) {
        const engine::Color moss = engine::Color::rgba8(50, 74, 42), clearing = engine::Color::rgba8(78, 102, 54);
        const engine::Color needles = engine::Color::rgba8(74, 62, 42), rock = engine::Color::rgba8(102, 102, 94);
        const engine::Color bank = engine::Color::rgba8(118, 110, 88), mud = engine::Color::rgba8(76, 66, 50);
        const engine::Color verge = engine::Color::rgba8(90, 76, 56);
        engine::Color c = mixColor(moss, clearing, smooth(0.2f, 0.6f, noise.fbm(x * 0.008f + 5.0f, z * 0.008f, 2)));
        c = mixColor(c, needles, litter(noise, x, z));
        c = mixColor(c, rock, smooth(24.0f, 34.0f, slope));
        c = mixColor(c, bank, 1.0f - smooth(kWater + 0.3f, kWater + 1.5f, h));
        c = mixColor(c, mud, 1.0f - smooth(kWater - 0.6f, kWater + 0.1f, h));
        c = mixColor(c, verge, smooth(0.25f, 0.8f, shaped) * 0.75f);
        return c;
    };
}

// What the forest floor is made of, following its paint: the ways' dirt
// verges and the bare needle litter, the river's gravel banks and beds,
// rock on the steep hillsides, and moss and grass everywhere else.
WorldBuilder::SurfacePaint forestSurface(std::uint64_t seed) {
    const Noise noise(static_cast<std::uint32_t>(seed * 13u + 5u));
    return [noise](float x, float z, float h, float slope, float shaped) {
        if (smooth(0.25f, 0.8f, shaped) * 0.75f >= 0.5f) return engine::Surface::Dirt;
        if (h < kWater + 0.9f) return engine::Surface::Sand;
        if (smooth(24.0f, 34.0f, slope) >= 0.5f) return engine::Surface::Rock;
        if (litter(noise, x, z) >= 0.5f) return engine::Surface::Dirt;
        return engine::Surface::Grass;
    };
}

}  // namespace

std::unique_ptr<Landscape> forestLandscape(std::uint64_t seed) {
    auto land = std::make_unique<Landscape>(kSamples, kCell, forestGround(seed));
    land->addYard({"Lodge", {-45.0f, -175.0f}, {12.0f, 10.0f}, 0.0f, 8.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"SawmillYard", {-205.0f, 110.0f}, {16.0f, 13.0f}, -30.0f, 8.0f, 0.0f, true}, std::nullopt,
                  kRoadMinHeight);
    land->addYard({"CampYard", {200.0f, -165.0f}, {14.0f, 12.0f}, 20.0f, 8.0f, 0.0f, true}, std::nullopt,
                  kRoadMinHeight);
    land->addYard({"CabinYard", {-172.0f, -172.0f}, {10.0f, 9.0f}, -50.0f, 8.0f, 0.0f, true}, std::nullopt,
                  kRoadMinHeight);
    land->addYard({"SouthGatePlaza", {-35.0f, -290.0f}, {10.0f, 7.0f}, 180.0f, 6.0f, 0.0f, true}, std::nullopt,
                  kRoadMinHeight);
    land->addYard({"EastGatePlaza", {290.0f, 20.0f}, {10.0f, 7.0f}, 90.0f, 6.0f, 0.0f, true}, std::nullopt,
                  kRoadMinHeight);

    land->addRoad({"ForestRoad",
                   {{-45.0f, -175.0f}, {-58.0f, -110.0f}, {-90.0f, -30.0f}, {-150.0f, 50.0f}, {-205.0f, 110.0f}},
                   8.0f},
                  kRoadMinHeight);
    land->addRoad({"SouthGateRoad", {{-45.0f, -175.0f}, {-40.0f, -235.0f}, {-35.0f, -290.0f}}, 8.0f}, kRoadMinHeight);
    const Vec2 east = onRoad(*land, "ForestRoad", {-62.0f, -100.0f});
    land->addRoad({"EastRoad",
                   {east,
                    {0.0f, -84.0f},
                    {riverX(-78.0f), -78.0f},
                    {110.0f, -70.0f},
                    {180.0f, -45.0f},
                    {245.0f, 12.0f},
                    {290.0f, 20.0f}},
                   8.0f},
                  kRoadMinHeight);
    const Vec2 camp = onRoad(*land, "EastRoad", {150.0f, -60.0f});
    land->addRoad({"CampRoad", {camp, {182.0f, -112.0f}, {200.0f, -165.0f}}, 7.0f}, kRoadMinHeight);
    const Vec2 cabin = onRoad(*land, "ForestRoad", {-50.0f, -140.0f});
    land->addRoad({"CabinRoad", {cabin, {-110.0f, -158.0f}, {-172.0f, -172.0f}}, 7.0f}, kRoadMinHeight);

    // The Trail: a loop through the northern woods, fording the river twice.
    const Vec2 f0 = ford(0), f1 = ford(1);
    land->addRoad(trail("Trail",
                        {{-150.0f, 135.0f},
                         {-110.0f, 195.0f},
                         {-70.0f, 255.0f},
                         {-10.0f, 278.0f},
                         {f0.x - 32.0f, f0.y + 5.0f},
                         f0,
                         {f0.x + 30.0f, f0.y - 4.0f},
                         {160.0f, 244.0f},
                         {212.0f, 205.0f},
                         {232.0f, 145.0f},
                         {200.0f, 92.0f},
                         {f1.x + 33.0f, f1.y + 3.0f},
                         f1,
                         {f1.x - 32.0f, f1.y},
                         {20.0f, 78.0f},
                         {-50.0f, 96.0f},
                         {-110.0f, 112.0f}},
                        true),
                  kTrailMinHeight);
    land->addRoad(
        trail("SawmillTrail", {{-205.0f, 110.0f}, {-180.0f, 126.0f}, onRoad(*land, "Trail", {-152.0f, 132.0f})}),
        kTrailMinHeight);
    land->addRoad(trail("RiverTrail", {onRoad(*land, "EastRoad", {205.0f, -22.0f}),
                                       {226.0f, 22.0f},
                                       {214.0f, 60.0f},
                                       onRoad(*land, "Trail", {200.0f, 92.0f})}),
                  kRoadMinHeight);
    land->finish();
    return land;
}

PicturePalette forestPicturePalette() {
    PicturePalette p;
    p.waterLevel = kWater;
    p.deep = p.shallow = engine::Color::rgba8(46, 92, 108);
    p.water = engine::Color::rgba8(46, 92, 108);
    p.beach = engine::Color::rgba8(120, 112, 88);  // the gravel banks
    p.low = engine::Color::rgba8(58, 88, 50);
    p.mid = engine::Color::rgba8(46, 74, 42);
    p.high = engine::Color::rgba8(60, 74, 52);
    p.rock = engine::Color::rgba8(110, 108, 100);
    p.midHeight = 10.0f;
    p.highHeight = 26.0f;
    p.rockSlope = 28.0f;
    p.road = engine::Color::rgba8(70, 70, 72);
    p.roadEdge = engine::Color::rgba8(186, 186, 176);
    p.yard = engine::Color::rgba8(138, 134, 126);
    p.trail = engine::Color::rgba8(128, 100, 66);
    return p;
}

namespace {

// Wooden rails along both sides of the East Road where it crosses the river on its causeway.
void bridgeRails(WorldBuilder& w, const Landscape& land) {
    const Road& road = *land.road("EastRoad");
    const engine::Color wood = engine::Color::rgba8(96, 72, 50);
    for (float s = 0.0f; s < road.length(); s += 2.5f) {
        const RoadPoint p = Landscape::along(road, s);
        if (std::fabs(p.position.x - riverX(p.position.z)) > 13.0f) continue;
        const float r = glm::radians(p.heading);
        const Vec3 across{std::cos(r), 0.0f, -std::sin(r)};
        for (const float side : {-1.0f, 1.0f}) {
            const Vec3 at = p.position + across * (side * (road.width * 0.5f + 0.7f));
            const float ground = land.height(at.x, at.z);
            w.block({at.x, ground + 0.55f, at.z}, p.heading, {0.22f, 0.16f, 2.5f}, wood);
            w.block({at.x, ground + 0.45f, at.z}, p.heading, {0.18f, 0.9f, 0.18f}, wood, false);
        }
    }
}

// Props round a depot yard: tried at points of the yard's own frame, each
// placed only where it stands clear of the paving.
template <typename Place>
void aroundYard(WorldBuilder& w, const Landscape& land, const Yard& yard, std::initializer_list<Vec2> spots,
                float radius, Place place) {
    for (const Vec2 local : spots) {
        const Vec2 p = yardPoint(yard, local);
        if (!w.clearForProp(land, p, radius, kWater + 0.8f)) continue;
        place(Vec3(p.x, land.height(p.x, p.y), p.y), yard.yaw);
        w.keepClear(p, radius);
    }
}

void scatterWoods(WorldBuilder& w, const Landscape& land) {
    Dice& dice = w.dice();
    int placed = 0;
    for (int attempt = 0; attempt < 6000 && placed < 1000; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        if (land.pavedDistance(p.x, p.y) < 3.0f) continue;  // a cheap first look before the exact one
        if (!w.clearForProp(land, p, 1.4f, kWater + 0.9f)) continue;
        if (glm::length(p - ford(0)) < kFordFlat || glm::length(p - ford(1)) < kFordFlat) continue;
        const float h = land.height(p.x, p.y);
        const float fromWay = land.distanceToPaved(p);
        // A verge of open ground along the ways: crowns right beside the road would fill the view.
        if (fromWay < 9.0f) continue;
        const bool near = fromWay < 45.0f;
        const int kind = (h > 13.0f || dice.chance(0.62f)) ? 0 : 1;
        const float height = kind == 0 ? dice.uniform(8.0f, 15.0f) : dice.uniform(7.0f, 11.0f);
        forestTree(w, {p.x, h - 0.15f, p.y}, dice.uniform(0.0f, 360.0f), height, kind, near);
        ++placed;
    }
    for (int attempt = 0, rocks = 0; attempt < 600 && rocks < 50; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        if (!w.clearForProp(land, p, 2.5f, kWater + 0.6f)) continue;
        const float s = dice.uniform(1.2f, 3.0f);
        w.rock({p.x, land.height(p.x, p.y) - 0.3f, p.y}, dice.uniform(0.0f, 360.0f), {s * 1.3f, s, s * 1.1f},
               engine::Color::rgba8(104, 110, 96));
        ++rocks;
    }
    for (int attempt = 0, laid = 0; attempt < 600 && laid < 45; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        if (!w.clearForProp(land, p, 1.2f, kWater + 0.6f)) continue;
        w.stone({p.x, land.height(p.x, p.y), p.y}, dice.uniform(0.0f, 360.0f), dice.uniform(0.12f, kStoneMaxHeight),
                engine::Color::rgba8(96, 108, 86));
        ++laid;
    }
}

}  // namespace

void buildForestScene(engine::Scene& scene, std::uint64_t seed) {
    const std::shared_ptr<const Landscape> landPtr = forestLandscape(seed);
    const Landscape& land = *landPtr;
    WorldBuilder w(scene, "ForestWorld", kOrigin, seed);
    const auto ground = [&](Vec2 p) { return Vec3(p.x, land.height(p.x, p.y), p.y); };
    const auto onRoadAt = [&](const char* road, float share) {
        const Road& r = *land.road(road);
        return Landscape::along(r, r.length() * share);
    };

    auto& air = w.root().addComponent<WorldAtmosphere>();
    air.ambient = engine::Color::rgba8(78, 90, 84);
    air.fogColor = engine::Color::rgba8(142, 156, 144);
    air.fogDensity = 0.0055f;
    air.skyTop = engine::Color::rgba8(98, 122, 130);
    air.skyHorizon = engine::Color::rgba8(168, 180, 168);
    w.sun(38.0f, 60.0f, engine::Color::rgba8(236, 238, 214), 0.85f);

    w.terrain(land, forestPaint(seed), forestSurface(seed));
    w.worldMap(landPtr, forestPicturePalette());
    w.roads(land, RoadLook{engine::Color::rgba8(56, 58, 60), engine::Color::rgba8(196, 196, 186),
                           engine::Color::rgba8(206, 186, 86), engine::Color::rgba8(126, 122, 114), 0.06f});
    {
        SceneObject& trails = w.object("Trails", Vec3(0.0f));
        auto& r = trails.addComponent<engine::MeshRenderer>();
        r.mesh = trailsMesh(land, TrailLook{}, "ForestWorldTrails");
        auto material = engine::makeMaterial("Trail", engine::Color::rgba8(255, 255, 255));
        material->smoothness = 0.05f;
        r.setSharedMaterial(material);
        r.castShadows = false;
    }

    // The river: its deep stretches in volumes along its bends, none at the
    // fords or under the causeway; the fords drawn as shallow water.
    const engine::Color riverColour = engine::Color::rgba8(52, 96, 104, 205);
    const Road& eastRoad = *land.road("EastRoad");
    float causewayZ = 0.0f, best = 1e9f;
    for (const Vec3& c : eastRoad.centre) {
        const float d = std::fabs(c.x - riverX(c.z));
        if (d < best) best = d, causewayZ = c.z;
    }
    const float inside = half() - 66.0f;
    int stretch = 0;
    for (float z = -inside; z < inside; z += 16.0f) {
        const float zc = z + 8.0f;
        const Vec2 c{riverX(zc), zc};
        const float fromFord = std::min(glm::length(c - ford(0)), glm::length(c - ford(1)));
        if (fromFord < kFordSurface - 2.0f) continue;  // the ford's own water covers it
        const float heading = glm::degrees(std::atan2(riverX(zc + 1.0f) - riverX(zc - 1.0f), 2.0f));
        ++stretch;
        if (fromFord < kFordApproach || std::fabs(zc - causewayZ) < 20.0f) {
            // Shallow water by a ford, or under the causeway: drawn, and no volume.
            shallowWater(w, scene, "RiverShallows_" + std::to_string(stretch), {c.x, kWater, c.y}, heading,
                         {10.0f, 9.5f}, riverColour);
            continue;
        }
        SceneObject& o =
            w.water("River_" + std::to_string(stretch), c, {7.0f, 8.5f}, kWater, 3.2f, {10.0f, 9.5f}, riverColour);
        o.setLocalRotation(engine::eulerDegrees(0.0f, heading, 0.0f));
    }
    for (int i = 0; i < 2; ++i) {
        const Vec2 f = ford(i);
        const float heading = glm::degrees(std::atan2(riverX(f.y + 1.0f) - riverX(f.y - 1.0f), 2.0f));
        shallowWater(w, scene, "Ford_" + std::to_string(i + 1), {f.x, kWater, f.y}, heading,
                     {kFordSurface, kFordSurface}, riverColour);
    }
    w.water("Lake", kLake, {kLakeRadius + 4.0f, kLakeRadius + 4.0f}, kWater, 4.0f,
            {kLakeRadius + 9.0f, kLakeRadius + 9.0f}, engine::Color::rgba8(44, 88, 102, 215));

    // The start: in the Lodge's yard beside the road, facing north up the Forest Road.
    const Yard& lodge = *land.yard("Lodge");
    w.startPosition(ground(yardPoint(lodge, {-6.0f, 2.0f})), 0.0f);

    // The jump: an earth hump across the Trail's straight in the north-west.
    float humpAt = 0.0f;  // (m) along the Trail
    Landscape::nearestOn(*land.road("Trail"), {-100.0f, 210.0f}, &humpAt);
    jumpHump(w, *land.road("Trail"), humpAt, HumpShape{}, "Trail");

    // The depots: the sawmill, the lumber camp and the cabin by the lake.
    const Yard& mill = *land.yard("SawmillYard");
    const Yard& campYard = *land.yard("CampYard");
    const Yard& cabinYard = *land.yard("CabinYard");
    w.jobPosition(kSawmill, ground(mill.centre), mill.yaw, {10.0f, 10.0f});
    w.jobPosition(kCamp, ground(campYard.centre), campYard.yaw, {10.0f, 10.0f});
    w.jobPosition(kCabin, ground(cabinYard.centre), cabinYard.yaw, {9.0f, 9.0f});
    w.offerJobs(kSawmill, {
                              {"Planks for the lumber camp", 400, 1500, kCamp, game::ItemType::Wood,
                               "Take the planks to the lumber camp"},
                              {"Sawdust sacks for the cabin", 200, 900, kCabin, game::ItemType::Box2,
                               "Take the sawdust to the cabin by the lake"},
                          });
    w.offerJobs(
        kCamp,
        {
            {"Logs for the sawmill", 500, 1700, kSawmill, game::ItemType::Wood, "Take the logs to the sawmill"},
            {"Chain oil for the sawmill", 300, 1200, kSawmill, game::ItemType::Barrel1, "Take the oil to the sawmill"},
            {"Tinned food for the cabin", 250, 1100, kCabin, game::ItemType::Box1,
             "Take the food to the cabin by the lake"},
        });
    w.offerJobs(kCabin, {
                            {"Smoked fish for the lumber camp", 300, 1300, kCamp, game::ItemType::Box2,
                             "Take the fish to the lumber camp"},
                            {"Lamp oil for the sawmill", 250, 1000, kSawmill, game::ItemType::Barrel2,
                             "Take the lamp oil to the sawmill"},
                        });
    const engine::Color shedWalls = engine::Color::rgba8(128, 92, 60), shedRoof = engine::Color::rgba8(72, 66, 60);
    w.yardHouses(land, mill, 10.0f, 8.0f, 5.5f, shedWalls, shedRoof);
    const float mx = mill.halfSize.x, mz = mill.halfSize.y;
    aroundYard(w, land, mill,
               {{-mx - 8.0f, -7.0f},
                {-mx - 8.0f, 0.0f},
                {-mx - 8.0f, 7.0f},
                {mx + 8.0f, -7.0f},
                {mx + 8.0f, 0.0f},
                {mx + 8.0f, 7.0f}},
               3.0f, [&](Vec3 p, float yaw) { logPile(w, p, yaw, 4, 7.0f); });
    aroundYard(w, land, mill, {{-6.0f, -mz - 8.0f}, {4.0f, -mz - 8.0f}, {-6.0f, mz + 8.0f}}, 3.0f,
               [&](Vec3 p, float yaw) { plankStack(w, p, yaw + 90.0f, 5.0f, 1.2f); });
    const float cx = campYard.halfSize.x;
    aroundYard(w, land, campYard, {{-cx - 8.0f, -4.0f}, {-cx - 8.0f, 4.0f}, {cx + 8.0f, -4.0f}, {cx + 8.0f, 4.0f}},
               3.0f, [&](Vec3 p, float yaw) { logPile(w, p, yaw, 3, 6.0f); });
    aroundYard(
        w, land, campYard,
        {{-6.0f, campYard.halfSize.y + 9.5f}, {6.0f, campYard.halfSize.y + 9.5f}, {0.0f, -campYard.halfSize.y - 9.5f}},
        4.5f, [&](Vec3 p, float yaw) { logCabin(w, p, yaw + 180.0f, 6.0f, 5.0f, 3.0f); });
    aroundYard(w, land, cabinYard, {{0.0f, -cabinYard.halfSize.y - 10.0f}, {-cabinYard.halfSize.x - 10.0f, 0.0f}}, 5.0f,
               [&](Vec3 p, float yaw) { logCabin(w, p, yaw, 8.0f, 6.0f, 3.2f); });
    aroundYard(w, land, cabinYard, {{cabinYard.halfSize.x + 7.0f, 3.0f}, {cabinYard.halfSize.x + 7.0f, -4.0f}}, 2.5f,
               [&](Vec3 p, float yaw) { logPile(w, p, yaw, 3, 3.0f); });
    const Yard& lodgeYard = *land.yard("Lodge");
    w.yardHouses(land, lodgeYard, 9.0f, 7.0f, 3.4f, engine::Color::rgba8(132, 96, 62),
                 engine::Color::rgba8(60, 74, 58));
    // A jetty from the lake's shore towards the cabin.
    {
        const Vec2 dir = glm::normalize(cabinYard.centre - kLake);
        const Vec2 from = kLake + dir * (kLakeRadius - 14.0f);
        const float heading = glm::degrees(std::atan2(dir.x, dir.y));
        w.block({from.x, kWater + 0.25f, from.y}, heading, {2.2f, 0.2f, 18.0f}, engine::Color::rgba8(110, 84, 58),
                false);
    }

    bridgeRails(w, land);

    const struct {
        const char* name;
        const char* road;
        float share;
    } repairs[] = {
        {"RepairPoint_Lodge", "ForestRoad", 0.25f},  {"RepairPoint_Causeway", "EastRoad", 0.2f},
        {"RepairPoint_Camp", "CampRoad", 0.5f},      {"RepairPoint_Trail", "Trail", 0.55f},
        {"RepairPoint_Sawmill", "ForestRoad", 0.8f},
    };
    for (const auto& r : repairs) {
        const RoadPoint p = onRoadAt(r.road, r.share);
        w.repairPoint(r.name, p.position, p.heading);
    }

    // The checkpoint chain: eight spawn points round the Trail.
    std::vector<SceneObject*> chain;
    for (int i = 0; i < 8; ++i) {
        const RoadPoint p = onRoadAt("Trail", (static_cast<float>(i) + 0.3f) / 8.0f);
        chain.push_back(&w.checkpointSpawn("CheckpointSpawn_" + std::to_string(i + 1), p.position, p.heading, i == 0));
    }
    w.linkCheckpointRing(chain);

    for (const std::string& to : neighboursOf("forest")) {
        const Yard& plaza = *land.yard(to == "citysnow" ? "SouthGatePlaza" : "EastGatePlaza");
        w.gateTo("forest", to, ground(yardPoint(plaza, {0.0f, 2.0f})), plaza.yaw, 9.0f);
    }

    Dice& dice = w.dice();
    const char* bonusRoads[] = {"Trail", "ForestRoad", "Trail", "EastRoad", "Trail", "CabinRoad"};
    for (int i = 0; i < 12; ++i) {
        const Road& road = *land.road(bonusRoads[i % 6]);
        float s = dice.uniform(0.15f, 0.85f) * road.length();
        if (road.name == "Trail" && std::fabs(s - humpAt) < 40.0f) s += 80.0f;  // not on the hump
        const RoadPoint p = Landscape::along(road, s);
        const bool diamond = i % 4 == 2;
        w.bonus("Bonus_" + std::to_string(i + 1), p.position + Vec3(0.0f, 1.3f, 0.0f),
                diamond ? game::Enums::Currency::Diamond : game::Enums::Currency::Money,
                diamond ? 1 + dice.range(0, 3) : 100 * (1 + dice.range(0, 5)));
    }
    w.scatterBonuses(landPtr, 24, kWater + 0.2f);

    scatterWoods(w, land);
    w.finishProps();
}

}  // namespace content::worlds
