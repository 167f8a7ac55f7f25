/*
 * Turns a Landscape and calls for single pieces into scene objects under one root, to which the
 * positions passed in are relative. Terrain, roads, water and gates get objects of their own,
 * while trees, rocks, kerbs and blocks are appended to shared meshes and get separate colliders;
 * finishProps turns those meshes into drawn objects, so it has to follow the last prop. Start,
 * repair and job positions and gates keep ground clear, which clearForProp and yardHouses check,
 * so they belong before the scattering. Random shapes draw on one seeded sequence, so the order of
 * calls affects the result.
 */
#include "content/worlds/WorldBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "content/Layers.h"
#include "content/worlds/LowObstacles.h"
#include "content/worlds/WorldCatalogue.h"
#include "game/core/CheckpointBornPositionScript.h"
#include "game/scenes/AdditiveSceneLoader.h"
#include "game/world/ColorChangeScript.h"
#include "game/world/GiveBonusesScript.h"
#include "game/world/PlaceBonusesRandomly.h"
#include "game/world/StartPosition.h"
#include "game/world/WaterScript.h"
#include "game/world/WorldMap.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Engine.h"

namespace content::worlds {

namespace {

engine::Quat yawRotation(float heading) { return engine::eulerDegrees(0.0f, heading, 0.0f); }

engine::MeshRenderer& draw(SceneObject& o, MeshRef mesh, engine::MaterialRef material, bool shadows = true) {
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.setSharedMaterial(std::move(material));
    r.castShadows = shadows;
    return r;
}

// A flat ring on the ground, the marker drawn where a spawn point or job position is.
MeshRef ringMesh(float inner, float outer, Color color, const std::string& name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    constexpr int kSides = 24;
    for (int i = 0; i < kSides; ++i) {
        // Angles run from +z towards +x, like headings, and this corner order makes the ring face
        // up. No normals are computed, as the marks drawn with it here are unlit.
        const float a0 = 2.0f * 3.14159265f * i / kSides, a1 = 2.0f * 3.14159265f * (i + 1) / kSides;
        const auto at = [](float r, float a) { return Vec3(r * std::sin(a), 0.0f, r * std::cos(a)); };
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (const Vec3& p : {at(inner, a0), at(outer, a0), at(outer, a1), at(inner, a1)}) {
            engine::Vertex v;
            v.position = p;
            v.color = color;
            mesh->vertices.push_back(v);
        }
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return mesh;
}

constexpr float kSurfaceCell = 1.0f;  // (m) a road's edge on the map is within half of this of its drawn edge

// Calls visit(ix, iz) for every cell of the map whose centre lies within a
// road's half width of its centre line.
template <typename Visit>
void forCellsOfRoad(const engine::SurfaceMap& map, const Landscape& land, const Road& road, Visit visit) {
    const float hw = road.width * 0.5f;
    const auto cellsAround = [&](Vec2 c) {
        // The map's first cell starts at −half on both axes. With a half of 100, a point at x = 10
        // and a half width of 4, the cells run from floor(106) = 106 to floor(114) = 114.
        const int x0 = static_cast<int>(std::floor((c.x - hw + land.half()) / kSurfaceCell));
        const int z0 = static_cast<int>(std::floor((c.y - hw + land.half()) / kSurfaceCell));
        const int x1 = static_cast<int>(std::floor((c.x + hw + land.half()) / kSurfaceCell));
        const int z1 = static_cast<int>(std::floor((c.y + hw + land.half()) / kSurfaceCell));
        // Clamped to the map, so a road that runs past the edge of the land visits no cell outside
        // it.
        for (int iz = std::max(z0, 0); iz <= std::min(z1, map.resolutionZ - 1); ++iz)
            for (int ix = std::max(x0, 0); ix <= std::min(x1, map.resolutionX - 1); ++ix) {
                const Vec2 p{-land.half() + (static_cast<float>(ix) + 0.5f) * kSurfaceCell,
                             -land.half() + (static_cast<float>(iz) + 0.5f) * kSurfaceCell};
                if (glm::length(p - c) <= hw) visit(ix, iz);
            }
    };
    for (size_t i = 0; i + 1 < road.centre.size(); ++i) {
        const Vec2 a{road.centre[i].x, road.centre[i].z}, b{road.centre[i + 1].x, road.centre[i + 1].z};
        // Steps of at most half a metre leave no gaps between the circles: a segment of 3.2 m
        // takes 7. Circles overlap, so visit is called several times for the same cell and must
        // give the same result each time. A segment of no length still takes one step.
        const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / 0.5f)));
        for (int k = 0; k < steps; ++k) cellsAround(a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)));
    }
}

// The unpaved ways (roads with a surface of their own) read as that surface,
// except where a paved road or a paved yard crosses them.
void markUnpavedWays(engine::SurfaceMap& map, const Landscape& land, engine::Surface paved) {
    // Remembers which cells an unpaved way has claimed. Only these are handed back to the paving
    // below, so the rest of the map keeps what surfaceMapOf gave it.
    std::vector<char> marked(map.cells.size(), 0);
    const auto index = [&](int ix, int iz) {
        return static_cast<size_t>(iz) * static_cast<size_t>(map.resolutionX) + static_cast<size_t>(ix);
    };
    for (const Road& road : land.roads()) {
        if (!road.surface) continue;
        forCellsOfRoad(map, land, road, [&](int ix, int iz) {
            // Where two unpaved ways cross, the later one in the list wins.
            map.at(ix, iz) = *road.surface;
            marked[index(ix, iz)] = 1;
        });
    }
    if (std::find(marked.begin(), marked.end(), 1) == marked.end()) return;
    // A second pass, so that paving wins at a crossing whichever road comes first in the list.
    for (const Road& road : land.roads()) {
        if (road.surface) continue;
        forCellsOfRoad(map, land, road, [&](int ix, int iz) {
            if (marked[index(ix, iz)]) map.at(ix, iz) = paved;
        });
    }
    for (const Yard& y : land.yards()) {
        if (!y.paved) continue;
        const float a = glm::radians(y.yaw);
        // The yard's own axes on the map: at a yaw of 90 degrees, along is (1, 0) and across is
        // (0, −1).
        const Vec2 along{std::sin(a), std::cos(a)}, across{std::cos(a), -std::sin(a)};
        // The cells round the yard, within the circle through its corners.
        const float reach = glm::length(y.halfSize);
        const auto cellOf = [&](float v) { return static_cast<int>(std::floor((v + land.half()) / kSurfaceCell)); };
        const int x0 = std::max(cellOf(y.centre.x - reach), 0), x1 = std::min(cellOf(y.centre.x + reach), map.resolutionX - 1);
        const int z0 = std::max(cellOf(y.centre.y - reach), 0), z1 = std::min(cellOf(y.centre.y + reach), map.resolutionZ - 1);
        for (int iz = z0; iz <= z1; ++iz)
            for (int ix = x0; ix <= x1; ++ix) {
                if (!marked[index(ix, iz)]) continue;
                const Vec2 d = Vec2(-land.half() + (static_cast<float>(ix) + 0.5f) * kSurfaceCell,
                                    -land.half() + (static_cast<float>(iz) + 0.5f) * kSurfaceCell) - y.centre;
                // Measured along the yard's axes, so a turned yard is cut out as a turned
                // rectangle and not as the square of cells searched.
                if (std::abs(glm::dot(d, across)) <= y.halfSize.x && std::abs(glm::dot(d, along)) <= y.halfSize.y)
                    map.at(ix, iz) = paved;
            }
    }
}

// The terrain's surface map: each cell asks for the surface at its centre.
std::shared_ptr<engine::SurfaceMap> surfaceMapOf(const Landscape& land, const WorldBuilder::SurfacePaint& surfaces,
                                                 engine::Surface paved) {
    const float side = 2.0f * land.half();
    // Rounded up so that the cells cover the whole land: a side of 500.5 m takes 501 cells.
    const int cells = std::max(static_cast<int>(std::ceil(side / kSurfaceCell)), 1);
    // The map starts out paved throughout, which is why the loop can simply skip the cells on the
    // paving.
    auto map = std::make_shared<engine::SurfaceMap>(cells, cells, kSurfaceCell, paved);
    for (int iz = 0; iz < cells; ++iz) {
        for (int ix = 0; ix < cells; ++ix) {
            const float x = -land.half() + (static_cast<float>(ix) + 0.5f) * kSurfaceCell;
            const float z = -land.half() + (static_cast<float>(iz) + 0.5f) * kSurfaceCell;
            if (land.pavedDistance(x, z) <= 0.0f) continue;  // the roads and paved yards
            map->at(ix, iz) = surfaces(x, z, land.height(x, z), land.slope(x, z), land.shapingAt(x, z));
        }
    }
    // Has to come after the loop, which would otherwise paint over the trails.
    markUnpavedWays(*map, land, paved);
    return map;
}

engine::MaterialRef propMaterial(const char* name) {
    // One material for each name, shared by the props of every world built in this process;
    // changing one here changes it for all of them.
    static std::map<std::string, engine::MaterialRef, std::less<>> cache;
    auto& m = cache[name];
    if (!m) {
        m = engine::makeMaterial(name, Color::rgba8(255, 255, 255));
        m->smoothness = 0.15f;
    }
    return m;
}

}  // namespace

WorldBuilder::WorldBuilder(engine::Scene& scene, std::string rootName, Vec3 origin, std::uint64_t seed)
    : m_scene(scene), m_root(scene.createObject(std::move(rootName))), m_dice(seed) {
    // Moving the root places the whole world, so the pieces can be laid out around zero wherever
    // the world stands.
    m_root.setLocalPosition(origin);
}

WorldBuilder::~WorldBuilder() = default;

SceneObject& WorldBuilder::object(std::string name, Vec3 p, float heading) {
    SceneObject& o = m_scene.createObject(std::move(name), &m_root);
    o.setLocalPosition(p);
    o.setLocalRotation(yawRotation(heading));
    return o;
}

SceneObject& WorldBuilder::terrain(const Landscape& land, const TerrainPaint& paint, const SurfacePaint& surfaces,
                                   engine::Surface paved) {
    SceneObject& t = object("Terrain", land.fieldOrigin());
    t.setLayer(kLayerGround);
    auto& collider = t.addComponent<engine::TerrainCollider>();
    collider.heightField = land.field();
    collider.surface = paved;
    // Without a surface callback the whole terrain reads as the paved surface.
    if (surfaces) collider.surfaceMap = surfaceMapOf(land, surfaces, paved);
    auto material = engine::makeMaterial(m_root.name() + "Ground", Color::rgba8(255, 255, 255), engine::Material::Shading::Terrain);
    material->smoothness = 0.1f;
    draw(t, terrainMesh(land, paint, m_root.name() + "Terrain"), material, false);
    return t;
}

SceneObject& WorldBuilder::roads(const Landscape& land, const RoadLook& look) {
    SceneObject& r = object("Roads", Vec3(0.0f));
    auto material = engine::makeMaterial("Road", Color::rgba8(255, 255, 255));
    material->smoothness = 0.35f;
    draw(r, roadsMesh(land, look, m_root.name() + "Roads"), material, false);
    return r;
}

SceneObject& WorldBuilder::water(std::string name, Vec2 centre, Vec2 half, float level, float depth, Vec2 surfaceHalf,
                                 Color color) {
    // The object at the surface: the car counts as under water once its roof is below it.
    SceneObject& w = object(std::move(name), {centre.x, level, centre.y});
    w.setLayer(kLayerWater);
    auto& volume = w.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    // The sheet drawn below has its own size, so the trigger and the visible water need not cover
    // the same area.
    volume.size = {half.x * 2.0f, depth, half.y * 2.0f};
    // The centre is half the depth down, which puts the top face at the water's level: a depth of
    // 6 spans −6 to 0 in the object's frame.
    volume.center = {0.0f, -depth * 0.5f, 0.0f};
    w.addComponent<game::WaterScript>();
    SceneObject& surface = m_scene.createObject("Surface", &w);
    surface.setLayer(kLayerWater);
    auto material = engine::makeMaterial(w.name() + "Water", color, engine::Material::Shading::Water);
    material->smoothness = 0.9f;
    draw(surface, waterMesh(surfaceHalf.x, surfaceHalf.y, w.name() + "Surface"), material, false);
    return w;
}

SceneObject& WorldBuilder::ramp(std::string name, Vec3 lowEdge, float heading, float width, float length, float lipHeight) {
    SceneObject& r = object(std::move(name), lowEdge, heading);
    r.setLayer(kLayerGround);
    MeshRef mesh = rampMesh(width, length, lipHeight, 0.5f, Color::rgba8(230, 120, 30), Color::rgba8(240, 236, 225),
                            r.name() + "Mesh");
    // Collides with the same mesh that is drawn, so the wheels meet the ramp where it is seen. As
    // the collider is convex, the shape has to stay convex too.
    auto& collider = r.addComponent<engine::MeshCollider>();
    collider.mesh = mesh;
    collider.convex = true;
    draw(r, mesh, propMaterial("RampPaint"));
    return r;
}

SceneObject& WorldBuilder::solid(std::string name, Vec3 centre, float heading, Vec3 size) {
    // The parent of the props is made by whichever prop comes first; stone, kerb and finishProps
    // repeat this check, so no order is needed among them. It has no offset or turn, so positions
    // under it are still the world's.
    if (!m_props) m_props = &object("Props", Vec3(0.0f));
    SceneObject& s = m_scene.createObject(std::move(name), m_props);
    s.setLayer(kLayerGround);
    s.setLocalPosition(centre);
    s.setLocalRotation(yawRotation(heading));
    s.addComponent<engine::BoxCollider>().size = size;
    return s;
}

void WorldBuilder::block(Vec3 centre, float heading, Vec3 size, Color color, bool collides) {
    // The centre is the middle of the box and not its foot: a wall 2 m high on ground at 0 needs y
    // = 1. The mesh takes half sizes, the collider full ones.
    addBox(m_houses, placeAt(centre, heading), {0.0f, 0.0f, 0.0f}, size * 0.5f, color);
    if (collides) solid("Block", centre, heading, size);
}

engine::Mesh& WorldBuilder::propMesh(PropMesh kind) {
    switch (kind) {
        case PropMesh::Foliage: return m_trees;
        case PropMesh::Stone: return m_rocks;
        case PropMesh::Kerbs: return m_kerbs;
        // Leaves the switch for the return below, which also serves as the fallback for a value
        // outside the list.
        case PropMesh::Buildings: break;
    }
    return m_houses;
}

void WorldBuilder::tree(Vec3 base, float heading, float height, int kind) {
    const Mat4 place = placeAt(base, heading);
    switch (kind) {
        case 0:
            addConifer(m_trees, place, height, Color::rgba8(46, 96, 52), Color::rgba8(96, 70, 48));
            break;
        case 1: {
            // Only this kind draws from the dice, so changing a tree to or from it shifts the
            // random values of everything placed after it.
            const float tint = m_dice.uniform(0.85f, 1.1f);
            addBroadleaf(m_trees, place, height, Color{0.30f * tint, 0.52f * tint, 0.22f, 1.0f}, Color::rgba8(104, 80, 56));
            break;
        }
        case 2: addPalm(m_trees, place, height, Color::rgba8(74, 130, 58), Color::rgba8(150, 120, 84)); break;
        // Any kind other than 0, 1 or 2 gives a cactus.
        default: addCactus(m_trees, place, height, Color::rgba8(78, 128, 70)); break;
    }
    // Only a trunk collides, from the base to 3 m up and 0.6 m wide whatever the tree's height; a
    // car can pass under or through the crown.
    solid("Tree", base + Vec3(0.0f, 1.5f, 0.0f), heading, {0.6f, 3.0f, 0.6f});
}

void WorldBuilder::rock(Vec3 base, float heading, Vec3 size, Color color) {
    addRock(m_rocks, placeAt(base, heading), size, m_dice, color);
    // The box is smaller than the rock, so a car does not stop in the air beside its rounded
    // outline. For a height of 2 m it is 1.6 m high around 0.7 m, from 0.1 m below the base to 1.5
    // m above.
    solid("Rock", base + Vec3(0.0f, size.y * 0.35f, 0.0f), heading, {size.x * 0.8f, size.y * 0.8f, size.z * 0.8f});
}

void WorldBuilder::stone(Vec3 base, float heading, float height, Color color) {
    // The corners are rolled once and used for both the drawn block and the collider, which keeps
    // the two in step.
    const BlockCorners corners = stoneCorners(height, m_dice.uniform(0.15f, 0.45f), m_dice);
    addBlock(m_rocks, placeAt(base, heading), corners, color, color);
    if (!m_props) m_props = &object("Props", Vec3(0.0f));
    lowObstacleCollider(m_scene, m_props, "Stone", base, heading, corners, engine::Surface::Rock);
}

void WorldBuilder::kerb(Vec3 p, float heading, float length) {
    addKerbStripes(m_kerbs, placeAt(p, heading), length, Color::rgba8(200, 40, 36), Color::rgba8(236, 234, 226));
    if (!m_props) m_props = &object("Props", Vec3(0.0f));
    // The same length goes to the stripes and to the collider's corners; a change to one needs the
    // other.
    lowObstacleCollider(m_scene, m_props, "Kerb", p, heading, kerbCorners(length), engine::Surface::Rock);
}

void WorldBuilder::house(Vec3 base, float heading, float width, float depth, float height, Color walls, Color roof) {
    addHouse(m_houses, placeAt(base, heading), width, depth, height, walls, roof);
    // The base is on the ground, so the box is lifted by half its height to stand on it.
    solid("House", base + Vec3(0.0f, height * 0.5f, 0.0f), heading, {width, height, depth});
}

void WorldBuilder::yardHouses(const Landscape& land, const Yard& yard, float width, float depth, float height, Color walls,
                              Color roof) {
    // Half the footprint's diagonal, which holds the house at any heading: 6 by 8 m gives 5 m.
    const float radius = std::hypot(width, depth) * 0.5f;
    struct Side {
        Vec2 along, out;  // in the yard's frame: the row's direction and the way out of the yard
        float turn;       // (degrees) of the houses' fronts from the yard's heading
    };
    // Tried in this order. The turns point the fronts back at the yard: a row beyond its +z side
    // is turned by 180 degrees to face −z.
    const Side sides[] = {{{1, 0}, {0, 1}, 180.0f}, {{1, 0}, {0, -1}, 0.0f}, {{0, 1}, {1, 0}, -90.0f}, {{0, 1}, {-1, 0}, 90.0f}};
    for (const Side& side : sides) {
        // Half the yard, half a house and a gap of 4 m: with a half size of 15 m on that side and
        // houses 8 m deep, the row stands 15 + 4 + 4 = 23 m from the yard's centre.
        const float reach = glm::dot(glm::abs(side.out), yard.halfSize) + depth * 0.5f + 4.0f;
        // Puts the two houses at a quarter and three quarters of the yard's side; a half size of
        // 10 m gives −5 and 5. Their own width is not checked against each other.
        const float spread = glm::dot(glm::abs(side.along), yard.halfSize) * 0.5f;
        Vec2 spots[2];
        bool clear = true;
        for (int i = 0; i < 2; ++i) {
            spots[i] = yardPoint(yard, side.out * reach + side.along * (i == 0 ? -spread : spread));
            // Both spots have to lie inside the land, off the paving and outside the clearings;
            // one bad spot rules out the side.
            clear = clear && std::fabs(spots[i].x) < land.half() - radius && std::fabs(spots[i].y) < land.half() - radius &&
                    land.distanceToPaved(spots[i]) > radius + 1.0f;
            for (const Clearing& c : m_clearings) clear = clear && glm::length(spots[i] - c.centre) > c.radius + radius;
        }
        if (!clear) continue;
        for (const Vec2& p : spots) house({p.x, land.height(p.x, p.y), p.y}, yard.yaw + side.turn, width, depth, height, walls, roof);
        // The first clear side gets its two houses and the search ends; if no side is clear, the
        // yard gets none.
        return;
    }
}

bool WorldBuilder::clearForProp(const Landscape& land, Vec2 p, float radius, float minHeight) const {
    // Keeps 4 m from the land's edge; the prop's radius is not added here.
    if (std::fabs(p.x) > land.half() - 4.0f || std::fabs(p.y) > land.half() - 4.0f) return false;
    // Turns down ground below minHeight and slopes steeper than 28 degrees.
    if (land.height(p.x, p.y) < minHeight || land.slope(p.x, p.y) > 28.0f) return false;
    for (const Clearing& c : m_clearings) {
        if (glm::length(p - c.centre) < c.radius + radius) return false;
    }
    // Off the paved surfaces and their shoulders, with room for a car beside the kerb.
    return land.distanceToPaved(p) > radius + 4.0f;
}

void WorldBuilder::finishProps() {
    if (!m_props) m_props = &object("Props", Vec3(0.0f));
    const auto drawn = [&](engine::Mesh& mesh, const char* name, const char* material) {
        // A world without props of this sort gets no empty object for them.
        if (mesh.vertices.empty()) return;
        SceneObject& o = m_scene.createObject(name, m_props);
        auto shared = std::make_shared<engine::Mesh>(std::move(mesh));
        shared->name = m_root.name() + name;
        // Normals are worked out once here, after all the pieces have been merged.
        shared->recalculateNormals();
        draw(o, shared, propMaterial(material));
        // The mesh has been moved from; a fresh one keeps a second call from drawing the same
        // props again.
        mesh = engine::Mesh{};
    };
    drawn(m_trees, "Trees", "Foliage");
    drawn(m_rocks, "Rocks", "Stone");
    drawn(m_houses, "Houses", "Buildings");
    // Kept apart from the houses as an object, though both share one material.
    drawn(m_arches, "Arches", "Buildings");
    drawn(m_kerbs, "Kerbs", "Kerbs");
}

SceneObject& WorldBuilder::sun(float pitch, float heading, Color color, float intensity) {
    SceneObject& s = object("Sun", Vec3(0.0f, 100.0f, 0.0f));
    // Replaces the heading-only rotation that object() gave. A directional light shines by its
    // rotation alone, so the position above has no effect on the lighting.
    s.setLocalRotation(engine::eulerDegrees(pitch, heading, 0.0f));
    auto& light = s.addComponent<engine::Light>();
    light.kind = engine::Light::Kind::Directional;
    light.color = color;
    light.intensity = intensity;
    light.castShadows = true;
    return s;
}

SceneObject& WorldBuilder::startPosition(Vec3 p, float heading) {
    SceneObject& s = object("StartPosition", p, heading);
    s.setTag("StartPosition");
    s.addComponent<game::StartPosition>();
    // Holds only for props tested after this call.
    keepClear({p.x, p.z}, 12.0f);
    return s;
}

void WorldBuilder::worldMap(std::shared_ptr<const Landscape> land, const PicturePalette& palette) {
    constexpr int kPictureSize = 256;  // (px) about 2 m a pixel: the minimap shows it at about that scale
    auto& map = m_root.addComponent<game::WorldMap>();
    const Vec3 origin = m_root.localPosition();
    map.centre = {origin.x, origin.z};
    map.half = land->half();
    // Built before the lambda and moved into it, so that painting needs nothing from this builder,
    // which may be gone by then.
    std::string name = "WorldMap_" + m_root.name();
    // The lambda shares ownership of the landscape, which keeps it alive for as long as the map
    // may still ask for its picture.
    map.paint = [land = std::move(land), palette, name = std::move(name)] {
        return paintWorldPicture(*land, palette, kPictureSize, name);
    };
}

SceneObject& WorldBuilder::repairPoint(std::string name, Vec3 p, float heading) {
    SceneObject& r = object(std::move(name), p, heading);
    r.setTag("RepairPoint");
    SceneObject& mark = m_scene.createObject("Mark", &r);
    // Raised 5 cm so that the ring does not flicker against the ground.
    mark.setLocalPosition({0.0f, 0.05f, 0.0f});
    static const engine::MaterialRef kMarkMaterial =
        engine::makeMaterial("RepairMark", Color::rgba8(60, 200, 110), engine::Material::Shading::Unlit);
    draw(mark, ringMesh(2.2f, 2.6f, Color::rgba8(255, 255, 255), "RepairMark"), kMarkMaterial, false);
    keepClear({p.x, p.z}, 6.0f);
    return r;
}

SceneObject& WorldBuilder::jobPosition(std::string name, Vec3 p, float heading, Vec2 size) {
    SceneObject& j = object(std::move(name), p, heading);
    j.setTag(game::JobPositionScript::kActiveTag);
    auto& volume = j.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {size.x, 4.0f, size.y};
    // The box stands on the ground: its centre at 2 m and height of 4 m span 0 to 4.
    volume.center = {0.0f, 2.0f, 0.0f};
    j.addComponent<game::JobPositionScript>().spawnPoint = p;
    SceneObject& mark = m_scene.createObject("Mark", &j);
    mark.setLocalPosition({0.0f, 0.08f, 0.0f});
    static const engine::MaterialRef kMarkMaterial =
        engine::makeMaterial("JobMark", Color::rgba8(250, 200, 40, 230), engine::Material::Shading::Unlit);
    // The ring fits the shorter side of the volume: a size of 8 by 12 m gives an outer radius of 4
    // m and an inner one of 3.4 m. The shorter side has to exceed 1.2 m for the inner radius to
    // stay positive.
    draw(mark, ringMesh(std::min(size.x, size.y) * 0.5f - 0.6f, std::min(size.x, size.y) * 0.5f, Color::rgba8(255, 255, 255),
                        "JobMark"),
         kMarkMaterial, false);
    // The longer side serves as the radius, so the clearing reaches well past the volume: 12 m for
    // the same 8 by 12.
    keepClear({p.x, p.z}, std::max(size.x, size.y));
    return j;
}

void WorldBuilder::offerJobs(const std::string& depot, const std::vector<JobOffer>& offers) {
    // Looked up by name under this world's root, so the depot and the destinations have to be
    // built before their jobs are offered.
    SceneObject* at = m_root.find(depot);
    game::JobPositionScript* script = at ? at->getComponent<game::JobPositionScript>() : nullptr;
    // An unknown depot, or an object that is no job position, drops the offers without a message.
    if (!script) return;
    for (const JobOffer& offer : offers) {
        game::JobPositionScript::Job job;
        job.title = offer.title;
        job.cost = offer.cost;
        job.reward = offer.reward;
        job.item = offer.item;
        job.itemId = static_cast<std::int32_t>(offer.item);
        job.destination = m_root.find(offer.destination);
        // The name is kept beside the link, and is set whether or not the destination was found.
        job.destinationName = offer.destination;
        job.hintMessage = offer.hint;
        script->jobs.push_back(std::move(job));
    }
}

SceneObject& WorldBuilder::checkpointSpawn(std::string name, Vec3 p, float heading, bool starter) {
    SceneObject& c = object(std::move(name), p, heading);
    auto& spawn = c.addComponent<game::CheckpointBornPositionScript>();
    // Refers to the checkpoint by its template's name; nothing is instantiated here.
    spawn.checkpointPrefab = kCheckpointTemplate;
    spawn.isStarter = starter;
    // The author's marker, hidden by the spawn point when it starts.
    static const engine::MaterialRef kMarkMaterial =
        engine::makeMaterial("SpawnMark", Color::rgba8(120, 200, 255, 160), engine::Material::Shading::Unlit);
    draw(c, ringMesh(1.0f, 1.4f, Color::rgba8(255, 255, 255), "SpawnMark"), kMarkMaterial, false);
    return c;
}

void WorldBuilder::linkCheckpointRing(const std::vector<SceneObject*>& chain) {
    const size_t n = chain.size();
    for (size_t i = 0; i < n; ++i) {
        auto* spawn = chain[i]->getComponent<game::CheckpointBornPositionScript>();
        // A ring needs two positions, so a lone one is left as it was. The entries themselves must
        // not be null, as they are used before this check.
        if (!spawn || n < 2) continue;
        spawn->nearPositions.clear();
        // The remainder closes the ring: in a chain of five, position 0 is linked to 1 and 4, and
        // position 4 to 0 and 3.
        spawn->nearPositions.emplace_back(chain[(i + 1) % n]);
        // With two positions the next and the previous are the same one, which must not be listed
        // twice.
        if (n > 2) spawn->nearPositions.emplace_back(chain[(i + n - 1) % n]);
    }
}

SceneObject& WorldBuilder::bonus(std::string name, Vec3 p, game::Enums::Currency currency, std::int32_t quantity) {
    SceneObject& holder = object(std::move(name), p);
    SceneObject* copy = engine::Engine::current().instantiate(
        currency == game::Enums::Currency::Diamond ? kDiamondBonusTemplate : kMoneyBonusTemplate, &holder);
    // If the template cannot be instantiated, the holder is still returned, just empty.
    if (copy) {
        // The template's own amount is replaced by this bonus's.
        std::vector<game::GiveBonusesScript*> gives;
        copy->getComponentsInChildren<game::GiveBonusesScript>(gives, true);
        for (game::GiveBonusesScript* g : gives) {
            g->bonusType = currency;
            g->quantity = quantity;
        }
    }
    return holder;
}

bool WorldBuilder::reachableFromPaving(const Landscape& land, Vec2 p, float waterLevel) {
    // Walk down the distance to the paving, 2 m at a time, checking the ground on the way.
    constexpr float kStep = 2.0f;
    // The largest height difference allowed over one step of 2 m, from the steepest climb in
    // degrees.
    const float maxRise = std::tan(glm::radians(kBonusClimb)) * kStep;
    float h = land.height(p.x, p.y);
    for (float walked = 0.0f; walked <= kBonusReach; walked += kStep) {
        // Every point on the way has to be 0.3 m above the water, so a bonus behind a ditch of
        // water is turned down even if it lies dry itself.
        if (h < waterLevel + 0.3f) return false;
        const float d = land.pavedDistance(p.x, p.y);
        if (d <= 0.0f) return true;
        if (d >= Landscape::kPavedFar) return false;
        const float e = 0.5f;
        // Central differences over 1 m give the direction in which the distance grows; the step
        // goes the opposite way, towards the paving.
        Vec2 down{land.pavedDistance(p.x + e, p.y) - land.pavedDistance(p.x - e, p.y),
                  land.pavedDistance(p.x, p.y + e) - land.pavedDistance(p.x, p.y - e)};
        // Where the distance is level, as midway between two roads, there is no direction to
        // follow and normalizing would give NaN.
        if (glm::length(down) < 1e-4f) return false;
        const Vec2 next = p - glm::normalize(down) * kStep;
        const float nh = land.height(next.x, next.y);
        // Drops count as much as climbs, so a bank is refused from either side.
        if (std::fabs(nh - h) > maxRise) return false;
        p = next;
        h = nh;
    }
    // The paving was not reached within kBonusReach metres of walking.
    return false;
}

SceneObject& WorldBuilder::scatterBonuses(std::shared_ptr<const Landscape> land, int count, float waterLevel) {
    SceneObject& scatter = object("BonusScatter", Vec3(0.0f));
    auto& place = scatter.addComponent<game::PlaceBonusesRandomly>();
    // Looks for the terrain under the root, so terrain() has to be called first.
    place.terrain = m_root.getComponentInChildren<engine::TerrainCollider>(true);
    place.numberOfObjects = count;
    place.bonuses = {kDiamondBonusTemplate, kMoneyBonusTemplate};
    // In world height, hence the root's own height is added; waterLevel is relative to the world.
    place.lowestGround = m_root.worldPosition().y + waterLevel + 0.3f;
    const Vec3 origin = m_root.worldPosition();
    place.placeable = [land = std::move(land), origin, waterLevel](Vec3 ground) {
        // The script asks with world positions, while the landscape is centred on this world's
        // origin.
        const Vec2 p{ground.x - origin.x, ground.z - origin.z};
        if (std::fabs(p.x) > land->half() - 6.0f || std::fabs(p.y) > land->half() - 6.0f) return false;
        return reachableFromPaving(*land, p, waterLevel);
    };
    return scatter;
}

SceneObject& WorldBuilder::gate(std::string name, Vec3 p, float heading, float width, std::string sceneToLoad,
                                std::vector<std::string> scenesToUnload) {
    constexpr float kHeight = 5.5f;
    SceneObject& g = object(std::move(name), p, heading);
    auto& volume = g.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {width, kHeight, 2.0f};
    volume.center = {0.0f, kHeight * 0.5f, 0.0f};
    auto& loader = g.addComponent<game::AdditiveSceneLoader>();
    loader.sceneToLoad = std::move(sceneToLoad);
    loader.scenesToUnload = std::move(scenesToUnload);
    // The arch goes into a shared mesh, so gates too have to be placed before finishProps.
    addArch(m_arches, placeAt(p, heading), width, kHeight, Color::rgba8(70, 80, 96));
    // The pillars are solid; the opening is the trigger.
    const float side = width * 0.5f + 0.6f;
    const float r = glm::radians(heading);
    const Vec3 across{std::cos(r), 0.0f, -std::sin(r)};
    // The pillars stand just outside the opening: a width of 8 m puts their centres 4.6 m out, and
    // at 1.2 m thick their inner faces are at 4 m, flush with the trigger.
    solid("Pillar", p + across * side + Vec3(0.0f, kHeight * 0.5f, 0.0f), heading, {1.2f, kHeight, 1.2f});
    solid("Pillar", p - across * side + Vec3(0.0f, kHeight * 0.5f, 0.0f), heading, {1.2f, kHeight, 1.2f});
    // A glowing veil in the opening.
    SceneObject& veil = m_scene.createObject("Veil", &g);
    veil.setLocalPosition({0.0f, kHeight * 0.5f, 0.0f});
    // The water mesh lies flat, so a quarter turn stands it up in the opening; drawn on both
    // sides, it is seen from either direction.
    veil.setLocalRotation(engine::eulerDegrees(90.0f, 0.0f, 0.0f));
    auto material = engine::makeMaterial("GateVeil", Color::rgba8(120, 210, 255, 110), engine::Material::Shading::Unlit);
    material->doubleSided = true;
    draw(veil, waterMesh(width * 0.5f, kHeight * 0.5f, "GateVeil"), material, false);
    // In the arch, read from either side, where the gate leads, pulsing
    // gently so it catches the eye from down the road.
    const std::string words = gateSign(loader.sceneToLoad);
    constexpr float kBoardHeight = 1.5f, kBoardDepth = 0.3f;
    // The board hangs under the beam, where a chase camera close behind the car still sees it.
    const float boardMiddle = kHeight - 0.25f - kBoardHeight * 0.5f;
    // With the height of 5.5 m the middle is 5.5 − 0.25 − 0.75 = 4.5 m, so the board spans 3.75 to
    // 5.25 m.
    const Vec3 boardCentre = p + Vec3(0.0f, boardMiddle, 0.0f);
    addBox(m_arches, placeAt(boardCentre, heading), {0.0f, 0.0f, 0.0f}, {width * 0.5f, kBoardHeight * 0.5f, kBoardDepth * 0.5f},
           Color::rgba8(28, 40, 64));
    for (const float turn : {0.0f, 180.0f}) {
        SceneObject& sign = m_scene.createObject("GateSign", &g);
        const float face = turn == 0.0f ? -1.0f : 1.0f;  // the board's face towards a car coming that way
        // Set 2 cm off the board so that the letters do not flicker against it: z is −0.17 for a
        // car driving along the heading and 0.17 for one coming the other way.
        sign.setLocalPosition({0.0f, boardMiddle, face * (kBoardDepth * 0.5f + 0.02f)});
        sign.setLocalRotation(engine::eulerDegrees(0.0f, turn, 0.0f));
        // Long names shrink to fit the width: at 8 m, 24 letters get 14.4 / 24 = 0.6, while 12
        // letters would get 1.2 and are held to 1.
        auto& text = sign.addComponent<engine::TextMesh>(words, std::min(1.0f, 1.8f * width / static_cast<float>(words.size())));
        text.color = Color::rgba8(255, 226, 120);
        text.bold = true;
        sign.addComponent<game::ColorChangeScript>().range = 0.25f;
    }
    keepClear({p.x, p.z}, 10.0f);
    return g;
}

SceneObject& WorldBuilder::gateTo(const std::string& self, const std::string& to, Vec3 p, float heading, float width) {
    // Driving through loads the other world and names this one as the scene to unload.
    return gate(gateName(to), p, heading, width, to, {self});
}

}  // namespace content::worlds
