// The world "sahara", east of the desert: a sea of high dunes, crests of
// 15 to 30 m in long rows running east-west, about 800 m across on a
// 200 × 200 field of 4 m cells.
//
//   The Dune Loop, a ring road about 280 m from the middle, joins everything;
//   it runs in flat corridors of packed sand the wind keeps between the
//   dunes, and through passes where it crosses a row. The start is in the
//   camp on its west side; spurs lead to the three gates (the desert in the
//   south-west, the canyon in the south, the racetrack in the north) and to
//   the depots: the caravan depot in the south-west (tents, camels, crates),
//   the fort in the north-east (its walls, the well and a windpump) and the
//   oasis market in the middle, reached by the Oasis Road.
//   Two dirt tracks run straight at a crest built up into a kicker of sand
//   (the "JumpCrest_" markers at their lips), with a long falling landing
//   behind: a car at speed flies for well over a second.
//   Three oases hold pools of water among palms.
#include "content/worlds/SaharaWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/worlds/Blend.h"
#include "content/worlds/LowObstacles.h"
#include "content/worlds/Noise.h"
#include "content/worlds/SandKit.h"
#include "content/worlds/WorldAtmosphere.h"
#include "content/worlds/WorldBuilder.h"
#include "content/worlds/WorldCatalogue.h"

namespace content::worlds {

namespace {

using engine::Color;

constexpr int kSamples = 200;
constexpr float kCell = 4.0f;
constexpr Vec3 kOrigin{4000.0f, 0.0f, 0.0f};  // as the catalogue places it
constexpr float kBase = 6.0f;                  // (m) the corridors' floor
constexpr float kRoadMinHeight = kSaharaOasisLevel + 1.5f;  // (m)
constexpr float kDuneSpacing = 130.0f;                      // (m) from one row of dunes to the next
constexpr float kDuneCrestAt = 0.72f;                       // share of a row's width from its foot to its crest

// The road network's plan, known before the land is made: the corridors
// between the dunes follow it.
constexpr Vec2 kLoop[] = {{0.0f, -270.0f}, {190.0f, -220.0f}, {290.0f, -60.0f}, {280.0f, 120.0f},
                          {160.0f, 250.0f}, {0.0f, 280.0f},   {-170.0f, 240.0f}, {-280.0f, 110.0f},
                          {-290.0f, -70.0f}, {-180.0f, -230.0f}};
constexpr Vec2 kCamp{-345.0f, 30.0f};
constexpr Vec2 kCaravanYard{-200.0f, -318.0f};
constexpr Vec2 kFortYard{245.0f, 305.0f};
constexpr Vec2 kOasisYard{40.0f, 30.0f};
constexpr Vec2 kWestPlaza{-341.0f, -160.0f};
constexpr Vec2 kNorthPlaza{20.0f, 339.0f};
constexpr Vec2 kSouthPlaza{40.0f, -339.0f};
struct Spur {
    const char* name;
    Vec2 from, via, to;
};
constexpr Spur kSpurs[] = {
    {"CampRoad", {-339.0f, 30.0f}, {-312.0f, 28.0f}, {-287.0f, 25.0f}},
    {"CaravanRoad", {-200.0f, -309.0f}, {-196.0f, -270.0f}, {-185.0f, -232.0f}},
    {"FortRoad", {237.0f, 297.0f}, {200.0f, 270.0f}, {165.0f, 247.0f}},
    {"OasisRoad", {49.0f, 30.0f}, {170.0f, 34.0f}, {283.0f, 40.0f}},
    {"WestRoad", {-336.0f, -160.0f}, {-305.0f, -152.0f}, {-268.0f, -148.0f}},
    {"NorthRoad", {20.0f, 334.0f}, {12.0f, 310.0f}, {3.0f, 281.0f}},
    {"SouthRoad", {40.0f, -334.0f}, {22.0f, -305.0f}, {4.0f, -271.0f}},
};

// A kicker built into the sand: a straight corridor, flat until the foot,
// then a face rising to a sharp lip, a long falling landing behind it and
// a gentle climb back to the corridor's floor.
struct Kicker {
    const char* name;
    Vec2 foot;       // (m) where the face starts
    float heading;   // (degrees) the way the run goes
    float runUp;     // (m) of flat corridor before the foot
    float lip;       // (m) the lip's height above the floor
};
constexpr Kicker kKickers[] = {
    {"JumpCrest_Great", {-60.0f, -196.0f}, 0.0f, 70.0f, 6.5f},
    {"JumpCrest_East", {200.0f, -12.0f}, 180.0f, 120.0f, 5.0f},
};
constexpr float kKickerFaceSlope = 0.26f;   // rise per metre up the face (about 15 degrees)
constexpr float kKickerFallSlope = 0.22f;   // fall per metre down the landing
constexpr float kKickerDip = 2.5f;          // (m) the landing's bottom below the floor (above the pools' level)
constexpr float kKickerClimbSlope = 0.08f;  // back up to the floor
constexpr float kKickerHalfWidth = 11.0f;   // (m) the full height across; tapering beyond
constexpr float kCorridorHalfWidth = 26.0f; // (m) dunes held back either side

struct Oasis {
    Vec2 centre;
    float radius;
};
constexpr Oasis kOases[] = {{{115.0f, 75.0f}, 26.0f}, {{-170.0f, -105.0f}, 15.0f}, {{-140.0f, 140.0f}, 14.0f}};

constexpr const char* kCaravan = "JobPosition_Caravan";
constexpr const char* kFort = "JobPosition_Fort";
constexpr const char* kMarket = "JobPosition_OasisMarket";


float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// (m) from a point to the planned roads' centre lines.
float networkDistance(Vec2 p) {
    float d = 1e9f;
    const int n = static_cast<int>(std::size(kLoop));
    for (int i = 0; i < n; ++i) d = std::min(d, segmentDistance(p, kLoop[i], kLoop[(i + 1) % n]));
    for (const Spur& s : kSpurs) d = std::min({d, segmentDistance(p, s.from, s.via), segmentDistance(p, s.via, s.to)});
    for (const Vec2 y : {kCamp, kCaravanYard, kFortYard, kOasisYard}) d = std::min(d, glm::length(p - y) - 12.0f);
    return std::max(d, 0.0f);
}

// A point in a kicker's frame: u along its run from the foot, v across.
Vec2 kickerFrame(const Kicker& k, Vec2 p) {
    const float a = glm::radians(k.heading);
    const Vec2 along{std::sin(a), std::cos(a)}, across{std::cos(a), -std::sin(a)};
    return {glm::dot(p - k.foot, along), glm::dot(p - k.foot, across)};
}

float kickerFaceLength(const Kicker& k) { return k.lip / kKickerFaceSlope; }
float kickerLandingEnd(const Kicker& k) { return kickerFaceLength(k) + (k.lip + kKickerDip) / kKickerFallSlope; }
float kickerEnd(const Kicker& k) { return kickerLandingEnd(k) + kKickerDip / kKickerClimbSlope; }

// (m) the kicker's profile above the floor, u metres from its foot.
float kickerProfile(const Kicker& k, float u) {
    const float face = kickerFaceLength(k), landing = kickerLandingEnd(k);
    if (u <= 0.0f) return 0.0f;
    if (u <= face) return u * kKickerFaceSlope;
    if (u <= landing) return k.lip - (u - face) * kKickerFallSlope;
    return std::min(0.0f, -kKickerDip + (u - landing) * kKickerClimbSlope);
}

// How much of a kicker's corridor a point is in (1 in it, 0 outside).
float inCorridor(const Kicker& k, Vec2 uv) {
    const float along = smooth(-k.runUp - 20.0f, -k.runUp, uv.x) * (1.0f - smooth(kickerEnd(k), kickerEnd(k) + 25.0f, uv.x));
    return along * (1.0f - smooth(kCorridorHalfWidth, kCorridorHalfWidth + 25.0f, std::fabs(uv.y)));
}

Landscape::HeightFn saharaGround(std::uint64_t seed, float half) {
    const Noise noise(static_cast<std::uint32_t>(seed ^ (seed >> 31)));
    return [noise, half](float x, float z) {
        const Vec2 p{x, z};
        // The dunes: long rows running roughly east-west, a row every 130 m
        // or so, their lines bent by a slow warp. Each rises gently from the
        // south to its crest (15 to 30 m high) and falls steeply to the north.
        const float phase = z / kDuneSpacing + 0.9f * noise.fbm(x * 0.0022f + 5.0f, z * 0.0015f, 2);
        const float f = phase - std::floor(phase);
        const float profile = f < kDuneCrestAt ? smooth(0.0f, kDuneCrestAt, f) : 1.0f - smooth(kDuneCrestAt, 1.0f, f);
        const float amplitude = 22.5f + 7.5f * noise.fbm(x * 0.004f + 13.0f, std::floor(phase) * 1.7f, 2);
        // Rows break here and there into separate crests.
        const float broken = smooth(-0.45f, -0.1f, noise.fbm(x * 0.006f, std::floor(phase) * 3.1f + 7.0f, 2));
        float dunes = amplitude * std::pow(profile, 1.3f) * broken;
        // Ripples on every surface.
        const float ripple = 0.5f * noise.fbm(x * 0.05f, z * 0.08f, 2);
        // The corridors the roads run in, held clear of the dunes.
        dunes *= smooth(14.0f, 48.0f, networkDistance(p));
        float h = kBase + ripple + dunes;
        for (const Kicker& k : kKickers) {
            const Vec2 uv = kickerFrame(k, p);
            const float c = inCorridor(k, uv);
            if (c <= 0.0f) continue;
            const float across = 1.0f - smooth(kKickerHalfWidth, kKickerHalfWidth + 8.0f, std::fabs(uv.y));
            const float shaped = kBase + kickerProfile(k, uv.x) * across;
            h += (shaped - h) * c;
        }
        // High sand walls round the field keep the cars in.
        const float edge = std::max(std::fabs(x), std::fabs(z));
        h += 32.0f * smooth(half - 40.0f, half - 4.0f, edge);
        for (const Oasis& o : kOases) {
            const float d = glm::length(p - o.centre);
            const float bowl = 1.0f - smooth(o.radius - 6.0f, o.radius + 14.0f, d);
            if (bowl <= 0.0f) continue;
            const float rim = std::max(h, kSaharaOasisLevel + 1.5f);
            h = rim + (kSaharaOasisLevel - 2.5f - rim) * bowl;
        }
        return h;
    };
}


// How green the ground round the oases is, and how wet.
float oasisNear(Vec2 p) {
    float near = 0.0f;
    for (const Oasis& o : kOases) {
        const Vec2 d = p - o.centre;
        const float reach = o.radius + 18.0f;
        if (glm::dot(d, d) >= reach * reach) continue;
        near = std::max(near, 1.0f - smooth(o.radius + 4.0f, reach, glm::length(d)));
    }
    return near;
}

// How much grass grows at a point this near an oasis: above the water, and
// only on the low ground round it, not up the dunes' flanks.
float oasisGrass(float near, float h) {
    return near * smooth(kSaharaOasisLevel - 0.2f, kSaharaOasisLevel + 0.6f, h) * (1.0f - smooth(kBase + 1.0f, kBase + 3.0f, h));
}

// The packed tracks: the kickers' corridors and the strips beside the roads.
bool onTrack(Vec2 p, float shaped) {
    if (smooth(0.25f, 0.8f, shaped) * 0.6f >= 0.5f) return true;
    for (const Kicker& k : kKickers) {
        const Vec2 uv = kickerFrame(k, p);
        if (uv.x > -k.runUp - 5.0f && uv.x < kickerFaceLength(k) && std::fabs(uv.y) < 6.0f) return true;
    }
    return false;
}

TerrainPaint saharaPaint(std::uint64_t seed) {
    const Noise noise(static_cast<std::uint32_t>(seed * 31u + 7u));
    return [noise](float x, float z, float h, float slope, float shaped) {
        // White-gold sand, paler on the crests, warmer in the hollows and on the slip faces.
        const Color pale = Color::rgba8(252, 242, 218), gold = Color::rgba8(242, 220, 174);
        const Color shadow = Color::rgba8(226, 190, 138), track = Color::rgba8(178, 150, 112);
        const Color grass = Color::rgba8(118, 146, 68), mud = Color::rgba8(132, 110, 78);
        Color c = mixColor(gold, pale, smooth(kBase + 2.0f, kBase + 24.0f, h) + 0.25f * noise.fbm(x * 0.03f, z * 0.03f, 2));
        c = mixColor(c, shadow, smooth(16.0f, 30.0f, slope) * 0.7f);
        const Vec2 p{x, z};
        const float near = oasisNear(p);
        c = mixColor(c, grass, oasisGrass(near, h));
        c = mixColor(c, mud, near * (1.0f - smooth(kSaharaOasisLevel - 0.5f, kSaharaOasisLevel + 0.3f, h)));
        if (onTrack(p, shaped)) c = mixColor(c, track, 0.85f);
        return c;
    };
}

// What the ground is to the wheels, as painted: the packed tracks are dirt,
// the oases' rims grass and their shallows mud, the rest loose sand.
engine::Surface saharaSurface(float x, float z, float h, float /*slope*/, float shaped) {
    const Vec2 p{x, z};
    if (onTrack(p, shaped)) return engine::Surface::Dirt;
    const float near = oasisNear(p);
    if (near * (1.0f - smooth(kSaharaOasisLevel - 0.5f, kSaharaOasisLevel + 0.3f, h)) >= 0.5f) return engine::Surface::Dirt;
    if (oasisGrass(near, h) >= 0.5f) return engine::Surface::Grass;
    return engine::Surface::Sand;
}

Vec3 groundAt(const Landscape& land, Vec2 p) { return {p.x, land.height(p.x, p.y), p.y}; }

}  // namespace

PicturePalette saharaPicturePalette() {
    PicturePalette p;
    p.waterLevel = kSaharaOasisLevel;
    p.deep = p.shallow = Color::rgba8(40, 130, 150);
    p.beach = Color::rgba8(126, 150, 76);
    p.water = Color::rgba8(40, 130, 150);
    p.low = Color::rgba8(236, 212, 164);
    p.mid = Color::rgba8(244, 226, 184);
    p.high = Color::rgba8(250, 236, 200);
    p.rock = Color::rgba8(216, 176, 118);
    p.midHeight = 14.0f;
    p.highHeight = 24.0f;
    p.rockSlope = 30.0f;
    p.road = Color::rgba8(92, 88, 84);
    p.roadEdge = Color::rgba8(200, 178, 136);
    p.yard = Color::rgba8(184, 178, 168);
    return p;
}

std::unique_ptr<Landscape> saharaLandscape(std::uint64_t seed) {
    const float half = (static_cast<float>(kSamples) - 1.0f) * kCell * 0.5f;
    auto land = std::make_unique<Landscape>(kSamples, kCell, saharaGround(seed, half));
    land->addYard({"Camp", kCamp, {12.0f, 10.0f}, 90.0f, 8.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"CaravanYard", kCaravanYard, {16.0f, 12.0f}, 0.0f, 8.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"FortYard", kFortYard, {12.0f, 12.0f}, 45.0f, 8.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"OasisYard", kOasisYard, {12.0f, 12.0f}, 0.0f, 8.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"WestGatePlaza", kWestPlaza, {10.0f, 7.0f}, -90.0f, 6.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"NorthGatePlaza", kNorthPlaza, {10.0f, 7.0f}, 0.0f, 6.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"SouthGatePlaza", kSouthPlaza, {10.0f, 7.0f}, 180.0f, 6.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    Road loop{"DuneLoop", std::vector<Vec2>(std::begin(kLoop), std::end(kLoop)), 10.0f, true, 10.0f};
    land->addRoad(std::move(loop), kRoadMinHeight);
    // Each spur runs from its yard to the loop, meeting it where the loop passes nearest.
    for (const Spur& s : kSpurs) {
        const Vec3 join = Landscape::nearestOn(*land->road("DuneLoop"), s.to).position;
        land->addRoad({s.name, {s.from, s.via, {join.x, join.z}}, 8.0f, false, 10.0f}, kRoadMinHeight);
    }
    land->finish();
    return land;
}

void buildSaharaScene(engine::Scene& scene, std::uint64_t seed) {
    const std::shared_ptr<const Landscape> landPtr = saharaLandscape(seed);
    const Landscape& land = *landPtr;
    WorldBuilder w(scene, "SaharaWorld", kOrigin, seed);
    const auto ground = [&](Vec2 p) { return groundAt(land, p); };
    const auto onRoadAt = [&](const char* road, float share) {
        const Road& r = *land.road(road);
        return Landscape::along(r, r.length() * share);
    };

    // Hotter and paler than the desert: a white haze, a washed-out sky and a low, golden sun.
    auto& air = w.root().addComponent<WorldAtmosphere>();
    air.ambient = Color::rgba8(150, 136, 116);
    air.fogColor = Color::rgba8(242, 228, 200);
    air.fogDensity = 0.0030f;
    air.skyTop = Color::rgba8(132, 170, 208);
    air.skyHorizon = Color::rgba8(248, 236, 206);
    w.sun(24.0f, 112.0f, Color::rgba8(255, 224, 176), 1.25f);

    w.terrain(land, saharaPaint(seed), saharaSurface);
    w.worldMap(landPtr, saharaPicturePalette());
    w.roads(land, RoadLook{Color::rgba8(96, 90, 84), Color::rgba8(236, 226, 200), Color::rgba8(236, 200, 96),
                           Color::rgba8(190, 180, 164), 0.06f});
    for (size_t i = 0; i < std::size(kOases); ++i) {
        const Oasis& o = kOases[i];
        w.water(i == 0 ? std::string("OasisPool") : "OasisPool_" + std::to_string(i + 1), o.centre,
                {o.radius + 4.0f, o.radius + 4.0f}, kSaharaOasisLevel, 4.0f, {o.radius + 8.0f, o.radius + 8.0f},
                Color::rgba8(44, 140, 150, 210));
    }

    // The start: in the camp, facing east to the loop.
    const Yard& camp = *land.yard("Camp");
    w.startPosition(ground(yardPoint(camp, {0.0f, -2.0f})), 90.0f);

    // The depots and their jobs.
    const Yard& caravan = *land.yard("CaravanYard");
    const Yard& fort = *land.yard("FortYard");
    const Yard& market = *land.yard("OasisYard");
    w.jobPosition(kCaravan, ground(caravan.centre), caravan.yaw, {10.0f, 10.0f});
    w.jobPosition(kFort, ground(fort.centre), fort.yaw, {10.0f, 10.0f});
    w.jobPosition(kMarket, ground(market.centre), market.yaw, {10.0f, 10.0f});
    w.offerJobs(kCaravan, {
        {"Salt blocks for the fort", 300, 1300, kFort, game::ItemType::Box1, "Take the salt to the fort"},
        {"Spice crates for the oasis market", 250, 1100, kMarket, game::ItemType::Box2, "Take the spices to the market"},
        {"Tent poles for the fort", 200, 900, kFort, game::ItemType::Wood, "Take the poles to the fort"},
    });
    w.offerJobs(kFort, {
        {"Water barrels for the caravan", 350, 1400, kCaravan, game::ItemType::Barrel2, "Take the water to the caravan"},
        {"Lamp oil for the oasis market", 400, 1500, kMarket, game::ItemType::Barrel1, "Take the oil to the market"},
    });
    w.offerJobs(kMarket, {
        {"Dates for the caravan", 200, 1000, kCaravan, game::ItemType::Box2, "Take the dates to the caravan"},
        {"Well water for the fort", 300, 1200, kFort, game::ItemType::Barrel2, "Take the water to the fort"},
        {"Palm timber for the caravan", 450, 1700, kCaravan, game::ItemType::Wood, "Take the timber to the caravan"},
    });

    // The caravan depot: tents in a row behind the yard, camels and crates beside it.
    Dice& dice = w.dice();
    const Color cloths[] = {Color::rgba8(168, 60, 44), Color::rgba8(230, 220, 196), Color::rgba8(60, 80, 130),
                            Color::rgba8(200, 150, 60)};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = yardPoint(caravan, {-12.0f + 8.0f * static_cast<float>(i), -caravan.halfSize.y - 9.0f});
        addTent(w, ground(p) - Vec3(0.0f, 0.2f, 0.0f), dice.uniform(-6.0f, 6.0f), 5.0f, 6.0f, cloths[i]);
    }
    for (int i = 0; i < 5; ++i) {
        const Vec2 p = yardPoint(caravan, {caravan.halfSize.x + 7.0f + 3.0f * static_cast<float>(i % 2),
                                           -9.0f + 4.5f * static_cast<float>(i)});
        addCamel(w, ground(p) - Vec3(0.0f, 0.1f, 0.0f), 200.0f + dice.uniform(-25.0f, 25.0f),
                 Color::rgba8(196, 150, 98));
    }
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 p = yardPoint(caravan, {-caravan.halfSize.x - 5.0f, side * 5.0f});
        addCrateStack(w, ground(p), caravan.yaw + 90.0f, 5, 1.2f);
    }

    // The fort: its walls behind the yard, the well and the windpump at its side.
    {
        const Vec2 fortCentre = yardPoint(fort, {0.0f, fort.halfSize.y + 22.0f});
        const Vec3 base = ground(fortCentre);
        addFort(w, {base.x, base.y - 0.3f, base.z}, fort.yaw + 180.0f, 30.0f, 6.0f, Color::rgba8(206, 168, 116));
        w.keepClear(fortCentre, 24.0f);
        const Vec2 well = yardPoint(fort, {fort.halfSize.x + 7.0f, 4.0f});
        addWell(w, ground(well) - Vec3(0.0f, 0.05f, 0.0f), fort.yaw);
        const Vec2 pump = yardPoint(fort, {fort.halfSize.x + 7.0f, -6.0f});
        addWindpump(w, ground(pump) - Vec3(0.0f, 0.1f, 0.0f), fort.yaw - 70.0f, 10.0f);
        w.keepClear(well, 3.0f);
        w.keepClear(pump, 3.0f);
        addCrateStack(w, ground(yardPoint(fort, {-fort.halfSize.x - 5.0f, 0.0f})), fort.yaw + 90.0f, 4, 1.2f);
    }

    // The market: stalls (small tents) round its yard.
    for (int i = 0; i < 3; ++i) {
        const Vec2 p = yardPoint(market, {-8.0f + 8.0f * static_cast<float>(i), market.halfSize.y + 7.0f});
        addTent(w, ground(p) - Vec3(0.0f, 0.2f, 0.0f), 180.0f, 4.0f, 4.0f, cloths[(i + 1) % 4]);
    }
    addWell(w, ground(yardPoint(market, {-market.halfSize.x - 5.0f, 0.0f})), 0.0f);

    // The kickers: their markers at the lips, their corridors kept clear of props.
    for (const Kicker& k : kKickers) {
        const float a = glm::radians(k.heading);
        const Vec2 along{std::sin(a), std::cos(a)};
        const Vec2 lip = k.foot + along * kickerFaceLength(k);
        w.object(k.name, ground(lip), k.heading);
        // Where a run at it starts: on the corridor's floor, facing the lip.
        const Vec2 runUp = lip - along * 70.0f;
        w.object(std::string("JumpRunUp") + (k.name + std::string("JumpCrest").size()), ground(runUp), k.heading);
        for (float u = -k.runUp; u < kickerEnd(k); u += 20.0f) w.keepClear(k.foot + along * u, kCorridorHalfWidth);
        // Marker posts either side of the face, striped.
        for (float s : {-1.0f, 1.0f}) {
            const Vec2 across{std::cos(a), -std::sin(a)};
            const Vec2 p = k.foot + across * (s * (kKickerHalfWidth + 3.0f)) - along * 2.0f;
            w.block(ground(p) + Vec3(0.0f, 1.0f, 0.0f), k.heading, {0.3f, 2.0f, 0.3f}, Color::rgba8(220, 70, 40));
        }
    }

    const struct {
        const char* name;
        const char* road;
        float share;
    } repairs[] = {
        {"RepairPoint_Camp", "CampRoad", 0.4f},  {"RepairPoint_South", "DuneLoop", 0.05f},
        {"RepairPoint_East", "DuneLoop", 0.3f},  {"RepairPoint_North", "DuneLoop", 0.55f},
        {"RepairPoint_West", "DuneLoop", 0.8f},  {"RepairPoint_Market", "OasisRoad", 0.55f},
    };
    for (const auto& r : repairs) {
        const RoadPoint p = onRoadAt(r.road, r.share);
        w.repairPoint(r.name, p.position, p.heading);
    }

    // The checkpoint chain round the loop.
    std::vector<SceneObject*> chain;
    for (int i = 0; i < 8; ++i) {
        const RoadPoint p = onRoadAt("DuneLoop", (static_cast<float>(i) + 0.6f) / 8.0f);
        chain.push_back(&w.checkpointSpawn("CheckpointSpawn_" + std::to_string(i + 1), p.position, p.heading, i == 0));
    }
    w.linkCheckpointRing(chain);

    // The gates, each across the end of its spur.
    for (const std::string& to : neighboursOf("sahara")) {
        const char* plazaName = to == "desert" ? "WestGatePlaza" : to == "canyon" ? "SouthGatePlaza" : "NorthGatePlaza";
        const Yard& plaza = *land.yard(plazaName);
        w.gateTo("sahara", to, ground(yardPoint(plaza, {0.0f, 2.0f})), plaza.yaw, 9.0f);
    }

    // Bonuses over the roads, and scattered over the sand.
    const char* bonusRoads[] = {"DuneLoop", "DuneLoop", "OasisRoad", "CaravanRoad", "DuneLoop", "FortRoad"};
    for (int i = 0; i < 12; ++i) {
        const Road& road = *land.road(bonusRoads[i % 6]);
        const RoadPoint p = Landscape::along(road, dice.uniform(0.2f, 0.8f) * road.length());
        const bool diamond = i % 4 == 2;
        w.bonus("Bonus_" + std::to_string(i + 1), p.position + Vec3(0.0f, 1.3f, 0.0f),
                diamond ? game::Enums::Currency::Diamond : game::Enums::Currency::Money,
                diamond ? 2 : 150 * (1 + dice.range(0, 4)));
    }
    w.scatterBonuses(landPtr, 24, kSaharaOasisLevel + 0.2f);

    // Palms round the pools, a few dry shrubs and rocks out on the sand.
    for (const Oasis& o : kOases) {
        const int palms = static_cast<int>(o.radius * 0.8f);
        for (int i = 0; i < palms; ++i) {
            const float a = dice.uniform(0.0f, 6.2832f), r = dice.uniform(o.radius + 2.0f, o.radius + 14.0f);
            const Vec2 p = o.centre + Vec2(r * std::cos(a), r * std::sin(a));
            if (!w.clearForProp(land, p, 1.5f, kSaharaOasisLevel + 0.4f)) continue;
            w.tree(ground(p) - Vec3(0.0f, 0.1f, 0.0f), dice.uniform(0.0f, 360.0f), dice.uniform(6.0f, 10.0f), 2);
        }
    }
    for (int attempt = 0, placed = 0; attempt < 600 && placed < 50; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        if (!w.clearForProp(land, p, 2.0f, kSaharaOasisLevel + 1.0f) || land.height(p.x, p.y) > kBase + 6.0f) continue;
        const float s = dice.uniform(0.8f, 2.2f);
        w.rock(ground(p) - Vec3(0.0f, 0.3f, 0.0f), dice.uniform(0.0f, 360.0f), {s * 1.5f, s * 0.8f, s * 1.2f},
               Color::rgba8(170, 120, 80));
        ++placed;
    }
    // Stones a wheel rolls over, in the corridors.
    for (int attempt = 0, laid = 0; attempt < 600 && laid < 40; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        if (!w.clearForProp(land, p, 1.2f, kSaharaOasisLevel + 1.0f) || land.height(p.x, p.y) > kBase + 4.0f) continue;
        w.stone(ground(p), dice.uniform(0.0f, 360.0f), dice.uniform(0.12f, kStoneMaxHeight), Color::rgba8(176, 128, 88));
        ++laid;
    }
    w.finishProps();
}

}  // namespace content::worlds
