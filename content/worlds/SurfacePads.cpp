/*
 * Gives strips of the terrain their own ground type for driving and draws a coloured quad over
 * each, then builds a separate lane with a kerb and a stone. The strips are written into a new
 * surface map that is sized from the terrain's height field and handed to the terrain once it is
 * filled. The caller must therefore have set the terrain's height field, default surface and
 * position beforehand, as they are read once, during the call. Driving feel comes from the map and
 * looks from the quads, so both work from the same pad table and extents.
 */
#include "content/worlds/SurfacePads.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/worlds/LowObstacles.h"
#include "content/worlds/WorldMeshes.h"
#include "platform/physics/SurfaceGrip.h"
#include "platform/physics/SurfaceMap.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace content::worlds {

namespace {

using engine::Color;
using engine::Surface;

struct Pad {
    Surface surface;
    float centreX;  // (m)
    Color color;
};

// East of the start, clear of the depots, the pool and the edge hills; flat ground.
constexpr float kPadWidth = 10.0f;   // (m) along x
constexpr float kPadSouth = -20.0f;  // (m) z of the pads' south ends
constexpr float kPadNorth = 90.0f;   // (m) and north ends
constexpr float kStartInset = 5.0f;  // (m) the starts stand this far onto their lanes
constexpr float kAsphaltLaneX = 52.0f;
// Centres lie 11 m apart and pads are 10 m wide, which leaves a 1 m strip of the default surface
// between neighbours: grass ends at x = 70 and dirt begins at 71.
const Pad kPads[] = {
    {Surface::Grass, 65.0f, Color::rgba8(70, 150, 58)},
    {Surface::Dirt, 76.0f, Color::rgba8(128, 96, 64)},
    {Surface::Sand, 87.0f, Color::rgba8(214, 190, 130)},
    {Surface::Snow, 98.0f, Color::rgba8(236, 240, 246)},
};
// The kerb lane, west of the start: a kerb across it, a stone behind.
constexpr float kKerbLaneX = -90.0f;
constexpr float kKerbZ = 0.0f;
constexpr float kStoneZ = 25.0f;
constexpr float kStoneX = kKerbLaneX - 0.8f;  // (m) under a car's left wheels
constexpr float kKerbRunUpZ = -40.0f;

// Expects a lower-case ASCII first letter, since it shifts that character by a fixed distance:
// "grass" becomes "Grass". An empty name comes back unchanged.
std::string capitalised(const char* name) {
    std::string s = name;
    if (!s.empty()) s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// The height is fixed at 0, so a start belongs on flat ground at that level. No rotation is set,
// which leaves it facing +z.
engine::SceneObject& start(engine::Scene& scene, const std::string& name, float x, float z) {
    engine::SceneObject& s = scene.createObject(name);
    s.setLocalPosition({x, 0.0f, z});  // heading north (+z)
    return s;
}

// The corners' x is relative to the pad's centre but their z is already the world's, so the object
// carrying this mesh must stand at x = centreX and z = 0.
engine::MeshRef padMesh(const Pad& pad) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = std::string("SurfacePad") + engine::surfaceName(pad.surface);
    const float h = kPadWidth * 0.5f;
    const Vec3 corners[] = {{-h, 0, kPadSouth}, {-h, 0, kPadNorth}, {h, 0, kPadNorth}, {h, 0, kPadSouth}};
    for (const Vec3& c : corners) {
        engine::Vertex v;
        v.position = c;
        v.normal = {0, 1, 0};
        v.color = pad.color;
        m->vertices.push_back(v);
    }
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

}  // namespace

void addSurfacePads(engine::Scene& scene, engine::TerrainCollider& terrain) {
    const std::shared_ptr<const engine::HeightField> field = terrain.heightField;
    // Without a usable field nothing is added at all, not even the kerb lane.
    if (!field || !field->valid()) return;
    const Vec3 corner = terrain.object().localPosition();  // sample (0, 0); the terrain is a scene root
    // One map cell per square between height samples, so 256 samples a side give 255 cells.
    auto map = std::make_shared<engine::SurfaceMap>(field->resolutionX - 1, field->resolutionZ - 1, field->cellSize,
                                                    terrain.surface);
    const engine::MaterialRef material = engine::makeMaterial("SurfacePad", Color::rgba8(255, 255, 255));
    material->smoothness = 0.1f;
    for (const Pad& pad : kPads) {
        for (int iz = 0; iz < map->resolutionZ; ++iz) {
            for (int ix = 0; ix < map->resolutionX; ++ix) {
                // A cell is judged by its centre. On the test ground's 1 m cells the first centre
                // is at −127.5 + 0.5 = −127, and grass takes the centres from x = 61 to 69,
                // because 60 and 70 fail the strict comparison.
                const float x = corner.x + (static_cast<float>(ix) + 0.5f) * map->cellSize;
                const float z = corner.z + (static_cast<float>(iz) + 0.5f) * map->cellSize;
                const bool onPad = std::fabs(x - pad.centreX) < kPadWidth * 0.5f && z > kPadSouth && z < kPadNorth;
                if (onPad) map->at(ix, iz) = pad.surface;
            }
        }
        const std::string name = capitalised(engine::surfaceName(pad.surface));
        engine::SceneObject& drawn = scene.createObject("SurfacePad_" + name);
        // Lifted 2 cm so that the quad does not flicker against the flat terrain at height 0.
        drawn.setLocalPosition({pad.centreX, 0.02f, 0.0f});
        auto& r = drawn.addComponent<engine::MeshRenderer>();
        r.mesh = padMesh(pad);
        r.setSharedMaterial(material);
        r.castShadows = false;
        start(scene, "SurfaceStart_" + name, pad.centreX, kPadSouth + kStartInset);
    }
    // Handed over only after the last pad is written; map is empty from here on.
    terrain.surfaceMap = std::move(map);
    start(scene, "SurfaceStart_Asphalt", kAsphaltLaneX, kPadSouth + kStartInset);

    // The kerb lane.
    engine::SceneObject& lane = scene.createObject("KerbLane");
    engine::Mesh drawn;
    // Kerb and stone go into one mesh in world coordinates, which is why the lane object stays at
    // the origin. The kerb's 14 m length must match the one given to its collider below.
    addKerbStripes(drawn, placeAt({kKerbLaneX, 0.0f, kKerbZ}, 90.0f), 14.0f, Color::rgba8(200, 40, 36),
                   Color::rgba8(236, 234, 226));
    Dice dice(0x5704E5ull);
    // The same corners serve the drawing and the collider, so the stone that is seen is the stone
    // that is hit.
    const BlockCorners stone = stoneCorners(kStoneMaxHeight, 0.3f, dice);
    addBlock(drawn, placeAt({kStoneX, 0.0f, kStoneZ}, 0.0f), stone, Color::rgba8(140, 134, 122),
             Color::rgba8(120, 114, 104));
    auto shared = std::make_shared<engine::Mesh>(std::move(drawn));
    shared->name = "KerbLane";
    auto& r = lane.addComponent<engine::MeshRenderer>();
    r.mesh = shared;
    r.setSharedMaterial(engine::makeMaterial("KerbLane", Color::rgba8(255, 255, 255)));
    lowObstacleCollider(scene, &lane, "Kerb", {kKerbLaneX, 0.0f, kKerbZ}, 90.0f, kerbCorners(14.0f), Surface::Rock);
    lowObstacleCollider(scene, &lane, "Stone", {kStoneX, 0.0f, kStoneZ}, 0.0f, stone, Surface::Rock);
    start(scene, "KerbRunUp", kKerbLaneX, kKerbRunUpZ);
}

}  // namespace content::worlds
