// The world "testground": a proving ground for the physics and the cars.
//
// On a 256 × 256 height field (1 m cells, centred on the origin):
//   the start point at the origin, heading north (+z), on a flat area;
//   a kicker ramp 40 m ahead (15°, 2.6 m high at its lip) with flat landing ground behind it;
//   a slope of 12° to the north-west climbing to a plateau;
//   a water pool to the south-east: a hollow in the terrain with a trigger
//   volume on the "Water" layer (driving in ends the run) and a repair point
//   beside it, a second repair point to the west, and a run-up point on
//   the pool's western shore facing it;
//   a trigger box to the east;
//   further east, lanes of grass, dirt, sand and snow beside one of asphalt,
//   and to the west a lane with a kerb and a stone to drive over (SurfacePads.h);
//   a money bonus to the south, a checkpoint gate to the west, and two job
//   depots (south and north-east) each offering a job to the other;
//   hills round the edge that keep cars in, but for a gap on the north and
//   the south where the straight runs through (TestGroundCourses.h);
//   a 2.4 km straight along x = 14 and a skidpad in the south-west quarter.
// A sun, and the main camera following the car; a test-drive harness
// brings the car and drives it from the keys, unless the world is streamed
// into the driving scene, whose controller does both.
#include <algorithm>
#include <cmath>
#include <memory>

#include "content/Layers.h"
#include "content/worlds/SurfacePads.h"
#include "content/worlds/TestGroundCourses.h"
#include "content/worlds/Worlds.h"
#include "game/core/CheckpointScript.h"
#include "game/core/GameScript.h"
#include "game/core/JobPositionScript.h"
#include "game/driving/TestDriveHarness.h"
#include "game/world/GiveBonusesScript.h"
#include "game/world/StartPosition.h"
#include "game/world/WaterScript.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleCamera.h"

namespace content {

namespace {

using engine::Color;
using engine::Mesh;
using engine::SceneObject;
using engine::Vec3;

constexpr int kSamples = 256;
constexpr float kCell = 1.0f;
constexpr float kHalf = (kSamples - 1) * kCell * 0.5f;  // (m) the field spans −kHalf…kHalf

// Where things are (m).
constexpr Vec3 kRampLowEdge{0.0f, 0.0f, 40.0f};
constexpr float kRampAngle = 15.0f;  // (degrees)
constexpr Vec3 kRampSize{6.0f, 0.4f, 10.0f};
constexpr Vec3 kPoolCenter{50.0f, 0.0f, -50.0f};
constexpr float kPoolRadius = 14.0f;
constexpr float kPoolDepth = 2.5f;
constexpr float kWaterLevel = -0.3f;
constexpr Vec3 kTriggerBoxCenter{30.0f, 1.5f, 0.0f};
constexpr Vec3 kTriggerBoxSize{6.0f, 3.0f, 6.0f};
constexpr float kSlopeAngle = 12.0f;  // (degrees)
constexpr float kSlopeX0 = -60.0f, kSlopeX1 = -20.0f, kSlopeZ0 = 40.0f, kSlopeZ1 = 100.0f;
constexpr Vec3 kWestRepairPoint{-40.0f, 0.0f, -10.0f};
constexpr Vec3 kBonusCenter{0.0f, 1.0f, -30.0f};
constexpr Vec3 kCheckpointCenter{-30.0f, 2.0f, 0.0f};
constexpr Vec3 kCheckpointSize{8.0f, 4.0f, 1.0f};
constexpr Vec3 kDepotSouth{0.0f, 0.0f, -70.0f};
constexpr Vec3 kDepotNorthEast{40.0f, 0.0f, 40.0f};
constexpr Vec3 kDepotSize{8.0f, 4.0f, 8.0f};

float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The ground's height at a world point.
float groundHeight(float x, float z) {
    float h = 0.0f;
    // The slope: rising northwards, eased in at its sides, flat on top.
    const float across = smoothstep(kSlopeX0 - 6.0f, kSlopeX0, x) * (1.0f - smoothstep(kSlopeX1, kSlopeX1 + 6.0f, x));
    const float rise = std::clamp(z - kSlopeZ0, 0.0f, kSlopeZ1 - kSlopeZ0) * std::tan(kSlopeAngle * 3.14159265f / 180.0f);
    h += rise * across;
    // The pool's hollow.
    const float r = std::hypot(x - kPoolCenter.x, z - kPoolCenter.z);
    h -= kPoolDepth * (1.0f - smoothstep(kPoolRadius - 4.0f, kPoolRadius, r));
    // Hills round the edge, open on the north and south where the straight runs through.
    const float gap = smoothstep(testground::kStraightGapInner, testground::kStraightGapOuter,
                                 std::fabs(x - testground::kStraightX));
    const float edge = std::max(smoothstep(kHalf - 20.0f, kHalf, std::fabs(x)),
                                gap * smoothstep(kHalf - 20.0f, kHalf, std::fabs(z)));
    h += 10.0f * edge;
    return h;
}

std::shared_ptr<engine::HeightField> makeField() {
    auto field = std::make_shared<engine::HeightField>(kSamples, kSamples, kCell);
    for (int z = 0; z < kSamples; ++z)
        for (int x = 0; x < kSamples; ++x)
            field->at(x, z) = groundHeight(static_cast<float>(x) * kCell - kHalf, static_cast<float>(z) * kCell - kHalf);
    return field;
}

// The field as a mesh in the terrain object's space, with the physics' triangles.
engine::MeshRef terrainMesh(const engine::HeightField& f) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "TestGroundTerrain";
    mesh->vertices.reserve(static_cast<size_t>(f.resolutionX) * static_cast<size_t>(f.resolutionZ));
    for (int z = 0; z < f.resolutionZ; ++z) {
        for (int x = 0; x < f.resolutionX; ++x) {
            engine::Vertex v;
            const float h = f.at(x, z);
            v.position = {static_cast<float>(x) * f.cellSize, h, static_cast<float>(z) * f.cellSize};
            // Grass on the flat, earth on slopes, sand down by the water.
            const bool checker = ((x / 8) + (z / 8)) % 2 == 0;
            v.color = h < -0.2f ? Color::rgba8(194, 178, 128) : checker ? Color::rgba8(92, 140, 70) : Color::rgba8(84, 128, 64);
            v.uv = {static_cast<float>(x) / 8.0f, static_cast<float>(z) / 8.0f};
            mesh->vertices.push_back(v);
        }
    }
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * f.resolutionX + x); };
    for (int z = 0; z + 1 < f.resolutionZ; ++z) {
        for (int x = 0; x + 1 < f.resolutionX; ++x) {
            mesh->indices.insert(mesh->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
            mesh->indices.insert(mesh->indices.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    }
    mesh->recalculateNormals();
    mesh->releaseAfterUpload = true;  // the physics reads the field, not the mesh
    return mesh;
}

void addQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto i = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vec3& p : {a, b, c, d}) {
        engine::Vertex v;
        v.position = p;
        v.normal = n;
        v.color = color;
        m.vertices.push_back(v);
    }
    m.indices.insert(m.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

// A box of full size around the origin, faces outwards.
engine::MeshRef boxMesh(const char* name, Vec3 size, Color color) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    const Vec3 h = size * 0.5f;
    const auto p = [&](float x, float y, float z) { return Vec3(x * h.x, y * h.y, z * h.z); };
    addQuad(*m, p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), color);
    addQuad(*m, p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), color);
    addQuad(*m, p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), color);
    addQuad(*m, p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), color);
    addQuad(*m, p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), color);
    addQuad(*m, p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), color);
    return m;
}

// A flat square facing up, of the given side, around the origin.
engine::MeshRef planeMesh(const char* name, float side, Color color) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    const float h = side * 0.5f;
    addQuad(*m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, color);
    return m;
}

engine::MeshRenderer& addRenderer(SceneObject& o, engine::MeshRef mesh, engine::MaterialRef material) {
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.setSharedMaterial(std::move(material));
    return r;
}

}  // namespace

void buildTestGroundScene(engine::Scene& scene) {
    // --- ground ---
    const std::shared_ptr<engine::HeightField> field = makeField();
    SceneObject& terrain = scene.createObject("Terrain");
    terrain.setLayer(kLayerGround);
    terrain.setLocalPosition({-kHalf, 0.0f, -kHalf});
    auto& tc = terrain.addComponent<engine::TerrainCollider>();
    tc.heightField = field;
    addRenderer(terrain, terrainMesh(*field), engine::makeMaterial("TestGroundGrass", Color::rgba8(255, 255, 255),
                                                                    engine::Material::Shading::Terrain));
    // The proving ground drives as asphalt; the surface pads and the kerb lane lie to the east and west.
    tc.surface = engine::Surface::Asphalt;
    worlds::addSurfacePads(scene, tc);

    // --- the kicker ramp: its low edge on the ground, rising northwards ---
    SceneObject& ramp = scene.createObject("Ramp");
    ramp.setLayer(kLayerGround);
    const engine::Quat pitch = glm::angleAxis(glm::radians(-kRampAngle), Vec3(1, 0, 0));
    // Centre so that the top face's southern edge lies on the ground.
    const Vec3 lowEdgeLocal(0.0f, kRampSize.y * 0.5f, -kRampSize.z * 0.5f);
    ramp.setLocalPosition(kRampLowEdge - pitch * lowEdgeLocal);
    ramp.setLocalRotation(pitch);
    ramp.addComponent<engine::BoxCollider>().size = kRampSize;
    addRenderer(ramp, boxMesh("Ramp", kRampSize, Color::rgba8(200, 120, 40)),
                engine::makeMaterial("Ramp", Color::rgba8(255, 255, 255)));

    // --- the water pool ---
    SceneObject& pool = scene.createObject("WaterPool");
    pool.setLayer(kLayerWater);
    const float bottom = -kPoolDepth - 0.1f;
    // The object at the surface, the volume below it: a car counts as under
    // water once its roof is lower than the object.
    pool.setLocalPosition({kPoolCenter.x, kWaterLevel, kPoolCenter.z});
    auto& water = pool.addComponent<engine::BoxCollider>();
    water.isTrigger = true;
    water.size = {(kPoolRadius - 4.0f) * 2.0f, kWaterLevel - bottom, (kPoolRadius - 4.0f) * 2.0f};
    water.center = {0.0f, (bottom - kWaterLevel) * 0.5f, 0.0f};
    pool.addComponent<game::WaterScript>();
    SceneObject& surface = pool.createChild("Surface");
    surface.setLayer(kLayerWater);
    surface.setLocalPosition({0.0f, kWaterLevel - pool.localPosition().y, 0.0f});
    addRenderer(surface, planeMesh("Water", kPoolRadius * 2.0f, Color::rgba8(40, 110, 170, 200)),
                engine::makeMaterial("Water", Color::rgba8(60, 130, 190, 200), engine::Material::Shading::Water));
    SceneObject& repair = scene.createObject("RepairPoint");
    repair.setTag("RepairPoint");
    repair.setLocalPosition({kPoolCenter.x - kPoolRadius - 8.0f, 0.0f, kPoolCenter.z});
    // Where a scripted run starts its drive into the pool: on the western shore, facing it.
    SceneObject& runUp = scene.createObject("PoolRunUp");
    runUp.setLocalPosition({kPoolCenter.x - kPoolRadius - 10.0f, 0.0f, kPoolCenter.z});
    runUp.setLocalRotation(engine::eulerDegrees(0.0f, 90.0f, 0.0f));
    SceneObject& westRepair = scene.createObject("RepairPointWest");
    westRepair.setTag("RepairPoint");
    westRepair.setLocalPosition(kWestRepairPoint);
    westRepair.setLocalRotation(engine::eulerDegrees(0.0f, 90.0f, 0.0f));

    // --- a money bonus: the whole bonus and its pick-up volume ---
    SceneObject& bonus = scene.createObject("MoneyBonus");
    bonus.setLocalPosition(kBonusCenter);
    SceneObject& pickup = bonus.createChild("Pickup");
    pickup.setTag("Bonuses");
    auto& pickupVolume = pickup.addComponent<engine::SphereCollider>();
    pickupVolume.isTrigger = true;
    pickupVolume.radius = 1.5f;
    auto& give = pickup.addComponent<game::GiveBonusesScript>();
    give.bonusType = game::Enums::Currency::Money;
    give.quantity = 50;
    addRenderer(pickup, boxMesh("Coin", {0.9f, 0.9f, 0.15f}, Color::rgba8(250, 200, 40)),
                engine::makeMaterial("Coin", Color::rgba8(255, 255, 255), engine::Material::Shading::Unlit));

    // --- a checkpoint gate to drive through ---
    SceneObject& gate = scene.createObject("Checkpoint");
    gate.setLocalPosition(kCheckpointCenter);
    gate.setLocalRotation(engine::eulerDegrees(0.0f, 90.0f, 0.0f));  // crossed driving east or west
    auto& gateVolume = gate.addComponent<engine::BoxCollider>();
    gateVolume.isTrigger = true;
    gateVolume.size = kCheckpointSize;
    addRenderer(gate, boxMesh("Checkpoint", kCheckpointSize, Color::rgba8(60, 220, 90, 120)),
                engine::makeMaterial("Checkpoint", Color::rgba8(255, 255, 255, 120), engine::Material::Shading::Unlit));
    gate.addComponent<game::CheckpointScript>();

    // --- two job depots, each with a job to the other ---
    const auto depot = [&](const char* name, Vec3 at) -> game::JobPositionScript& {
        SceneObject& d = scene.createObject(name);
        d.setTag(game::JobPositionScript::kActiveTag);
        d.setLocalPosition(at);
        auto& volume = d.addComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        volume.size = kDepotSize;
        volume.center = {0.0f, kDepotSize.y * 0.5f, 0.0f};
        SceneObject& pad = d.createChild("Pad");
        pad.setLocalPosition({0.0f, 0.02f, 0.0f});
        const engine::MaterialRef padMaterial =
            engine::makeMaterial("DepotPad", Color::rgba8(255, 255, 255, 200), engine::Material::Shading::Unlit);
        addRenderer(pad, planeMesh("DepotPad", kDepotSize.x, Color::rgba8(250, 200, 40, 200)), padMaterial);
        auto& script = d.addComponent<game::JobPositionScript>();
        script.spawnPoint = at;
        return script;
    };
    game::JobPositionScript& south = depot("DepotSouth", kDepotSouth);
    game::JobPositionScript& northEast = depot("DepotNorthEast", kDepotNorthEast);
    const auto job = [](const char* title, std::int32_t cost, std::int32_t reward, SceneObject& to,
                        game::ItemType item) {
        game::JobPositionScript::Job j;
        j.title = title;
        j.cost = cost;
        j.reward = reward;
        j.destination = &to;
        j.destinationName = to.name();
        j.item = item;
        j.itemId = static_cast<std::int32_t>(item);
        return j;
    };
    south.jobs.push_back(job("Crates to the north-east", 100, 300, northEast.object(), game::ItemType::Box1));
    northEast.jobs.push_back(job("Barrels to the south", 50, 150, south.object(), game::ItemType::Barrel1));

    // --- a trigger box to drive through ---
    SceneObject& box = scene.createObject("TriggerBox");
    box.setLocalPosition(kTriggerBoxCenter);
    auto& trigger = box.addComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = kTriggerBoxSize;
    addRenderer(box, boxMesh("TriggerBox", kTriggerBoxSize, Color::rgba8(250, 220, 60, 90)),
                engine::makeMaterial("TriggerBox", Color::rgba8(255, 255, 255, 90), engine::Material::Shading::Unlit));

    // --- the straight and the skidpad, for measuring the cars ---
    testground::addCourses(scene);

    // --- light, start, camera, driver ---
    SceneObject& sun = scene.createObject("Sun");
    sun.setLocalRotation(engine::eulerDegrees(50.0f, -30.0f, 0.0f));
    auto& light = sun.addComponent<engine::Light>();
    light.kind = engine::Light::Kind::Directional;
    light.castShadows = true;

    SceneObject& start = scene.createObject("StartPosition");
    start.setTag("StartPosition");
    start.setLocalPosition({0.0f, groundHeight(0.0f, 0.0f), 0.0f});
    start.addComponent<game::StartPosition>();

    // Streamed into the driving scene, the scene's own controller brings,
    // places and drives the car and has its camera.
    if (game::GameScript::instance) return;

    SceneObject& cameraObject = scene.createObject("MainCamera");
    cameraObject.setTag("MainCamera");
    cameraObject.setLocalPosition({0.0f, 2.5f, -6.0f});
    cameraObject.addComponent<engine::Camera>();
    auto& follow = cameraObject.addComponent<engine::VehicleCamera>();

    SceneObject& driver = scene.createObject("TestDrive");
    auto& harness = driver.addComponent<game::TestDriveHarness>();
    harness.startPoint = &start;
    harness.camera = &follow;
}

}  // namespace content
