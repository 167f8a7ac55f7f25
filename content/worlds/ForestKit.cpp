/*
 * Appends low-polygon woodland props to meshes shared through the WorldBuilder and registers
 * simple boxes for what cars can hit. A prop function fetches a merged mesh, builds a placement
 * matrix from base and heading, and adds flat-shaded triangles or boxes in local coordinates, so
 * drawing and collision are separate steps that must be kept in agreement. Random variation comes
 * from the builder's shared dice, so adding or removing a draw changes what is placed afterwards.
 * buildForestScene calls these functions before its closing finishProps. The water surface
 * differs: it becomes a scene object with its own mesh and material.
 */
#include "content/worlds/ForestKit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/Layers.h"
#include "content/worlds/Blend.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace content::worlds {

namespace {

using engine::Color;

constexpr float kPi = 3.14159265f;


// A cone from radius at y0 to a point at y1, flat faces, no base (it stands on a trunk).
void crown(engine::Mesh& m, const Mat4& place, float y0, float radius, float y1, int sides, Color color) {
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vec3 b0{radius * std::sin(a0), y0, radius * std::cos(a0)},
            b1{radius * std::sin(a1), y0, radius * std::cos(a1)};
        addFlatTriangle(m, place, b0, b1, {0, y1, 0}, scaled(color, 0.86f + 0.14f * static_cast<float>(i % 2)));
        // The swapped corners turn this face downwards, closing the cone with a darker underside.
        // Its centre is raised by 8% of the cone's height, so the crown looks slightly hollow from
        // below.
        addFlatTriangle(m, place, b1, b0, {0, y0 + (y1 - y0) * 0.08f, 0}, scaled(color, 0.55f));
    }
}

// A rounded crown: a band widening then closing, in two frustums and a cap.
void roundCrown(engine::Mesh& m, const Mat4& place, float y0, float y1, float y2, float r0, float r1, int sides,
                Color color) {
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        // Angles start at +z and turn towards +x, and the corner order below relies on this to
        // make the faces point outwards.
        const auto at = [&](float r, float y, float a) { return Vec3(r * std::sin(a), y, r * std::cos(a)); };
        const Color c = scaled(color, 0.88f + 0.12f * static_cast<float>(i % 2));
        // Two triangles make each side of the band from r0 up to r1. They are darker than the cap
        // above, which suggests shade under the widest part.
        addFlatTriangle(m, place, at(r0, y0, a0), at(r0, y0, a1), at(r1, y1, a1), scaled(c, 0.8f));
        addFlatTriangle(m, place, at(r0, y0, a0), at(r1, y1, a1), at(r1, y1, a0), scaled(c, 0.8f));
        addFlatTriangle(m, place, at(r1, y1, a0), at(r1, y1, a1), {0, y2, 0}, c);
        addFlatTriangle(m, place, at(r0, y0, a1), at(r0, y0, a0), {0, y0, 0}, scaled(color, 0.5f));
    }
}

}  // namespace

// Any kind other than 0 gives a broadleaf. The detailed flag changes only the triangles, not the
// number of dice draws, so switching it leaves later random choices as they were.
void forestTree(WorldBuilder& w, Vec3 base, float heading, float height, int kind, bool detailed) {
    Dice& dice = w.dice();
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Foliage);
    const Mat4 place = placeAt(base, heading);
    const Color trunk = Color::rgba8(84, 62, 44);
    if (kind == 0) {
        // Spruce and fir: dark blue-greens, some lighter.
        const float t = dice.uniform(0.0f, 1.0f);
        const Color leaves = Color{0.13f + 0.08f * t, 0.27f + 0.12f * t, 0.18f + 0.03f * t, 1.0f};
        addBox(m, place, {0, height * 0.1f, 0}, {0.2f, height * 0.1f, 0.2f}, trunk);
        if (detailed) {
            // The tiers overlap to hide the join: a 10 m tree has its lower cone from 1.6 to 6.8 m
            // and its upper one from 4.5 to 10 m. The trunk box reaches 2 m, inside the lower
            // cone.
            crown(m, place, height * 0.16f, height * 0.27f, height * 0.68f, 7, leaves);
            crown(m, place, height * 0.45f, height * 0.2f, height, 7, scaled(leaves, 1.12f));
        } else {
            crown(m, place, height * 0.16f, height * 0.25f, height, 5, leaves);
        }
    } else {
        // Oak, beech and birch: warmer greens.
        const float t = dice.uniform(0.0f, 1.0f);
        const Color leaves = Color{0.24f + 0.12f * t, 0.40f + 0.12f * t, 0.16f + 0.04f * t, 1.0f};
        const bool birch = dice.chance(0.25f);
        addBox(m, place, {0, height * 0.22f, 0}, {0.2f, height * 0.22f, 0.2f},
               birch ? Color::rgba8(210, 206, 196) : trunk);
        roundCrown(m, place, height * 0.35f, height * 0.62f, height, height * 0.2f, height * 0.32f, detailed ? 7 : 5,
                   leaves);
    }
    // The box is the same for every height and kind: centred 1.5 m up and 3 m tall, it starts at
    // base. The crown gets no solid of its own.
    w.solid("Tree", base + Vec3(0.0f, 1.5f, 0.0f), heading, {0.7f, 3.0f, 0.7f});
}

void addLog(engine::Mesh& m, const Mat4& place, float length, float radius, Color bark, Color cut) {
    constexpr int kSides = 6;
    const float hl = length * 0.5f;
    // The axis lies one radius up. With six sides a corner falls exactly at half a turn, where the
    // height is 0; an odd count would leave the log floating slightly.
    const auto at = [&](float x, float a) { return Vec3(x, radius + radius * std::cos(a), radius * std::sin(a)); };
    for (int i = 0; i < kSides; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / kSides,
                    a1 = 2.0f * kPi * static_cast<float>(i + 1) / kSides;
        // This reduces to 0.9 + 0.1 × cos of the face's middle angle, so faces run from about 0.99
        // near the top to 0.81 near the bottom.
        const Color c = scaled(bark, 0.8f + 0.2f * std::cos(a0 * 0.5f + a1 * 0.5f) * 0.5f + 0.1f);
        addFlatTriangle(m, place, at(-hl, a0), at(hl, a1), at(hl, a0), c);
        addFlatTriangle(m, place, at(-hl, a0), at(-hl, a1), at(hl, a1), c);
        addFlatTriangle(m, place, {hl, radius, 0}, at(hl, a0), at(hl, a1), cut);
        addFlatTriangle(m, place, {-hl, radius, 0}, at(-hl, a1), at(-hl, a0), cut);
    }
}

void logPile(WorldBuilder& w, Vec3 base, float heading, int rows, float length) {
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Buildings);
    Dice& dice = w.dice();
    constexpr float kRadius = 0.32f;
    const Color cut = Color::rgba8(214, 180, 128);
    for (int row = 0; row < rows; ++row) {
        const int logs = rows - row;
        for (int k = 0; k < logs; ++k) {
            // Centring each row on its own count shifts it half a step from the row below. Four
            // logs lie at ±0.33 and ±0.98 m, and the three above at 0 and ±0.66 m, over the gaps.
            const float z = (static_cast<float>(k) - static_cast<float>(logs - 1) * 0.5f) * kRadius * 2.05f;
            // Rows rise 0.56 m, less than the 0.64 m diameter, because the logs sink into those
            // gaps; neighbours in adjacent rows are still about 0.65 m apart, so they do not cut
            // into each other.
            const float y = static_cast<float>(row) * kRadius * 1.75f;
            const float tint = dice.uniform(0.85f, 1.1f);
            // Each log along the pile's heading (its own x), slightly uneven in length.
            const Mat4 place =
                placeAt(base, heading + 90.0f) * glm::translate(Mat4(1.0f), Vec3(dice.uniform(-0.2f, 0.2f), y, z));
            addLog(m, place, length * dice.uniform(0.94f, 1.0f), kRadius, scaled(Color::rgba8(110, 80, 54), tint), cut);
        }
    }
    const float width = static_cast<float>(rows) * kRadius * 2.05f;
    const float height = static_cast<float>(rows) * kRadius * 1.75f + kRadius * 0.3f;
    // The box uses heading without the logs' extra 90 degrees, since its length is already on z.
    // One box covers the whole pile, including the empty corners beside the narrower upper rows.
    w.solid("LogPile", base + Vec3(0.0f, height * 0.5f, 0.0f), heading, {width, height, length});
}

void logCabin(WorldBuilder& w, Vec3 base, float heading, float width, float depth, float height) {
    const Color walls = Color::rgba8(122, 86, 56), roof = Color::rgba8(64, 58, 52);
    w.house(base, heading, width, depth, height, walls, roof);
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Mat4 place = placeAt(base, heading);
    // Log ends at the corners and a stone chimney on the gable.
    for (const float sx : {-1.0f, 1.0f})
        for (const float sz : {-1.0f, 1.0f})
            addBox(m, place, {sx * (width * 0.5f + 0.12f), height * 0.5f, sz * (depth * 0.5f + 0.12f)},
                   {0.16f, height * 0.5f, 0.16f}, Color::rgba8(150, 112, 74));
    // The chimney starts 0.6 m below the wall top so that no gap shows at the roof. For a cabin 8
    // m wide with 3.2 m walls it runs from 2.6 to 8.6 m.
    addBox(m, place, {width * 0.25f, height + width * 0.3f, -depth * 0.5f + 0.6f}, {0.45f, width * 0.3f + 0.6f, 0.45f},
           Color::rgba8(118, 114, 108));
}

void plankStack(WorldBuilder& w, Vec3 base, float heading, float length, float height) {
    engine::Mesh& m = w.propMesh(WorldBuilder::PropMesh::Buildings);
    const Mat4 place = placeAt(base, heading);
    for (const float z : {-length * 0.35f, 0.0f, length * 0.35f})
        addBox(m, place, {0, 0.1f, z}, {0.9f, 0.1f, 0.12f}, Color::rgba8(80, 64, 48));
    // The division rounds down, and at least one layer is laid however small the height. A height
    // of 1.2 gives 10 layers.
    const int layers = std::max(1, static_cast<int>(height / 0.12f));
    for (int i = 0; i < layers; ++i) {
        const float shade = i % 2 == 0 ? 1.0f : 0.9f;
        // Layers are 0.11 m thick at 0.12 m steps, leaving a thin dark line between them. The
        // first starts just above the 0.2 m bearers, which is why the solid's height adds 0.2.
        addBox(m, place, {0, 0.26f + 0.12f * static_cast<float>(i), 0}, {0.8f, 0.055f, length * 0.5f},
               scaled(Color::rgba8(206, 168, 112), shade));
    }
    w.solid("Planks", base + Vec3(0.0f, (0.2f + height) * 0.5f, 0.0f), heading, {1.8f, 0.2f + height, length});
}

engine::SceneObject& shallowWater(WorldBuilder& w, engine::Scene& scene, const std::string& name, Vec3 centre,
                                  float heading, Vec2 half, Color color) {
    engine::SceneObject& o = w.object(name, centre, heading);
    engine::SceneObject& surface = scene.createObject("Surface", &o);
    // Only the drawn child is put on the water layer; the returned parent carries the position and
    // heading.
    surface.setLayer(kLayerWater);
    // A new material is made on each call, so one stretch's colour can change without affecting
    // another's.
    auto material = engine::makeMaterial(name + "Water", color, engine::Material::Shading::Water);
    material->smoothness = 0.9f;
    auto& r = surface.addComponent<engine::MeshRenderer>();
    r.mesh = waterMesh(half.x, half.y, name + "Surface");
    r.setSharedMaterial(material);
    r.castShadows = false;
    return o;
}

}  // namespace content::worlds
