/*
 * Assembles settlement props from boxes, laying out each part in the prop's own frame and turning
 * it by the heading into the world. Fixed detail goes through addBox, which takes half sizes, into
 * the shared Buildings mesh; solid boxes and blocks take full sizes. Everything made ends up in
 * the WorldBuilder passed in, and nothing is kept here. Only the windpump's wheel gets a mesh and
 * an object of its own, so that it can turn.
 */
#include "content/worlds/SandKit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/worlds/WorldMeshes.h"
#include "game/world/WeatherVaneBlade.h"
#include "platform/render/MeshRenderer.h"

namespace content::worlds {

namespace {

using engine::Color;

// Caps each channel at 1, so factors above 1, like the fort's 1.08, stay in range; the result is
// opaque.
Color scaled(Color c, float f) { return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), 1.0f}; }

// A point of a prop's own frame, placed in the world.
Vec3 placed(Vec3 base, float heading, Vec3 local) {
    // At 90 degrees the local front (0, 0, 1) becomes (1, 0, 0). This must turn the same way as
    // placeAt, since props mix both for one heading.
    const float a = glm::radians(heading);
    return base + Vec3(local.x * std::cos(a) + local.z * std::sin(a), local.y, -local.x * std::sin(a) + local.z * std::cos(a));
}

}  // namespace

void addTent(WorldBuilder& w, Vec3 base, float heading, float width, float depth, Color cloth) {
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Mat4 place = placeAt(base, heading);
    // Low cloth walls under a wide ridge roof, the stripes in the roof's two shades.
    addHouse(m, place, width, depth, 1.0f, scaled(cloth, 0.9f), cloth);
    // Guy poles at the ridge's ends.
    const float ridge = 1.0f + width * 0.35f;
    // Centre and half height are equal, so each pole stands on the ground and ends 0.4 m above the
    // ridge: 2.8 m for a width of 4.
    for (float z : {-depth * 0.5f - 0.4f, depth * 0.5f + 0.4f})
        addBox(m, place, {0.0f, ridge * 0.5f + 0.2f, z}, {0.06f, ridge * 0.5f + 0.2f, 0.06f}, Color::rgba8(110, 84, 56));
    w.solid("Tent", base + Vec3(0.0f, 1.0f, 0.0f), heading, {width, 2.0f, depth});
}

void addCamel(WorldBuilder& w, Vec3 base, float heading, Color hide) {
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Mat4 place = placeAt(base, heading);
    const Color dark = scaled(hide, 0.75f);
    for (float x : {-0.28f, 0.28f})
        for (float z : {-0.7f, 0.7f}) addBox(m, place, {x, 0.6f, z}, {0.09f, 0.6f, 0.09f}, dark);
    addBox(m, place, {0.0f, 1.45f, 0.0f}, {0.38f, 0.3f, 0.95f}, hide);       // body
    addBox(m, place, {0.0f, 1.9f, -0.1f}, {0.28f, 0.22f, 0.42f}, hide);      // hump
    addBox(m, place, {0.0f, 1.8f, 1.05f}, {0.13f, 0.45f, 0.14f}, hide);      // neck
    addBox(m, place, {0.0f, 2.25f, 1.3f}, {0.14f, 0.13f, 0.3f}, dark);       // head
    addBox(m, place, {0.0f, 1.35f, -1.0f}, {0.04f, 0.25f, 0.04f}, dark);     // tail
    w.solid("Camel", base + Vec3(0.0f, 1.1f, 0.1f), heading, {0.8f, 2.2f, 2.4f});
}

void addCrateStack(WorldBuilder& w, Vec3 base, float heading, int count, float side) {
    const Color wood[] = {Color::rgba8(168, 124, 74), Color::rgba8(150, 108, 64), Color::rgba8(184, 142, 90)};
    // The lower row is never shorter than the upper: 3 crates split 2 and 1, 5 split 4 and 1, 6
    // split 4 and 2. A count of zero makes nothing.
    const int lower = std::max(1, (count + 1) / 2 + (count > 3 ? 1 : 0));
    for (int i = 0; i < count; ++i) {
        const bool top = i >= lower;
        const int k = top ? i - lower : i;
        // Centres each row by its own length: four lower crates stand at -1.5, -0.5, 0.5 and 1.5
        // steps, a single upper one at 0.
        const float x = (static_cast<float>(k) - static_cast<float>(top ? count - lower - 1 : lower - 1) * 0.5f) * side * 1.05f;
        const Vec3 c = placed(base, heading, {x, side * (top ? 1.5f : 0.5f), 0.0f});
        w.block(c, heading + static_cast<float>(i % 3) * 4.0f, Vec3(side), wood[i % 3]);
    }
}

void addWell(WorldBuilder& w, Vec3 base, float heading) {
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Color stone = Color::rgba8(196, 178, 146), wood = Color::rgba8(120, 88, 56);
    constexpr int kStones = 8;
    for (int i = 0; i < kStones; ++i) {
        // Position and box turn by the same angle, so each stone's long side follows the ring. At
        // 0.84 m they exceed the octagon's 0.79 m sides, so neighbours overlap and leave no gap.
        const float a = 360.0f * static_cast<float>(i) / kStones;
        const Vec3 p = placed(base, heading + a, {0.0f, 0.0f, 0.95f});
        addBox(m, placeAt(p, heading + a), {0.0f, 0.45f, 0.0f}, {0.42f, 0.45f, 0.2f}, scaled(stone, 0.92f + 0.04f * (i % 3)));
    }
    // The slab's edges at 0.8 m and corners at 1.13 end inside the stones, which span 0.75 to
    // 1.15, hiding its square outline.
    addBox(m, placeAt(base, heading), {0.0f, 0.05f, 0.0f}, {0.8f, 0.05f, 0.8f}, Color::rgba8(30, 40, 44));  // the water's dark
    const Mat4 place = placeAt(base, heading);
    for (float x : {-1.25f, 1.25f}) addBox(m, place, {x, 1.2f, 0.0f}, {0.09f, 1.2f, 0.09f}, wood);
    addBox(m, place, {0.0f, 2.3f, 0.0f}, {1.4f, 0.08f, 0.08f}, wood);
    addBox(m, place, {0.0f, 1.6f, 0.0f}, {0.15f, 0.18f, 0.15f}, Color::rgba8(90, 70, 50));  // the bucket
    w.solid("Well", base + Vec3(0.0f, 0.6f, 0.0f), heading, {2.6f, 1.2f, 2.6f});
}

void addFort(WorldBuilder& w, Vec3 base, float heading, float side, float height, Color walls) {
    const float h = side * 0.5f, t = 1.2f;  // (m) half side, wall thickness
    const float opening = 8.0f;             // (m) the gateway in the front wall
    const Color top = scaled(walls, 1.08f);
    const auto wall = [&](Vec3 centre, Vec3 size) { w.block(placed(base, heading, centre), heading, size, walls); };
    wall({0.0f, height * 0.5f, -h}, {side, height, t});
    wall({-h, height * 0.5f, 0.0f}, {t, height, side});
    wall({h, height * 0.5f, 0.0f}, {t, height, side});
    // With side 40 each front piece is 16 long and centred 12 from the middle, covering 4 to 20.
    // side must exceed opening, or the pieces have no length.
    const float piece = (side - opening) * 0.5f;
    for (float s : {-1.0f, 1.0f}) wall({s * (opening * 0.5f + piece * 0.5f), height * 0.5f, h}, {piece, height, t});
    // Over the gateway a lintel, high enough for a truck beneath.
    w.block(placed(base, heading, {0.0f, height + 0.6f, h}), heading, {opening + 2.0f, 1.2f, t + 0.4f}, top, false);
    // Corner towers, taller, with battlements.
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Buildings);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            const Vec3 c = placed(base, heading, {sx * h, 0.0f, sz * h});
            w.block(c + Vec3(0.0f, height * 0.75f, 0.0f), heading, {4.0f, height * 1.5f, 4.0f}, walls);
            const Mat4 place = placeAt(c, heading);
            for (float bx : {-1.5f, 1.5f})
                for (float bz : {-1.5f, 1.5f})
                    addBox(m, place, {bx, height * 1.5f + 0.4f, bz}, {0.45f, 0.4f, 0.45f}, top);
        }
    // Battlements along the back wall.
    const Mat4 place = placeAt(base, heading);
    // Keeps clear of the towers, which reach 2 m in from the corners. With side 40 the blocks run
    // from -17 to 17; stopping at h - 2.5 leaves slack for rounding at the last one.
    for (float x = -h + 3.0f; x < h - 2.5f; x += 2.0f)
        addBox(m, place, {x, height + 0.35f, -h}, {0.45f, 0.35f, t * 0.5f}, top);
}

void addWindpump(WorldBuilder& w, Vec3 base, float heading, float height) {
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Color steel = Color::rgba8(150, 150, 156);
    const Mat4 place = placeAt(base, heading);
    // Four legs leaning in to the top, and braces across them.
    for (int i = 0; i < 4; ++i) {
        const float sx = (i & 1) ? 1.0f : -1.0f, sz = (i & 2) ? 1.0f : -1.0f;
        for (int k = 0; k < 6; ++k) {
            // Upright pieces step inward to form the lean: at height 12 from 1.53 m out down to
            // 0.37. The added 0.05 makes them overlap. height must be above zero, as spread
            // divides by it.
            const float y = height * (static_cast<float>(k) + 0.5f) / 6.0f, spread = 1.4f * (1.0f - y / height) + 0.25f;
            addBox(m, place, {sx * spread, y, sz * spread}, {0.07f, height / 12.0f + 0.05f, 0.07f}, steel);
        }
    }
    for (float y : {height * 0.3f, height * 0.65f}) {
        const float spread = 1.4f * (1.0f - y / height) + 0.25f;
        addBox(m, place, {0.0f, y, -spread}, {spread, 0.05f, 0.05f}, steel);
        addBox(m, place, {0.0f, y, spread}, {spread, 0.05f, 0.05f}, steel);
    }
    addBox(m, place, {0.0f, height, -0.6f}, {0.08f, 0.08f, 1.6f}, steel);           // the tail boom
    addBox(m, place, {0.0f, height, -2.2f}, {0.04f, 0.7f, 0.6f}, Color::rgba8(200, 60, 40));  // the vane
    w.solid("Windpump", base + Vec3(0.0f, height * 0.5f, 0.0f), heading, {2.6f, height, 2.6f});

    // The vanes are modelled round the origin and the object sits at the hub, so turning it about
    // its z axis spins the wheel in place.
    SceneObject& wheel = w.object("WindpumpWheel", placed(base, heading, {0.0f, height, 0.9f}), heading);
    engine::Mesh vanes;
    constexpr int kVanes = 12;
    for (int i = 0; i < kVanes; ++i) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / kVanes;
        const Mat4 turn = glm::rotate(Mat4(1.0f), a, Vec3(0.0f, 0.0f, 1.0f));
        addBox(vanes, turn, {0.0f, 1.0f, 0.0f}, {0.16f, 0.75f, 0.02f}, Color::rgba8(224, 224, 228));
    }
    addBox(vanes, Mat4(1.0f), {0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.12f}, steel);
    auto mesh = std::make_shared<engine::Mesh>(std::move(vanes));
    mesh->name = "WindpumpWheel";
    mesh->recalculateNormals();
    auto& renderer = wheel.addComponent<engine::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.setSharedMaterial(engine::makeMaterial("WindpumpMetal", Color::rgba8(255, 255, 255)));
    wheel.addComponent<game::WeatherVaneBlade>().speed = 3.0f;
}

}  // namespace content::worlds
