// The world "freestyle", the stunt park, on a 170 × 170 field of 3 m cells,
// 2 km west of the bridges.
//
//   The floor: a round, flat, painted field of asphalt and concrete, 148 m
//   in radius, inside the Loop road (the start, the checkpoint chain, the
//   repair points); grass banks rise beyond it to the edge of the park.
//   On the floor, running north up the painted Runway from the Loop: the
//   long jump, a big kicker under the "JUMP" gantry, a pool to clear and a
//   landing ramp beyond. West of it the Tower: a ramp up from the Tower
//   Road to a platform 12 m up (the pulsing ball beside it), and a zig-zag
//   down. North-west a line of three kickers, small to large; quarter pipes
//   at the north and east edges; a chain of containers with ramps on and off
//   in the south. Flags round the floor's edge.
//   Roads off the Loop lead to the gates: to the bridges in the east, to the
//   winter city in the north.
#include "content/worlds/FreestyleWorld.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/worlds/Blend.h"
#include "content/worlds/BridgeKit.h"
#include "content/worlds/LowObstacles.h"
#include "content/worlds/Noise.h"
#include "content/worlds/StuntKit.h"
#include "content/worlds/WorldAtmosphere.h"
#include "content/worlds/WorldBuilder.h"
#include "content/worlds/WorldCatalogue.h"
#include "game/world/ColorChangeScript.h"
#include "game/world/SizeChangeAnimationScript.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace content::worlds {

namespace {

constexpr int kSamples = 170;
constexpr float kCell = 3.0f;
constexpr float kFloor = 1.0f;         // (m) the floor's height
constexpr float kFloorRadius = 148.0f;  // (m)
constexpr float kLoopRadius = 176.0f;   // (m)
constexpr float kRoadMinHeight = 1.0f;  // (m)

// The pool of the long jump (x, z, m).
constexpr Vec2 kPoolMin{50.0f, 6.0f}, kPoolMax{70.0f, 32.0f};
constexpr float kRunwayX = 60.0f;  // (m) the long jump's line, north along x = 60


// (m) from p to the pool's rectangle; negative inside.
float poolDistance(float x, float z) {
    const float dx = std::max(kPoolMin.x - x, x - kPoolMax.x), dz = std::max(kPoolMin.y - z, z - kPoolMax.y);
    return std::max(dx, dz);
}

Landscape::HeightFn stuntGround(std::uint64_t seed, float half) {
    const Noise noise(static_cast<std::uint32_t>(seed ^ (seed >> 27)));
    return [noise, half](float x, float z) {
        const float r = std::hypot(x, z);
        const float bank = smooth(kFloorRadius, kFloorRadius + 14.0f, r);
        float h = kFloor + bank * (1.8f + 1.6f * noise.fbm(x * 0.02f, z * 0.02f, 3));
        // Banks climbing to the gates, and a wall round the park past them that keeps the cars in.
        const float edge = std::max(std::fabs(x), std::fabs(z));
        h += 7.0f * smooth(half - 60.0f, half - 6.0f, edge) + 18.0f * smooth(half - 22.0f, half - 2.0f, edge);
        // The pool: a pit with steep walls.
        const float pit = 1.0f - smooth(-1.5f, 0.5f, poolDistance(x, z));
        return h + (kStuntPoolLevel - 2.8f - h) * pit;
    };
}


TerrainPaint stuntPaint(std::uint64_t seed) {
    const Noise noise(static_cast<std::uint32_t>(seed * 13u + 11u));
    return [noise](float x, float z, float h, float /*slope*/, float shaped) {
        using C = engine::Color;
        const C asphalt = C::rgba8(66, 68, 76), concrete = C::rgba8(196, 194, 186), blue = C::rgba8(36, 110, 210);
        const C yellow = C::rgba8(246, 200, 36), red = C::rgba8(222, 54, 46), white = C::rgba8(244, 244, 240);
        const C orange = C::rgba8(240, 136, 40), grass = C::rgba8(96, 160, 70), lush = C::rgba8(72, 140, 60);
        const C gravel = C::rgba8(150, 140, 122), tile = C::rgba8(70, 170, 200);
        const float r = std::hypot(x, z);
        C c = mixColor(grass, lush, 0.5f + 0.6f * noise.fbm(x * 0.03f, z * 0.03f, 3));
        if (r < kFloorRadius) {
            c = mixColor(asphalt, C::rgba8(80, 82, 90), 0.5f + 0.5f * noise.fbm(x * 0.05f, z * 0.05f, 2));
            const float a = std::atan2(z, x);
            if (r > kFloorRadius - 4.0f) c = std::fmod(a * 24.0f + 100.0f, 2.0f) < 1.0f ? red : white;  // the edge kerb
            else if (r < 30.0f) c = static_cast<int>(r / 6.0f) % 2 ? yellow : asphalt;                // the centre target
            if (std::fabs(x - kRunwayX) < 6.0f && z < -10.0f) c = std::fabs(x - kRunwayX) > 5.4f ? white : blue;
            if (poolDistance(x, z) < 5.0f) c = poolDistance(x, z) < 0.0f ? tile : concrete;
            if (std::fabs(x + 40.0f) < 12.0f && z > -134.0f && z < -46.0f) c = concrete;                // the tower's base
            if (z > 62.0f && z < 78.0f && x > -130.0f && x < -18.0f)
                c = std::fmod(x + z + 400.0f, 6.0f) < 3.0f ? yellow : asphalt;                          // the kicker line
            if (std::fabs(z + 100.0f) < 8.0f && x > -26.0f && x < 36.0f) c = orange;                    // the containers
        }
        c = mixColor(c, gravel, smooth(0.25f, 0.8f, shaped) * 0.7f);
        (void)h;
        return c;
    };
}

// Following the paint: the floor is asphalt (concrete grips alike), the
// roads' verges gravel, the banks grass.
engine::Surface stuntSurface(float x, float z, float /*h*/, float /*slope*/, float shaped) {
    if (smooth(0.25f, 0.8f, shaped) * 0.7f >= 0.5f) return engine::Surface::Dirt;
    if (std::hypot(x, z) < kFloorRadius) return engine::Surface::Asphalt;
    return engine::Surface::Grass;
}

}  // namespace

PicturePalette freestylePicturePalette() {
    PicturePalette p;
    p.hasSea = false;
    p.waterLevel = kStuntPoolLevel;
    p.deep = engine::Color::rgba8(40, 130, 200);
    p.shallow = engine::Color::rgba8(70, 170, 210);
    p.beach = engine::Color::rgba8(196, 194, 186);
    p.water = engine::Color::rgba8(60, 160, 210);
    p.low = engine::Color::rgba8(92, 94, 102);   // the floor
    p.mid = engine::Color::rgba8(96, 160, 70);   // the banks
    p.high = engine::Color::rgba8(72, 136, 60);
    p.rock = engine::Color::rgba8(130, 124, 112);
    p.midHeight = kFloor + 0.6f;
    p.highHeight = 8.0f;
    p.road = engine::Color::rgba8(60, 62, 68);
    p.roadEdge = engine::Color::rgba8(236, 236, 230);
    p.yard = engine::Color::rgba8(196, 194, 186);
    return p;
}

std::unique_ptr<Landscape> freestyleLandscape(std::uint64_t seed) {
    const float half = (static_cast<float>(kSamples) - 1.0f) * kCell * 0.5f;
    auto land = std::make_unique<Landscape>(kSamples, kCell, stuntGround(seed, half));
    land->addYard({"EastGatePlaza", {222.0f, 0.0f}, {10.0f, 7.0f}, 90.0f, 6.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    land->addYard({"NorthGatePlaza", {0.0f, 222.0f}, {10.0f, 7.0f}, 0.0f, 6.0f, 0.0f, true}, std::nullopt, kRoadMinHeight);
    Road loop{"Loop", {}, 10.0f, true};
    for (int i = 0; i < 16; ++i) {
        const float a = glm::radians(22.5f * static_cast<float>(i));
        loop.controls.emplace_back(kLoopRadius * std::cos(a), kLoopRadius * std::sin(a));
    }
    land->addRoad(loop, kRoadMinHeight);
    const auto onLoop = [&](Vec2 p) {
        const Vec3 q = Landscape::nearestOn(*land->road("Loop"), p).position;
        return Vec2(q.x, q.z);
    };
    const Vec2 east = onLoop({200.0f, 0.0f}), north = onLoop({0.0f, 200.0f});
    land->addRoad({"EastGateRoad", {east, {(east.x + 222.0f) * 0.5f, 0.0f}, {222.0f, 0.0f}}, 9.0f}, kRoadMinHeight);
    land->addRoad({"NorthGateRoad", {north, {0.0f, (north.y + 222.0f) * 0.5f}, {0.0f, 222.0f}}, 9.0f}, kRoadMinHeight);
    const Vec2 runway = onLoop({kRunwayX, -190.0f});
    land->addRoad({"RunwayRoad", {runway, {kRunwayX, -150.0f}, {kRunwayX, -134.0f}}, 10.0f}, kRoadMinHeight);
    const Vec2 tower = onLoop({-40.0f, -190.0f});
    land->addRoad({"TowerRoad", {tower, {-40.0f, -150.0f}, {-40.0f, -134.0f}}, 9.0f}, kRoadMinHeight);
    land->finish();
    return land;
}

namespace {

// A railing along a slab's edge, from a to b (its top's edge line, m).
void rail(WorldBuilder& w, Vec3 a, Vec3 b) {
    slab(w, "Railing", a + Vec3(0.0f, 0.9f, 0.0f), b + Vec3(0.0f, 0.9f, 0.0f), 0.35f, 0.9f, engine::Color::rgba8(250, 210, 40));
}

// A sloped or level slab with railings along both sides and columns down to the floor.
void deckWithRails(WorldBuilder& w, const char* name, Vec3 a, Vec3 b, float width, bool rails, engine::Color color) {
    slab(w, name, a, b, width, 1.0f, color);
    const Vec3 along = glm::normalize(b - a);
    const Vec3 across = glm::normalize(Vec3(along.z, 0.0f, -along.x)) * (width * 0.5f - 0.2f);
    if (rails)
        for (float s : {-1.0f, 1.0f}) rail(w, a + across * s, b + across * s);
    const float length = glm::length(b - a);
    const float heading = glm::degrees(std::atan2(along.x, along.z));
    for (float d = 6.0f; d < length - 2.0f; d += 12.0f) {
        const Vec3 p = a + along * d;
        const float top = p.y - 1.0f;
        if (top - kFloor < 1.5f) continue;
        for (float s : {-1.0f, 1.0f}) {
            const Vec3 c = p + across * s * 0.8f;
            w.block({c.x, (top + kFloor) * 0.5f, c.z}, heading, {0.8f, top - kFloor, 0.8f}, engine::Color::rgba8(150, 150, 156));
        }
    }
}

void tower(WorldBuilder& w) {
    const engine::Color orange = engine::Color::rgba8(236, 120, 36), blue = engine::Color::rgba8(40, 110, 200);
    const engine::Color grey = engine::Color::rgba8(120, 122, 130);
    constexpr float kTop = kFloor + 12.0f, kMid = kFloor + 6.0f;
    // Up: from the end of the Tower Road to the platform's south edge.
    deckWithRails(w, "TowerRampUp", {-40.0f, kFloor, -132.0f}, {-40.0f, kTop, -68.0f}, 8.0f, true, orange);
    // The platform, 16 m square, railed on its east and west sides and beside the ramps.
    slab(w, "TowerTop", {-40.0f, kTop, -68.0f}, {-40.0f, kTop, -52.0f}, 16.0f, 1.2f, blue);
    for (float x : {-48.0f, -32.0f}) {
        w.block({x, (kTop - 1.2f + kFloor) * 0.5f, -60.0f}, 0.0f, {1.4f, kTop - 1.2f - kFloor, 14.0f}, grey);
        rail(w, {x - (x < -40.0f ? -0.2f : 0.2f), kTop, -68.0f}, {x - (x < -40.0f ? -0.2f : 0.2f), kTop, -52.0f});
    }
    for (float z : {-67.8f, -52.2f})
        for (float x0 : {-48.0f, -36.0f}) rail(w, {x0, kTop, z}, {x0 + 4.0f, kTop, z});
    // Down: north to a landing halfway, then west to the floor.
    deckWithRails(w, "TowerLegOne", {-40.0f, kTop, -52.0f}, {-40.0f, kMid, -4.0f}, 8.0f, true, orange);
    slab(w, "TowerLanding", {-40.0f, kMid, -4.0f}, {-40.0f, kMid, 8.0f}, 12.0f, 1.0f, blue);
    w.block({-40.0f, (kMid - 1.0f + kFloor) * 0.5f, 2.0f}, 0.0f, {8.0f, kMid - 1.0f - kFloor, 8.0f}, grey);
    rail(w, {-46.0f, kMid, 7.8f}, {-34.0f, kMid, 7.8f});
    rail(w, {-34.2f, kMid, -4.0f}, {-34.2f, kMid, 8.0f});
    rail(w, {-46.0f, kMid, -3.8f}, {-44.0f, kMid, -3.8f});
    rail(w, {-36.0f, kMid, -3.8f}, {-34.0f, kMid, -3.8f});
    rail(w, {-45.8f, kMid, -4.0f}, {-45.8f, kMid, -2.0f});
    rail(w, {-45.8f, kMid, 6.0f}, {-45.8f, kMid, 8.0f});
    deckWithRails(w, "TowerLegTwo", {-46.0f, kMid, 2.0f}, {-96.0f, kFloor, 2.0f}, 8.0f, true, orange);

    // The pulsing ball on its mast beside the platform.
    w.block({-28.0f, (kFloor + kTop + 6.0f) * 0.5f, -60.0f}, 0.0f, {0.6f, kTop + 6.0f - kFloor, 0.6f}, grey);
    SceneObject& ball = w.object("TowerBall", {-28.0f, kTop + 9.0f, -60.0f});
    auto& r = ball.addComponent<engine::MeshRenderer>();
    r.mesh = ballMesh(2.6f, engine::Color::rgba8(250, 60, 140), engine::Color::rgba8(255, 230, 60), "TowerBallMesh");
    r.setSharedMaterial(engine::makeMaterial("RampPaint", engine::Color::rgba8(255, 255, 255)));
    auto& pulse = ball.addComponent<game::SizeChangeAnimationScript>();
    pulse.scaleSize = {0.35f, 0.35f, 0.35f};
    pulse.scaleSpeed = 0.04f;
    for (const Vec2 p : {Vec2(-40.0f, -100.0f), Vec2(-40.0f, -60.0f), Vec2(-40.0f, -28.0f), Vec2(-40.0f, 2.0f), Vec2(-70.0f, 2.0f)})
        w.keepClear(p, 14.0f);
}

void longJump(WorldBuilder& w) {
    w.ramp("Ramp_LongJump", {kRunwayX, kFloor, -12.0f}, 0.0f, 8.0f, 13.0f, 3.5f);
    w.ramp("Ramp_Landing", {kRunwayX, kFloor, 64.0f}, 180.0f, 12.0f, 24.0f, 3.5f);
    w.keepClear({kRunwayX, 0.0f}, 30.0f);
    w.keepClear({kRunwayX, 50.0f}, 25.0f);
    // The gantry with "JUMP" over the run-up, its letters pulsing.
    banner(w, {kRunwayX, kFloor, -26.0f}, 0.0f, 14.0f, engine::Color::rgba8(240, 40, 40), engine::Color::rgba8(250, 250, 250));
    SceneObject& sign = w.object("JumpSign", {kRunwayX, kFloor + 7.6f, -26.0f}, 0.0f);  // read by a car coming up the runway
    auto& text = sign.addComponent<engine::TextMesh>("JUMP", 3.2f);
    text.color = engine::Color::rgba8(255, 220, 40);
    text.bold = true;
    sign.addComponent<game::ColorChangeScript>().range = 0.4f;
    // A target ring standing over the landing, pulsing too.
    SceneObject& ring = w.object("LandingTarget", {kRunwayX, kFloor + 11.0f, 42.0f});
    engine::Mesh ringMesh;
    constexpr int kPieces = 16;
    for (int i = 0; i < kPieces; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kPieces;
        const Mat4 place = glm::rotate(Mat4(1.0f), a, Vec3(0.0f, 0.0f, 1.0f));
        addBox(ringMesh, place, {0.0f, 4.0f, 0.0f}, {0.85f, 0.3f, 0.3f},
               i % 2 ? engine::Color::rgba8(250, 250, 250) : engine::Color::rgba8(240, 40, 40));
    }
    auto shared = std::make_shared<engine::Mesh>(std::move(ringMesh));
    shared->name = "LandingTargetMesh";
    auto& rr = ring.addComponent<engine::MeshRenderer>();
    rr.mesh = shared;
    rr.setSharedMaterial(engine::makeMaterial("RampPaint", engine::Color::rgba8(255, 255, 255)));
    auto& pulse = ring.addComponent<game::SizeChangeAnimationScript>();
    pulse.scaleSize = {0.25f, 0.25f, 0.25f};
    pulse.scaleSpeed = 0.05f;
}

void containers(WorldBuilder& w) {
    const engine::Color colours[] = {engine::Color::rgba8(200, 50, 40), engine::Color::rgba8(40, 100, 180),
                                     engine::Color::rgba8(240, 170, 30), engine::Color::rgba8(40, 150, 90)};
    constexpr float kHigh = 2.6f;  // (m)
    w.ramp("Ramp_ContainersOn", {-24.0f, kFloor, -100.0f}, 90.0f, 7.0f, 10.0f, kHigh);
    int k = 0;
    for (float x0 : {-14.0f, 8.0f}) {
        for (int i = 0; i < 3; ++i) {
            const float z = -100.0f + 2.4f * static_cast<float>(i - 1);
            w.block({x0 + 6.0f, kFloor + kHigh * 0.5f, z}, 90.0f, {2.4f, kHigh, 12.0f}, colours[k++ % 4]);
        }
    }
    w.ramp("Ramp_ContainersOff", {32.0f, kFloor, -100.0f}, -90.0f, 7.0f, 12.0f, kHigh);
    w.keepClear({4.0f, -100.0f}, 34.0f);
    // A stack to look at by the Loop.
    for (int i = 0; i < 6; ++i)
        w.block({130.0f + 2.6f * static_cast<float>(i % 3), kFloor + kHigh * (0.5f + static_cast<float>(i / 3)), -70.0f}, 20.0f,
                {2.4f, kHigh, 12.0f}, colours[(i + 1) % 4]);
    w.keepClear({132.0f, -70.0f}, 10.0f);
}

}  // namespace

void buildFreestyleScene(engine::Scene& scene, std::uint64_t seed) {
    const std::shared_ptr<const Landscape> landPtr = freestyleLandscape(seed);
    const Landscape& land = *landPtr;
    WorldBuilder w(scene, "FreestyleWorld", findWorld("freestyle")->origin, seed);
    const auto ground = [&](Vec2 p) { return Vec3(p.x, land.height(p.x, p.y), p.y); };
    const auto onRoadAt = [&](const char* road, float share) {
        const Road& r = *land.road(road);
        return Landscape::along(r, r.length() * share);
    };

    auto& air = w.root().addComponent<WorldAtmosphere>();
    air.ambient = engine::Color::rgba8(112, 112, 124);
    air.fogColor = engine::Color::rgba8(214, 226, 244);
    air.fogDensity = 0.0012f;
    air.skyTop = engine::Color::rgba8(24, 104, 232);
    air.skyHorizon = engine::Color::rgba8(214, 232, 252);
    w.sun(56.0f, -60.0f, engine::Color::rgba8(255, 250, 236), 1.2f);

    w.terrain(land, stuntPaint(seed), stuntSurface);
    w.worldMap(landPtr, freestylePicturePalette());
    w.roads(land, RoadLook{engine::Color::rgba8(58, 60, 66), engine::Color::rgba8(250, 250, 250),
                           engine::Color::rgba8(250, 120, 30), engine::Color::rgba8(196, 194, 186), 0.06f});
    const Vec2 poolCentre = (kPoolMin + kPoolMax) * 0.5f, poolHalf = (kPoolMax - kPoolMin) * 0.5f;
    w.water("Pool", poolCentre, poolHalf + Vec2(0.5f), kStuntPoolLevel, 3.0f, poolHalf + Vec2(0.6f),
            engine::Color::rgba8(50, 170, 220, 200));

    const RoadPoint start = Landscape::nearestOn(*land.road("Loop"), {-110.0f, -150.0f});
    w.startPosition(start.position, start.heading);

    longJump(w);
    w.object("JumpRunUp", ground({kRunwayX, -160.0f}), 0.0f);  // the long jump's run-up starts on the Runway Road
    tower(w);
    containers(w);
    // The kicker line: small, medium, large, running east.
    w.ramp("Ramp_Small", {-110.0f, kFloor, 70.0f}, 90.0f, 5.0f, 6.0f, 1.2f);
    w.ramp("Ramp_Medium", {-80.0f, kFloor, 70.0f}, 90.0f, 5.0f, 8.0f, 2.0f);
    w.ramp("Ramp_Large", {-40.0f, kFloor, 70.0f}, 90.0f, 6.0f, 10.0f, 3.0f);
    w.keepClear({-55.0f, 70.0f}, 60.0f);
    // Quarter pipes at the north and east edges of the floor.
    quarterPipe(w, "QuarterPipe_North", {-40.0f, kFloor, 110.0f}, 0.0f, 6.0f, 26.0f);
    quarterPipe(w, "QuarterPipe_East", {112.0f, kFloor, 30.0f}, 90.0f, 6.0f, 26.0f);
    quarterPipe(w, "QuarterPipe_Corner", {85.0f, kFloor, 95.0f}, 45.0f, 5.0f, 18.0f);

    // Flags round the floor's edge, in the park's colours.
    const engine::Color flagColours[] = {engine::Color::rgba8(240, 40, 40), engine::Color::rgba8(250, 200, 30),
                                         engine::Color::rgba8(40, 120, 230), engine::Color::rgba8(250, 250, 250)};
    for (int i = 0; i < 20; ++i) {
        const float a = glm::radians(18.0f * static_cast<float>(i) + 9.0f);
        const Vec2 p{(kFloorRadius + 6.0f) * std::cos(a), (kFloorRadius + 6.0f) * std::sin(a)};
        if (!w.clearForProp(land, p, 1.0f, 0.0f)) continue;
        flag(w, ground(p), glm::degrees(-a), 8.0f, flagColours[i % 4]);
    }
    banner(w, {kRunwayX, kFloor, -118.0f}, 0.0f, 16.0f, engine::Color::rgba8(40, 120, 230), engine::Color::rgba8(250, 200, 30));

    const struct {
        const char* name;
        const char* road;
        float share;
    } repairs[] = {
        {"RepairPoint_South", "Loop", 0.72f}, {"RepairPoint_North", "Loop", 0.25f},
        {"RepairPoint_West", "Loop", 0.5f},   {"RepairPoint_Runway", "RunwayRoad", 0.4f},
    };
    for (const auto& r : repairs) {
        const RoadPoint p = onRoadAt(r.road, r.share);
        w.repairPoint(r.name, p.position, p.heading);
    }

    std::vector<SceneObject*> chain;
    for (int i = 0; i < 8; ++i) {
        const RoadPoint p = onRoadAt("Loop", (static_cast<float>(i) + 0.6f) / 8.0f);
        chain.push_back(&w.checkpointSpawn("CheckpointSpawn_" + std::to_string(i + 1), p.position, p.heading, i == 4));
    }
    w.linkCheckpointRing(chain);

    for (const std::string& to : neighboursOf("freestyle")) {
        const Yard& plaza = *land.yard(to == "bridges" ? "EastGatePlaza" : "NorthGatePlaza");
        w.gateTo("freestyle", to, ground(yardPoint(plaza, {0.0f, 2.0f})), plaza.yaw, 9.0f);
    }

    Dice& dice = w.dice();
    for (int i = 0; i < 12; ++i) {
        const Road& road = *land.road(i % 3 == 2 ? "RunwayRoad" : "Loop");
        const RoadPoint p = Landscape::along(road, dice.uniform(0.1f, 0.9f) * road.length());
        const bool diamond = i % 4 == 3;
        w.bonus("Bonus_" + std::to_string(i + 1), p.position + Vec3(0.0f, 1.3f, 0.0f),
                diamond ? game::Enums::Currency::Diamond : game::Enums::Currency::Money,
                diamond ? 1 + dice.range(0, 3) : 100 * (1 + dice.range(0, 5)));
    }
    w.scatterBonuses(landPtr, 24, kStuntPoolLevel + 0.3f);

    // Trees on the banks, stones a wheel rolls over among them.
    for (int attempt = 0, placed = 0; attempt < 900 && placed < 110; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        if (std::hypot(p.x, p.y) < kFloorRadius + 12.0f || !w.clearForProp(land, p, 2.0f, kFloor + 0.5f)) continue;
        w.tree(ground(p) - Vec3(0.0f, 0.1f, 0.0f), dice.uniform(0.0f, 360.0f), dice.uniform(5.0f, 9.0f), dice.chance(0.5f) ? 0 : 1);
        ++placed;
    }
    for (int attempt = 0, laid = 0; attempt < 500 && laid < 24; ++attempt) {
        const Vec2 p{dice.uniform(-land.half(), land.half()), dice.uniform(-land.half(), land.half())};
        if (std::hypot(p.x, p.y) < kFloorRadius + 8.0f || !w.clearForProp(land, p, 1.2f, kFloor + 0.5f)) continue;
        w.stone(ground(p), dice.uniform(0.0f, 360.0f), dice.uniform(0.12f, kStoneMaxHeight), engine::Color::rgba8(150, 146, 136));
        ++laid;
    }
    w.finishProps();
}

}  // namespace content::worlds
