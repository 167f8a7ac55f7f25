/*
 * Makes kerbs and stones as eight-cornered blocks and turns them into drawn triangles or a
 * collider. The corner functions only shape a block in its own frame; addBlock() then emits the
 * faces for drawing and for collision alike, so the two agree when given the same corners and
 * pose. All of it relies on one corner numbering, set in block().
 */
#include "content/worlds/LowObstacles.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/Layers.h"
#include "content/worlds/WorldMeshes.h"
#include "platform/physics/Collider.h"

namespace content::worlds {

namespace {

constexpr float kBury = 0.08f;  // (m) how far a block's base lies under the ground

// Corners go round the face in order, counter-clockwise seen from outside; reversing them would
// turn the face inwards.
void quad(engine::Mesh& m, const engine::Mat4& place, Vec3 a, Vec3 b, Vec3 c, Vec3 d, engine::Color color) {
    addFlatTriangle(m, place, a, b, c, color);
    addFlatTriangle(m, place, a, c, d, color);
}

engine::Color shade(engine::Color c, float f) {
    return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a};
}

// A block from its base and top rectangles (half sizes across x and z).
BlockCorners block(float baseX, float baseZ, float topX, float topZ, float height) {
    BlockCorners c;
    // The index bits choose the corner: 1 is +x, 2 is the top, 4 is +z. Corner 5 is thus the base
    // corner at +x, +z. Face lists and the loops below depend on this.
    for (int i = 0; i < 8; ++i) {
        const bool top = (i & 2) != 0;
        const float hx = top ? topX : baseX, hz = top ? topZ : baseZ;
        c[static_cast<size_t>(i)] = {(i & 1) ? hx : -hx, top ? height : -kBury, (i & 4) ? hz : -hz};
    }
    return c;
}

}  // namespace

BlockCorners kerbCorners(float length) {
    const float half = std::max(length, 0.2f) * 0.5f;
    // The top is half as wide as the base, so the long sides slope while the ends stay upright.
    const float topHalf = kKerbWidth * 0.25f;
    return block(kKerbWidth * 0.5f, half, topHalf, half, kKerbHeight);
}

BlockCorners stoneCorners(float height, float topHalf, Dice& dice) {
    height = std::clamp(height, 0.05f, kStoneMaxHeight);
    // The base reaches out far enough that every side rises at kStoneSlope.
    const float run = (height + kBury) / std::tan(glm::radians(kStoneSlope));
    const float tx = topHalf * dice.uniform(0.8f, 1.2f), tz = topHalf * dice.uniform(0.8f, 1.2f);
    BlockCorners c = block(tx + run, tz + run, tx, tz, height);
    // Pulled about a little, top corners along their slopes and down, so no two stones are alike.
    for (int i = 0; i < 8; ++i) {
        Vec3& p = c[static_cast<size_t>(i)];
        if (i & 2) {
            p.y *= dice.uniform(0.8f, 1.0f);
            p.x *= dice.uniform(0.7f, 1.0f);
            p.z *= dice.uniform(0.7f, 1.0f);
        } else {
            p.x *= dice.uniform(1.0f, 1.15f);
            p.z *= dice.uniform(1.0f, 1.15f);
        }
    }
    return c;
}

// There is no bottom face, as the base lies below the ground.
void addBlock(engine::Mesh& m, const engine::Mat4& place, const BlockCorners& c, engine::Color top,
              engine::Color side) {
    quad(m, place, c[2], c[6], c[7], c[3], top);                    // top
    quad(m, place, c[1], c[3], c[7], c[5], side);                   // +x
    quad(m, place, c[4], c[6], c[2], c[0], side);                   // −x
    quad(m, place, c[5], c[7], c[6], c[4], shade(side, 1.08f));     // +z
    quad(m, place, c[0], c[2], c[3], c[1], shade(side, 1.08f));     // −z
}

void addKerbStripes(engine::Mesh& m, const engine::Mat4& place, float length, engine::Color a, engine::Color b) {
    const BlockCorners whole = kerbCorners(length);
    const float half = whole[4].z;
    // Stripes are about a metre long and fill the kerb exactly: 3.4 m gives 3 stripes of 1.13 m. A
    // short kerb still gets one.
    const int stripes = std::max(static_cast<int>(std::round(2.0f * half)), 1);
    const float step = 2.0f * half / static_cast<float>(stripes);
    for (int k = 0; k < stripes; ++k) {
        BlockCorners c = whole;
        // Only z is replaced, so every stripe keeps the kerb's profile and starts where the last
        // one ended.
        for (int i = 0; i < 8; ++i)
            c[static_cast<size_t>(i)].z = -half + step * static_cast<float>(k + ((i & 4) ? 1 : 0));
        const engine::Color colour = k % 2 == 0 ? a : b;
        addBlock(m, place, c, colour, shade(colour, 0.85f));
    }
}

engine::SceneObject& lowObstacleCollider(engine::Scene& scene, engine::SceneObject* parent, std::string name, Vec3 p,
                                         float heading, const BlockCorners& corners, engine::Surface surface) {
    engine::SceneObject& o = scene.createObject(std::move(name), parent);
    o.setLayer(kLayerGround);
    o.setLocalPosition(p);
    o.setLocalRotation(engine::eulerDegrees(0.0f, heading, 0.0f));
    // Its exact triangles (a wheel's ray meets them exactly), as drawn.
    auto shape = std::make_shared<engine::Mesh>();
    // Read back from the object, because the name argument was moved from above.
    shape->name = o.name() + "Shape";
    // Built without a transform, since the object already carries the position and heading;
    // placing the corners here too would apply them twice.
    addBlock(*shape, engine::Mat4(1.0f), corners, engine::Color{}, engine::Color{});
    auto& collider = o.addComponent<engine::MeshCollider>();
    collider.mesh = shape;
    collider.convex = false;
    collider.wheelsOnly = true;
    collider.surface = surface;
    return o;
}

}  // namespace content::worlds
