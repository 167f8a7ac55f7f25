/*
 * Builds stunt shapes in two ways. The mesh functions compute triangles round the origin and hand
 * back a shared mesh, which quarterPipe then places in the world as an object that is both drawn
 * and collided with. Flags and banners need no mesh of their own: they are put together from the
 * WorldBuilder's blocks, with separate solids for the poles.
 */
#include "content/worlds/StuntKit.h"

#include <cmath>
#include <memory>
#include <vector>

#include "content/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace content::worlds {

MeshRef quarterPipeMesh(float radius, float width, float deck, Color face, Color sides, const std::string& name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    const Mat4 id(1.0f);
    constexpr int kSteps = 10;
    const float hw = width * 0.5f;
    // The profile from the foot up to the vertical (z forward, y up).
    std::vector<Vec2> profile;
    for (int i = 0; i <= kSteps; ++i) {
        // Equal angle steps along a quarter circle centred above the foot: for radius 4 the middle
        // point (45 degrees) is 2.83 forward and 1.17 up.
        const float a = 1.5707963f * static_cast<float>(i) / kSteps;
        profile.emplace_back(radius * std::sin(a), radius * (1.0f - std::cos(a)));
    }
    const Color stripe = Color::rgba8(250, 250, 250);
    for (int i = 0; i < kSteps; ++i) {
        const Vec3 a{-hw, profile[i].y, profile[i].x}, b{hw, profile[i].y, profile[i].x};
        const Vec3 c{hw, profile[i + 1].y, profile[i + 1].x}, d{-hw, profile[i + 1].y, profile[i + 1].x};
        const Color col = i == kSteps - 1 ? stripe : face;
        addFlatTriangle(*mesh, id, a, c, b, col);
        addFlatTriangle(*mesh, id, a, d, c, col);
    }
    const float top = radius, back = radius + deck;
    // The deck on top, the back wall, the sides.
    addFlatTriangle(*mesh, id, {-hw, top, radius}, {hw, top, back}, {hw, top, radius}, sides);
    addFlatTriangle(*mesh, id, {-hw, top, radius}, {-hw, top, back}, {hw, top, back}, sides);
    addFlatTriangle(*mesh, id, {-hw, 0.0f, back}, {hw, top, back}, {-hw, top, back}, sides);
    addFlatTriangle(*mesh, id, {-hw, 0.0f, back}, {hw, 0.0f, back}, {hw, top, back}, sides);
    for (float s : {-1.0f, 1.0f}) {
        const float x = s * hw;
        // The two sides mirror each other, so one swaps its last two corners to keep both facing
        // outwards. The triangles fan out from the bottom back corner.
        const auto tri = [&](Vec3 p, Vec3 q, Vec3 r) {
            if (s < 0.0f) addFlatTriangle(*mesh, id, p, q, r, sides);
            else addFlatTriangle(*mesh, id, p, r, q, sides);
        };
        const Vec3 corner{x, 0.0f, back};
        for (int i = 0; i < kSteps; ++i)
            tri({x, profile[i].y, profile[i].x}, corner, {x, profile[i + 1].y, profile[i + 1].x});
        tri({x, top, radius}, corner, {x, top, back});
    }
    return mesh;
}

SceneObject& quarterPipe(WorldBuilder& w, std::string name, Vec3 foot, float heading, float radius, float width) {
    SceneObject& o = w.object(std::move(name), foot, heading);
    o.setLayer(kLayerGround);
    // name was moved into the object above, so it is read back from there.
    MeshRef mesh = quarterPipeMesh(radius, width, 2.5f, Color::rgba8(40, 170, 220), Color::rgba8(236, 236, 228),
                                   o.name() + "Mesh");
    auto& collider = o.addComponent<engine::MeshCollider>();
    collider.mesh = mesh;
    // A convex hull would fill in the hollow of the curve; the exact triangles keep it drivable.
    // Collider and renderer share one mesh, so what is hit matches what is seen.
    collider.convex = false;
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.setSharedMaterial(engine::makeMaterial("RampPaint", Color::rgba8(255, 255, 255)));
    w.keepClear({foot.x, foot.z}, radius + width);
    return o;
}

MeshRef ballMesh(float radius, Color a, Color b, const std::string& name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    constexpr int kRings = 10, kSides = 16;
    const auto at = [&](int ring, int side) {
        const float t = 3.14159265f * static_cast<float>(ring) / kRings, p = 6.2831853f * static_cast<float>(side) / kSides;
        return Vec3(radius * std::sin(t) * std::cos(p), radius * std::cos(t), radius * std::sin(t) * std::sin(p));
    };
    for (int i = 0; i < kRings; ++i)
        for (int j = 0; j < kSides; ++j) {
            // Neighbouring patches alternate in both directions; an even kSides keeps the pattern
            // unbroken where the last side meets the first.
            const Color c = (i + j) % 2 ? a : b;
            const Vec3 p00 = at(i, j), p01 = at(i, j + 1), p10 = at(i + 1, j), p11 = at(i + 1, j + 1);
            // At each pole a whole ring falls on one point, so the triangle with two corners there
            // would have no area and is skipped.
            if (i > 0) addFlatTriangle(*mesh, Mat4(1.0f), p00, p01, p10, c);
            if (i < kRings - 1) addFlatTriangle(*mesh, Mat4(1.0f), p01, p11, p10, c);
        }
    return mesh;
}

void flag(WorldBuilder& w, Vec3 base, float heading, float height, Color color) {
    w.block(base + Vec3(0.0f, height * 0.5f, 0.0f), heading, {0.2f, height, 0.2f}, Color::rgba8(220, 220, 225), false);
    w.solid("FlagPole", base + Vec3(0.0f, height * 0.5f, 0.0f), heading, {0.3f, height, 0.3f});
    const engine::Quat q = engine::eulerDegrees(0.0f, heading, 0.0f);
    // The cloth is 2.4 m wide and centred 1.2 m to the side, so its inner edge lies on the pole's
    // axis whatever the heading.
    w.block(base + Vec3(0.0f, height - 0.8f, 0.0f) + q * Vec3(1.2f, 0.0f, 0.0f), heading, {2.4f, 1.5f, 0.06f}, color, false);
}

void banner(WorldBuilder& w, Vec3 centre, float heading, float width, Color a, Color b) {
    const engine::Quat q = engine::eulerDegrees(0.0f, heading, 0.0f);
    for (float s : {-1.0f, 1.0f}) {
        const Vec3 p = centre + q * Vec3(s * width * 0.5f, 0.0f, 0.0f);
        w.block(p + Vec3(0.0f, 2.5f, 0.0f), heading, {0.25f, 5.0f, 0.25f}, Color::rgba8(60, 60, 66), false);
        w.solid("BannerPole", p + Vec3(0.0f, 2.5f, 0.0f), heading, {0.3f, 5.0f, 0.3f});
    }
    constexpr int kStripes = 8;
    for (int i = 0; i < kStripes; ++i) {
        // Middle of stripe i: a width of 8 gives 1 m stripes centred from -3.5 to 3.5. The cloth
        // hangs from 3.2 to 4.8 m above centre, which is therefore the ground point.
        const float x = -width * 0.5f + width * (static_cast<float>(i) + 0.5f) / kStripes;
        w.block(centre + q * Vec3(x, 4.0f, 0.0f), heading, {width / kStripes, 1.6f, 0.08f}, i % 2 ? a : b, false);
    }
}

}  // namespace content::worlds
