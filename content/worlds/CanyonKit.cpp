/*
 * Builds props out of coloured boxes placed by a base point and a heading. Parts that stand still
 * are appended to the mesh the WorldBuilder shares between props, while the sheave wheel and the
 * mine cage become scene objects with meshes of their own so they can move. Collision is separate
 * from the drawing: a part stops a car only where a matching solid call is made. buildCanyonScene
 * calls these functions before its closing finishProps.
 */
#include "content/worlds/CanyonKit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/worlds/WorldMeshes.h"
#include "game/world/LiftObjectScript.h"
#include "game/world/WeatherVaneBlade.h"
#include "platform/render/MeshRenderer.h"

namespace content::worlds {

namespace {

using engine::Color;

// Turns a local offset about +y and adds it to base, for calls that take a point instead of a
// matrix. At heading -90, local (0, 0, -10) comes out 10 m towards +x.
Vec3 placed(Vec3 base, float heading, Vec3 local) {
    const float a = glm::radians(heading);
    return base + Vec3(local.x * std::cos(a) + local.z * std::sin(a), local.y, -local.x * std::sin(a) + local.z * std::cos(a));
}

// Draws a mesh of its own on an object (a moving part cannot share the merged props' mesh).
void drawOwn(SceneObject& o, engine::Mesh mesh, const char* name) {
    auto shared = std::make_shared<engine::Mesh>(std::move(mesh));
    shared->name = name;
    shared->recalculateNormals();
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = shared;
    r.setSharedMaterial(engine::makeMaterial("CanyonMachinery", Color::rgba8(255, 255, 255)));
}

}  // namespace

// Sizes given to addBox are half extents, while those given to solid are full: legs at 1.8 with
// half width 0.2 make the solid 4.0 m wide. That one solid fills the whole frame, so nothing
// drives in between the legs.
void addHeadframe(WorldBuilder& w, Vec3 base, float heading, float height) {
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Color timber = Color::rgba8(92, 66, 46), steel = Color::rgba8(70, 70, 76);
    const Mat4 place = placeAt(base, heading);
    constexpr float kHalf = 1.8f;  // (m) half the frame's side
    for (float sx : {-kHalf, kHalf})
        for (float sz : {-kHalf, kHalf}) addBox(m, place, {sx, height * 0.5f, sz}, {0.2f, height * 0.5f, 0.2f}, timber);
    for (float y = 3.0f; y < height; y += 3.0f) {
        addBox(m, place, {0.0f, y, -kHalf}, {kHalf, 0.12f, 0.12f}, timber);
        addBox(m, place, {0.0f, y, kHalf}, {kHalf, 0.12f, 0.12f}, timber);
        addBox(m, place, {-kHalf, y, 0.0f}, {0.12f, 0.12f, kHalf}, timber);
        addBox(m, place, {kHalf, y, 0.0f}, {0.12f, 0.12f, kHalf}, timber);
    }
    // A back strut leaning to the winding house behind it.
    for (int k = 0; k < 6; ++k) {
        // Upright blocks, each lower and further back, stand in for a slanted beam. At height 16
        // the centres run from y 14.7, z -2.4 to y 1.3, z -8.2; the extra 0.2 of half height makes
        // neighbours overlap vertically.
        const float t = (static_cast<float>(k) + 0.5f) / 6.0f;
        addBox(m, place, {0.0f, height * (1.0f - t), -kHalf - t * 7.0f}, {0.25f, height / 12.0f + 0.2f, 0.25f}, timber);
    }
    addHouse(m, placeAt(placed(base, heading, {0.0f, 0.0f, -10.0f}), heading), 6.0f, 5.0f, 3.2f,
             Color::rgba8(150, 96, 64), Color::rgba8(90, 90, 96));
    addBox(m, place, {0.0f, height + 0.2f, 0.0f}, {kHalf + 0.3f, 0.2f, kHalf + 0.3f}, steel);
    w.solid("Headframe", base + Vec3(0.0f, height * 0.5f, 0.0f), heading, {kHalf * 2.0f + 0.4f, height, kHalf * 2.0f + 0.4f});
    w.solid("WindingHouse", placed(base, heading, {0.0f, 1.6f, -10.0f}), heading, {6.0f, 3.2f, 5.0f});

    // The wheel is modelled in its own xy plane, so the extra 90 degrees sets that plane along the
    // line from frame to winding house.
    SceneObject& sheave = w.object("SheaveWheel", base + Vec3(0.0f, height + 1.4f, 0.0f), heading + 90.0f);
    engine::Mesh wheel;
    for (int i = 0; i < 8; ++i) {
        // Each bar spans the full diameter, so eight steps of 22.5 degrees over a half turn give
        // sixteen spokes.
        const Mat4 turn = glm::rotate(Mat4(1.0f), 3.14159265f * static_cast<float>(i) / 8.0f, Vec3(0.0f, 0.0f, 1.0f));
        addBox(wheel, turn, {0.0f, 0.0f, 0.0f}, {1.2f, 0.07f, 0.06f}, Color::rgba8(170, 60, 40));
    }
    drawOwn(sheave, std::move(wheel), "SheaveWheel");
    sheave.addComponent<game::WeatherVaneBlade>().speed = 2.5f;

    SceneObject& cage = w.object("MineCage", base + Vec3(0.0f, 0.2f, 0.0f), heading);
    engine::Mesh box;
    addBox(box, Mat4(1.0f), {0.0f, 1.2f, 0.0f}, {1.1f, 1.2f, 1.1f}, Color::rgba8(190, 170, 60));
    addBox(box, Mat4(1.0f), {0.0f, 2.5f, 0.0f}, {1.2f, 0.1f, 1.2f}, steel);
    drawOwn(cage, std::move(box), "MineCage");
    auto& lift = cage.addComponent<game::LiftObjectScript>();
    // The lift's end points include the root's position, unlike the world-own position given to
    // object. Adding an offset alone is enough only while the root is not turned or scaled.
    const Vec3 origin = w.root().worldPosition();
    lift.from = origin + base + Vec3(0.0f, 0.2f, 0.0f);
    // The cage's roof is 2.6 m above its origin, so it stops 0.6 m below the frame's top. The
    // height must exceed 3.4 m for this point to lie above the lower one.
    lift.to = origin + base + Vec3(0.0f, height - 3.2f, 0.0f);
    lift.liftSpeed = 0.012f;
}

void addOreCart(WorldBuilder& w, Vec3 base, float heading) {
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Mat4 place = placeAt(base, heading);
    for (float x : {-0.5f, 0.5f}) addBox(m, place, {x, 0.05f, 0.0f}, {0.05f, 0.05f, 3.0f}, Color::rgba8(80, 76, 72));
    // The bound of 2.8 leaves room for rounding in the summed steps, so the seventh sleeper at 2.7
    // is not lost.
    for (float z = -2.7f; z <= 2.8f; z += 0.9f) addBox(m, place, {0.0f, 0.02f, z}, {0.8f, 0.04f, 0.12f}, Color::rgba8(96, 70, 48));
    addBox(m, place, {0.0f, 0.8f, 0.0f}, {0.65f, 0.45f, 1.0f}, Color::rgba8(90, 92, 98));
    addBox(m, place, {0.0f, 1.3f, 0.0f}, {0.55f, 0.12f, 0.9f}, Color::rgba8(120, 80, 60));  // the load of ore
    w.solid("OreCart", base + Vec3(0.0f, 0.7f, 0.0f), heading, {1.4f, 1.4f, 2.1f});
}

void addBridge(WorldBuilder& w, const std::vector<Vec3>& centre, float width, float bedHeight) {
    if (centre.size() < 2) return;
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Color deck = Color::rgba8(120, 116, 112), steel = Color::rgba8(176, 64, 40), stone = Color::rgba8(150, 110, 84);
    constexpr float kDeck = 1.2f;  // (m) the deck's depth
    constexpr float kTruss = 3.0f; // (m) the truss's rise over the middle
    float total = 0.0f;
    for (size_t i = 1; i < centre.size(); ++i) total += glm::length(centre[i] - centre[i - 1]);
    float along = 0.0f;
    for (size_t i = 1; i < centre.size(); ++i) {
        const Vec3 a = centre[i - 1], b = centre[i];
        const Vec3 mid = (a + b) * 0.5f;
        // Pieces are turned but never tilted, so the horizontal distance sets their length and a
        // sloping road becomes level steps. From (0, 10, 0) to (3, 10, 4) gives 5.3 m at about
        // 36.9 degrees.
        const float length = glm::length(Vec2(b.x - a.x, b.z - a.z)) + 0.3f;  // a little overlap at the joints
        const float heading = glm::degrees(std::atan2(b.x - a.x, b.z - a.z));
        const Mat4 place = placeAt(mid, heading);
        addBox(m, place, {0.0f, -kDeck * 0.5f, 0.0f}, {width * 0.5f, kDeck * 0.5f, length * 0.5f}, deck);
        w.solid("BridgeDeck", mid - Vec3(0.0f, kDeck * 0.5f, 0.0f), heading, {width, kDeck, length});
        // Share of the whole length at this piece's middle. With four equal pieces t is 0.125,
        // 0.375, 0.625 and 0.875, so the top beam sits at about 2.1, 3.8, 3.8 and 2.1 m.
        const float t = (along + glm::length(b - a) * 0.5f) / total;
        const float rise = 1.0f + kTruss * std::sin(3.14159265f * t);
        for (float s : {-1.0f, 1.0f}) {
            const float x = s * (width * 0.5f + 0.2f);
            addBox(m, place, {x, 1.0f, 0.0f}, {0.1f, 0.08f, length * 0.5f}, steel);
            addBox(m, place, {x, 0.5f, 0.0f}, {0.08f, 0.5f, 0.08f}, steel);
            addBox(m, place, {x, rise, 0.0f}, {0.14f, 0.14f, length * 0.5f}, steel);
            addBox(m, place, {x, (1.0f + rise) * 0.5f, 0.0f}, {0.06f, (rise - 1.0f) * 0.5f + 0.05f, 0.06f}, steel);
            w.solid("BridgeRailing", Vec3(place * glm::vec4(x, 0.6f, 0.0f, 1.0f)), heading, {0.3f, 1.2f, length});
        }
        // Piers down to the river bed, at a third and two thirds of the way.
        const float before = along / total, after = (along + glm::length(b - a)) / total;
        for (float at : {1.0f / 3.0f, 2.0f / 3.0f}) {
            // The half-open test gives each pier to exactly one piece, even when its share falls
            // on a joint. The pier stands at that piece's middle, not at the exact third.
            if (before > at || after <= at) continue;
            // From the deck's underside to the bed: mid.y 9 and bedHeight 0.5 give 7.3 m. The
            // underside must be above bedHeight.
            const float h = mid.y - kDeck - bedHeight;
            addBox(m, place, {0.0f, -kDeck - h * 0.5f, 0.0f}, {width * 0.3f, h * 0.5f, 0.8f}, stone);
        }
        // Advanced last, because the truss and pier shares above need the distance to the piece's
        // start.
        along += glm::length(b - a);
    }
}

void addRaft(WorldBuilder& w, Vec3 base, float heading, engine::Color colour) {
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Mat4 place = placeAt(base, heading);
    for (float x : {-0.8f, 0.8f}) addBox(m, place, {x, 0.25f, 0.0f}, {0.25f, 0.25f, 1.9f}, colour);
    for (float z : {-1.9f, 1.9f}) addBox(m, place, {0.0f, 0.25f, z}, {1.05f, 0.25f, 0.25f}, colour);
    addBox(m, place, {0.0f, 0.08f, 0.0f}, {0.6f, 0.06f, 1.7f}, Color::rgba8(40, 40, 44));
    addBox(m, place, {0.3f, 0.55f, 0.4f}, {0.04f, 0.04f, 1.2f}, Color::rgba8(220, 220, 210));  // a paddle
    w.solid("Raft", base + Vec3(0.0f, 0.3f, 0.0f), heading, {2.1f, 0.6f, 4.2f});
}

// Every dimension scales with size, and the tallest box ends at 0.85 of it, so size 1.6 stands
// 1.36 m high. No solid is added, which lets cars pass.
void addDryBush(WorldBuilder& w, Vec3 base, float heading, float size) {
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Foliage);
    const Mat4 place = placeAt(base, heading);
    const Color dry = Color::rgba8(128, 124, 74), pale = Color::rgba8(150, 138, 90);
    addBox(m, place, {0.0f, size * 0.35f, 0.0f}, {size * 0.45f, size * 0.35f, size * 0.4f}, dry);
    addBox(m, place, {size * 0.25f, size * 0.55f, size * 0.1f}, {size * 0.3f, size * 0.3f, size * 0.3f}, pale);
    addBox(m, place, {-size * 0.2f, size * 0.5f, -size * 0.15f}, {size * 0.28f, size * 0.28f, size * 0.32f}, dry);
}

}  // namespace content::worlds
