// The world "canyon", south of the Sahara: a plateau of banded red rock,
// 42 m high, cut from west to east by a canyon about 100 m wide with a river
// at its floor, on a 220 × 220 field of 3 m cells (about 660 m across).
//
//   The start is at the trailhead on the north plateau. The Plateau Road
//   runs east from it past the side gorge to the mine (a headframe whose
//   cage rides up and down, ore carts, spoil). From the mine the Mine Grade
//   descends a long slope of fallen rock in the north wall, with one hairpin,
//   to the canyon floor; the Floor Road runs west along the north bank to
//   the foot of the Switchback, whose four legs and three hairpins climb
//   the north wall back to the plateau: the loop the checkpoints follow.
//   The Floor Road goes on west to the gate to the drift port, and east
//   across the river on a truss bridge to the rafting camp on the south bank.
//   A side gorge cuts the north plateau; a kicker ("Ramp") at the end of a
//   run-up strip throws a car at speed across it to a landing strip, both
//   reached by spurs from the Plateau Road. The gate to the Sahara stands at
//   the north edge. Buttes rise from the south plateau, out of reach.
#include "content/worlds/CanyonWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/worlds/Blend.h"
#include "content/worlds/CanyonKit.h"
#include "content/worlds/SandKit.h"
#include "content/worlds/LowObstacles.h"
#include "content/worlds/Noise.h"
#include "content/worlds/WorldAtmosphere.h"
#include "content/worlds/WorldBuilder.h"
#include "content/worlds/WorldCatalogue.h"

namespace content::worlds {

namespace {

using engine::Color;

constexpr int kSamples = 220;
constexpr float kCell = 3.0f;
constexpr Vec3 kOrigin{4000.0f, 0.0f, -2000.0f};  // as the catalogue places it
constexpr float kPlateau = 42.0f;                  // (m)
constexpr float kFloor = 9.0f;                     // (m) the canyon floor beside the river
constexpr float kRiverBed = 0.5f;                  // (m)
constexpr float kRiverHalf = 9.0f;                 // (m) the channel's flat bed, half across
constexpr float kBankWidth = 8.0f;                 // (m) from the bed up to the floor
constexpr float kFloorHalf = 46.0f;                // (m) the floor, half across, before its wobble
constexpr float kWallWidth = 26.0f;                // (m) a cliff wall, foot to rim
constexpr float kTalusLength = 80.0f;              // (m) a slope of fallen rock, foot to rim

// The two stretches of the north wall laid back into slopes of fallen rock
// a road climbs: the Switchback's in the west, the Mine Grade's in the east.
struct Stretch {
    float from, to;  // (m) x
};
constexpr Stretch kSwitchbackSlope{-240.0f, -60.0f};
constexpr Stretch kMineSlope{165.0f, 330.0f};

// The side gorge cutting the north plateau, from the canyon north to its head.
constexpr float kGorgeX = 50.0f;          // (m)
constexpr float kGorgeHalf = 8.0f;        // (m) half its width at the rim
constexpr float kGorgeHead = 172.0f;      // (m) z of its northern end
constexpr float kJumpZ = 120.0f;          // (m) where the jump crosses it
constexpr float kLipHeight = 2.2f;        // (m) the kicker's lip above the run-up
constexpr float kKickerLength = 9.0f;     // (m)

struct Butte {
    Vec2 centre;
    float radius, height;
};
constexpr Butte kButtes[] = {{{-170.0f, -170.0f}, 16.0f, 28.0f}, {{40.0f, -215.0f}, 22.0f, 22.0f},
                             {{190.0f, -150.0f}, 12.0f, 34.0f}, {{-240.0f, 250.0f}, 18.0f, 16.0f}};

constexpr const char* kMine = "JobPosition_Mine";
constexpr const char* kRaftCamp = "JobPosition_RaftCamp";


float inStretch(const Stretch& s, float x) { return smooth(s.from - 25.0f, s.from, x) * (1.0f - smooth(s.to, s.to + 25.0f, x)); }

// A cliff wall's rise from its foot (0) to its rim (1): two steep bands
// with a ledge between them.
float cliffProfile(float t) { return 0.45f * smooth(0.0f, 0.35f, t) + 0.55f * smooth(0.55f, 0.95f, t); }

Landscape::HeightFn canyonGround(std::uint64_t seed, float half) {
    const Noise noise(static_cast<std::uint32_t>(seed ^ (seed >> 27)));
    return [noise, half](float x, float z) {
        // The plateau: gently rolling slickrock.
        float plateau = kPlateau + 1.2f * noise.fbm(x * 0.012f, z * 0.012f, 3);
        for (const Butte& b : kButtes) {
            const float d = glm::length(Vec2(x, z) - b.centre) + 3.0f * noise.value(x * 0.1f, z * 0.1f);
            plateau += b.height * (1.0f - smooth(b.radius, b.radius + 5.0f, d)) +
                       3.0f * (1.0f - smooth(b.radius + 4.0f, b.radius + 16.0f, d));
        }
        // The canyon: its floor, the walls either side (the north one laid
        // back into slopes where the roads climb), the river's channel.
        const float north = z >= 0.0f ? 1.0f : 0.0f;
        const float slope = north * std::max(inStretch(kSwitchbackSlope, x), inStretch(kMineSlope, x));
        const float wobble = 7.0f * noise.fbm(x * 0.011f, north * 17.0f + 3.0f, 2) * (1.0f - slope);
        const float fromFloor = std::fabs(z) - (kFloorHalf + wobble);
        float h = plateau;
        if (fromFloor < kTalusLength) {
            const float cliff = kFloor + (plateau - kFloor) * cliffProfile(std::clamp(fromFloor / kWallWidth, 0.0f, 1.0f));
            const float talus = kFloor + (plateau - kFloor) * smooth(-0.1f, 1.1f, std::clamp(fromFloor / kTalusLength, 0.0f, 1.0f));
            h = cliff + (talus - cliff) * slope;
        }
        const float channel = kRiverBed + (kFloor - kRiverBed) * smooth(kRiverHalf, kRiverHalf + kBankWidth, std::fabs(z));
        if (std::fabs(z) < kRiverHalf + kBankWidth) h = std::min(h, channel + 0.4f * noise.fbm(x * 0.05f, z * 0.05f, 2));
        // The side gorge: its floor climbs from the canyon's to its head.
        const float dz = std::clamp(z, kFloorHalf, kGorgeHead);
        const float toGorge = glm::length(Vec2(x - kGorgeX, z - dz));
        const float gorgeFloor = kFloor + (24.0f - kFloor) * smooth(kFloorHalf, kGorgeHead, z);
        const float cut = 1.0f - smooth(kGorgeHalf - 1.5f, kGorgeHalf + 1.0f, toGorge);
        h = std::min(h, h + (gorgeFloor - h) * cut);
        // A rim of higher rock round the field keeps the cars in.
        const float edge = std::max(std::fabs(x), std::fabs(z));
        h += 26.0f * smooth(half - 36.0f, half - 4.0f, edge);
        return h;
    };
}


// The strata: bands of red, orange and cream by height, each a few metres thick.
Color stratum(float h) {
    static const Color kBands[] = {Color::rgba8(150, 62, 40), Color::rgba8(196, 108, 58), Color::rgba8(226, 196, 150),
                                   Color::rgba8(172, 78, 46), Color::rgba8(208, 136, 80), Color::rgba8(138, 56, 38),
                                   Color::rgba8(220, 168, 112)};
    constexpr int kCount = static_cast<int>(std::size(kBands));
    const float band = h / 3.2f;
    const int i = static_cast<int>(std::floor(band));
    const float f = smooth(0.8f, 1.0f, band - static_cast<float>(i));
    return mixColor(kBands[((i % kCount) + kCount) % kCount], kBands[(((i + 1) % kCount) + kCount) % kCount], f);
}

float riverBank(float z, float h) { return (1.0f - smooth(kRiverHalf + kBankWidth, kRiverHalf + kBankWidth + 6.0f, std::fabs(z))) * (h < kFloor + 0.8f ? 1.0f : 0.0f); }

TerrainPaint canyonPaint(std::uint64_t seed) {
    const Noise noise(static_cast<std::uint32_t>(seed * 13u + 5u));
    return [noise](float x, float z, float h, float slope, float shaped) {
        const Color dust = Color::rgba8(172, 100, 68), slick = Color::rgba8(218, 170, 124);
        const Color cream = Color::rgba8(232, 212, 174);
        const Color sand = Color::rgba8(214, 174, 124), green = Color::rgba8(104, 120, 62), track = Color::rgba8(164, 118, 84);
        const float n = noise.fbm(x * 0.02f, z * 0.02f, 3);
        Color c = mixColor(dust, slick, smooth(-0.2f, 0.4f, n));
        c = mixColor(c, cream, smooth(0.35f, 0.6f, noise.fbm(x * 0.035f + 40.0f, z * 0.035f, 2)));
        // Plateau rock shows its topmost bands on every rise.
        c = mixColor(c, stratum(h), smooth(8.0f, 22.0f, slope) * 0.7f);
        if (h < kFloor + 1.0f) c = mixColor(sand, dust, 0.25f + 0.3f * n);
        c = mixColor(c, green, riverBank(z, h) * smooth(kCanyonRiverLevel + 0.3f, kCanyonRiverLevel + 1.5f, h));
        // The walls show their strata, wavering a little along them.
        c = mixColor(c, stratum(h + 1.5f * noise.value(x * 0.03f, z * 0.03f)), smooth(22.0f, 38.0f, slope));
        c = mixColor(c, track, smooth(0.25f, 0.8f, shaped) * 0.6f);
        return c;
    };
}

// What the ground is to the wheels, as painted: bare rock on the plateau and
// the walls, packed dirt beside the roads and on the dusty patches, sand on
// the canyon floor, grass along the river.
engine::Surface canyonSurface(float /*x*/, float z, float h, float slope, float shaped) {
    if (smooth(0.25f, 0.8f, shaped) * 0.6f >= 0.5f) return engine::Surface::Dirt;
    if (slope > 30.0f) return engine::Surface::Rock;
    if (riverBank(z, h) * smooth(kCanyonRiverLevel + 0.3f, kCanyonRiverLevel + 1.5f, h) >= 0.5f) return engine::Surface::Grass;
    if (h < kFloor + 1.0f) return engine::Surface::Sand;
    return engine::Surface::Rock;
}

Vec3 groundAt(const Landscape& land, Vec2 p) { return {p.x, land.height(p.x, p.y), p.y}; }

}  // namespace

PicturePalette canyonPicturePalette() {
    PicturePalette p;
    p.waterLevel = kCanyonRiverLevel;
    p.deep = p.shallow = Color::rgba8(52, 118, 130);
    p.beach = Color::rgba8(112, 124, 70);
    p.water = Color::rgba8(52, 118, 130);
    p.low = Color::rgba8(212, 170, 120);
    p.mid = Color::rgba8(198, 120, 72);
    p.high = Color::rgba8(184, 100, 62);
    p.rock = Color::rgba8(150, 70, 44);
    p.midHeight = 14.0f;
    p.highHeight = 36.0f;
    p.rockSlope = 30.0f;
    p.road = Color::rgba8(80, 78, 76);
    p.roadEdge = Color::rgba8(222, 214, 196);
    p.yard = Color::rgba8(176, 170, 162);
    return p;
}

std::unique_ptr<Landscape> canyonLandscape(std::uint64_t seed) {
    const float half = (static_cast<float>(kSamples) - 1.0f) * kCell * 0.5f;
    auto land = std::make_unique<Landscape>(kSamples, kCell, canyonGround(seed, half));
    land->addYard({"Trailhead", {-132.0f, 215.0f}, {12.0f, 10.0f}, 90.0f, 8.0f, 0.0f, true}, std::nullopt, kFloor);
    land->addYard({"MineYard", {225.0f, 177.0f}, {14.0f, 12.0f}, 0.0f, 8.0f, 0.0f, true}, std::nullopt, kFloor);
    land->addYard({"RaftYard", {252.0f, -30.0f}, {14.0f, 8.0f}, 0.0f, 6.0f, 0.0f, true}, kFloor);
    land->addYard({"GorgeTakeoff", {kGorgeX - kGorgeHalf - 2.0f - 40.0f, kJumpZ}, {6.0f, 40.0f}, 90.0f, 2.0f, 0.0f, true},
                  kPlateau);
    land->addYard({"GorgeLanding", {kGorgeX + kGorgeHalf + 2.0f + 30.0f, kJumpZ}, {8.0f, 30.0f}, 90.0f, 3.0f, 0.0f, true},
                  kPlateau - 1.0f);
    land->addYard({"NorthGatePlaza", {40.0f, 282.0f}, {10.0f, 7.0f}, 0.0f, 6.0f, 0.0f, true}, std::nullopt, kFloor);
    land->addYard({"WestGatePlaza", {-280.0f, 29.0f}, {8.0f, 7.0f}, -90.0f, 5.0f, 0.0f, true}, kFloor);
    land->addRoad({"FloorRoad",
                   {{-276.0f, 29.0f}, {-200.0f, 30.0f}, {-120.0f, 29.0f}, {-20.0f, 27.0f}, {80.0f, 26.0f},
                    {112.0f, 18.0f}, {120.0f, 0.0f}, {128.0f, -18.0f}, {160.0f, -28.0f}, {241.0f, -30.0f}},
                   9.0f, false, 6.0f},
                  kFloor);
    land->addRoad({"PlateauRoad",
                   {{-123.0f, 215.0f}, {-60.0f, 222.0f}, {40.0f, 226.0f}, {140.0f, 212.0f}, {200.0f, 184.0f},
                    {214.0f, 178.0f}},
                   9.0f, false, 8.0f},
                  kFloor);
    const auto onRoad = [&](const char* road, Vec2 p) {
        const Vec3 q = Landscape::nearestOn(*land->road(road), p).position;
        return Vec2(q.x, q.z);
    };
    land->addRoad({"Switchback",
                   {onRoad("PlateauRoad", {-70.0f, 221.0f}), {-68.0f, 180.0f}, {-75.0f, 140.0f}, {-100.0f, 118.0f},
                    {-200.0f, 116.0f}, {-222.0f, 105.0f}, {-205.0f, 94.0f}, {-100.0f, 94.0f}, {-78.0f, 83.0f},
                    {-95.0f, 72.0f}, {-200.0f, 72.0f}, {-222.0f, 61.0f}, {-205.0f, 50.0f}, {-160.0f, 40.0f},
                    onRoad("FloorRoad", {-125.0f, 29.0f})},
                   8.0f, false, 5.0f},
                  kFloor);
    land->addRoad({"MineGrade",
                   {{225.0f, 167.0f}, {232.0f, 140.0f}, {262.0f, 118.0f}, {276.0f, 100.0f}, {262.0f, 84.0f},
                    {180.0f, 62.0f}, {135.0f, 44.0f}, onRoad("FloorRoad", {92.0f, 25.0f})},
                   8.0f, false, 6.0f},
                  kFloor);
    land->addRoad({"TakeoffRoad", {onRoad("PlateauRoad", {-30.0f, 223.0f}), {-38.0f, 170.0f}, {-34.0f, 123.0f}}, 8.0f},
                  kFloor);
    land->addRoad({"LandingRoad", {{118.0f, kJumpZ}, {135.0f, 150.0f}, onRoad("PlateauRoad", {148.0f, 210.0f})}, 8.0f},
                  kFloor);
    land->addRoad({"NorthRoad", {onRoad("PlateauRoad", {40.0f, 226.0f}), {40.0f, 255.0f}, {40.0f, 278.0f}}, 8.0f}, kFloor);
    land->finish();
    // Under the bridge the river keeps its channel: the Floor Road crosses on the deck.
    const std::shared_ptr<engine::HeightField> field = land->field();
    const float bank = kRiverHalf + kBankWidth + 3.0f;
    for (int iz = 0; iz < kSamples; ++iz)
        for (int ix = 0; ix < kSamples; ++ix) {
            const float x = -half + static_cast<float>(ix) * kCell, z = -half + static_cast<float>(iz) * kCell;
            if (std::fabs(z) > bank || std::fabs(x - 120.0f) > 30.0f) continue;
            field->at(ix, iz) = std::min(field->at(ix, iz), land->groundHeight(x, z));
        }
    return land;
}

void buildCanyonScene(engine::Scene& scene, std::uint64_t seed) {
    const std::shared_ptr<const Landscape> landPtr = canyonLandscape(seed);
    const Landscape& land = *landPtr;
    WorldBuilder w(scene, "CanyonWorld", kOrigin, seed);
    const auto ground = [&](Vec2 p) { return groundAt(land, p); };
    const auto nearest = [&](const char* road, Vec2 p) { return Landscape::nearestOn(*land.road(road), p); };

    // Clear, deep-blue air over the rock, warm at the horizon; the sun from the south-west.
    auto& air = w.root().addComponent<WorldAtmosphere>();
    air.ambient = Color::rgba8(120, 96, 84);
    air.fogColor = Color::rgba8(214, 170, 136);
    air.fogDensity = 0.0016f;
    air.skyTop = Color::rgba8(52, 104, 186);
    air.skyHorizon = Color::rgba8(226, 186, 152);
    w.sun(40.0f, -130.0f, Color::rgba8(255, 224, 188), 1.2f);

    w.terrain(land, canyonPaint(seed), canyonSurface);
    w.worldMap(landPtr, canyonPicturePalette());
    w.roads(land, RoadLook{Color::rgba8(78, 74, 72), Color::rgba8(232, 224, 206), Color::rgba8(236, 190, 70),
                           Color::rgba8(176, 166, 152), 0.06f});
    w.water("River", {0.0f, 0.0f}, {land.half(), kRiverHalf + 4.0f}, kCanyonRiverLevel, 5.0f,
            {land.half(), kRiverHalf + kBankWidth}, Color::rgba8(56, 128, 132, 220));

    // The bridge: the deck carries the Floor Road where it leaves the floor for the river.
    {
        const Road& road = *land.road("FloorRoad");
        const float bank = kRiverHalf + kBankWidth + 1.0f;
        std::vector<Vec3> span;
        for (const Vec3& c : road.centre)
            if (std::fabs(c.z) < bank) span.push_back(c);
        addBridge(w, span, road.width + 2.6f, kRiverBed);
    }

    // The start: at the trailhead, facing east along the Plateau Road.
    const Yard& trailhead = *land.yard("Trailhead");
    w.startPosition(ground(yardPoint(trailhead, {0.0f, -3.0f})), trailhead.yaw);
    w.yardHouses(land, trailhead, 7.0f, 6.0f, 3.2f, Color::rgba8(176, 124, 84), Color::rgba8(96, 70, 52));

    // The depots: the mine on the plateau, the rafting camp by the river.
    const Yard& mine = *land.yard("MineYard");
    const Yard& camp = *land.yard("RaftYard");
    w.jobPosition(kMine, ground(mine.centre), mine.yaw, {10.0f, 10.0f});
    w.jobPosition(kRaftCamp, ground(camp.centre), camp.yaw, {10.0f, 8.0f});
    w.offerJobs(kMine, {
        {"Copper ore for the river boats", 400, 1600, kRaftCamp, game::ItemType::Box1, "Take the ore to the rafting camp"},
        {"Pit props for the boat shed", 250, 1100, kRaftCamp, game::ItemType::Wood, "Take the timber to the rafting camp"},
    });
    w.offerJobs(kRaftCamp, {
        {"Fresh water for the miners", 300, 1300, kMine, game::ItemType::Barrel2, "Take the water up to the mine"},
        {"Food crates for the miners", 250, 1100, kMine, game::ItemType::Box2, "Take the food up to the mine"},
        {"Lamp oil for the mine", 350, 1500, kMine, game::ItemType::Barrel1, "Take the oil up to the mine"},
    });
    {
        const Vec2 frame = yardPoint(mine, {mine.halfSize.x + 9.0f, 2.0f});
        addHeadframe(w, ground(frame) - Vec3(0.0f, 0.2f, 0.0f), -90.0f, 16.0f);  // its winding house behind, east
        w.keepClear(frame, 14.0f);
        for (int i = 0; i < 2; ++i) {
            const Vec2 p = yardPoint(mine, {mine.halfSize.x + 4.0f, -6.0f - 4.0f * static_cast<float>(i)});
            addOreCart(w, ground(p) - Vec3(0.0f, 0.05f, 0.0f), mine.yaw + 90.0f);
            w.keepClear(p, 4.0f);
        }
        w.yardHouses(land, mine, 8.0f, 6.0f, 3.6f, Color::rgba8(150, 110, 80), Color::rgba8(86, 84, 88));
    }
    {
        const Color cloths[] = {Color::rgba8(40, 110, 160), Color::rgba8(230, 150, 40), Color::rgba8(210, 60, 50)};
        for (int i = 0; i < 3; ++i) {
            const Vec2 p = yardPoint(camp, {-8.0f + 8.0f * static_cast<float>(i), -camp.halfSize.y - 6.0f});
            addTent(w, ground(p) - Vec3(0.0f, 0.2f, 0.0f), 0.0f, 4.5f, 5.0f, cloths[i]);
        }
        const Color rafts[] = {Color::rgba8(236, 110, 30), Color::rgba8(240, 200, 40), Color::rgba8(220, 60, 50)};
        for (int i = 0; i < 3; ++i) {
            const Vec2 p = yardPoint(camp, {-6.0f + 6.0f * static_cast<float>(i), camp.halfSize.y + 3.5f});
            addRaft(w, ground(p), 80.0f + 12.0f * static_cast<float>(i), rafts[i]);
        }
    }

    // The jump across the side gorge: the kicker at the end of the run-up strip.
    {
        const Yard& takeoff = *land.yard("GorgeTakeoff");
        const Vec2 lip = yardPoint(takeoff, {0.0f, takeoff.halfSize.y});
        const Vec2 foot = lip - Vec2(kKickerLength, 0.0f);
        w.ramp("Ramp", {foot.x, takeoff.height, foot.y}, 90.0f, 6.0f, kKickerLength, kLipHeight);
        // A run at it starts 60 m back on the strip.
        w.object("JumpRunUp_Gorge", ground(foot - Vec2(60.0f, 0.0f)), 90.0f);
        w.keepClear(foot, 12.0f);
        // Striped posts along both rims of the gorge, either side of the jump, so it is seen coming.
        for (float side : {-1.0f, 1.0f})
            for (float z = kJumpZ - 24.0f; z <= kJumpZ + 24.0f; z += 4.0f) {
                if (std::fabs(z - kJumpZ) < 9.0f) continue;  // the way across
                const Vec2 p{kGorgeX + side * (kGorgeHalf + 1.5f), z};
                const bool red = static_cast<int>(z / 4.0f) % 2 == 0;
                w.block(ground(p) + Vec3(0.0f, 0.6f, 0.0f), 0.0f, {0.25f, 1.2f, 0.25f},
                        red ? Color::rgba8(210, 50, 40) : Color::rgba8(240, 236, 226), false);
            }
        w.keepClear(yardPoint(*land.yard("GorgeLanding"), {0.0f, 0.0f}), 30.0f);
    }

    const struct {
        const char* name;
        const char* road;
        Vec2 near;
    } repairs[] = {
        {"RepairPoint_Trailhead", "PlateauRoad", {-90.0f, 220.0f}}, {"RepairPoint_Mine", "PlateauRoad", {180.0f, 195.0f}},
        {"RepairPoint_Hairpins", "Switchback", {-150.0f, 94.0f}},   {"RepairPoint_Floor", "FloorRoad", {-40.0f, 27.0f}},
        {"RepairPoint_Grade", "MineGrade", {220.0f, 70.0f}},       {"RepairPoint_Camp", "FloorRoad", {200.0f, -29.0f}},
    };
    for (const auto& r : repairs) {
        const RoadPoint p = nearest(r.road, r.near);
        w.repairPoint(r.name, p.position, p.heading);
    }

    // The checkpoint chain round the loop: east on the plateau, down the
    // Mine Grade, west along the floor and up the Switchback.
    const struct {
        const char* road;
        Vec2 near;
        bool backwards;  // the loop runs against the road's own direction
    } chainAt[] = {
        {"PlateauRoad", {0.0f, 225.0f}, false}, {"PlateauRoad", {150.0f, 210.0f}, false},
        {"MineGrade", {262.0f, 118.0f}, false}, {"MineGrade", {200.0f, 66.0f}, false},
        {"FloorRoad", {20.0f, 27.0f}, true},    {"FloorRoad", {-80.0f, 28.0f}, true},
        {"Switchback", {-150.0f, 72.0f}, true}, {"Switchback", {-150.0f, 116.0f}, true},
    };
    std::vector<SceneObject*> chain;
    for (size_t i = 0; i < std::size(chainAt); ++i) {
        const RoadPoint p = nearest(chainAt[i].road, chainAt[i].near);
        chain.push_back(&w.checkpointSpawn("CheckpointSpawn_" + std::to_string(i + 1), p.position,
                                           p.heading + (chainAt[i].backwards ? 180.0f : 0.0f), i == 0));
    }
    w.linkCheckpointRing(chain);

    for (const std::string& to : neighboursOf("canyon")) {
        const Yard& plaza = *land.yard(to == "sahara" ? "NorthGatePlaza" : "WestGatePlaza");
        w.gateTo("canyon", to, ground(yardPoint(plaza, {0.0f, 2.0f})), plaza.yaw, 9.0f);
    }

    Dice& dice = w.dice();
    const struct {
        const char* road;
        float from, to;  // shares of its length
    } bonusRoads[] = {{"PlateauRoad", 0.1f, 0.9f}, {"Switchback", 0.1f, 0.9f}, {"FloorRoad", 0.1f, 0.65f},
                      {"MineGrade", 0.15f, 0.85f}, {"NorthRoad", 0.3f, 0.7f}};
    for (int i = 0; i < 12; ++i) {
        const auto& b = bonusRoads[i % 5];
        const Road& road = *land.road(b.road);
        const RoadPoint p = Landscape::along(road, dice.uniform(b.from, b.to) * road.length());
        const bool diamond = i % 4 == 3;
        w.bonus("Bonus_" + std::to_string(i + 1), p.position + Vec3(0.0f, 1.3f, 0.0f),
                diamond ? game::Enums::Currency::Diamond : game::Enums::Currency::Money,
                diamond ? 2 : 150 * (1 + dice.range(0, 4)));
    }
    w.scatterBonuses(landPtr, 24, kCanyonRiverLevel + 0.5f);

    // Sparse dry bushes and fallen boulders, on the plateau and the floor.
    for (int attempt = 0, placed = 0; attempt < 900 && placed < 140; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        if (!w.clearForProp(land, p, 1.5f, kCanyonRiverLevel + 1.5f)) continue;
        if (dice.chance(0.75f)) {
            addDryBush(w, ground(p) - Vec3(0.0f, 0.1f, 0.0f), dice.uniform(0.0f, 360.0f), dice.uniform(0.7f, 1.6f));
        } else {
            const float s = dice.uniform(1.0f, 2.8f);
            w.rock(ground(p) - Vec3(0.0f, 0.3f, 0.0f), dice.uniform(0.0f, 360.0f), {s * 1.4f, s, s * 1.2f},
                   stratum(land.height(p.x, p.y) + dice.uniform(0.0f, 10.0f)));
        }
        ++placed;
    }
    for (int attempt = 0, laid = 0; attempt < 500 && laid < 36; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        if (!w.clearForProp(land, p, 1.2f, kCanyonRiverLevel + 1.5f)) continue;
        w.stone(ground(p), dice.uniform(0.0f, 360.0f), dice.uniform(0.12f, kStoneMaxHeight), Color::rgba8(150, 84, 56));
        ++laid;
    }
    w.finishProps();
}

}  // namespace content::worlds
