// The test ground's straight and skidpad (see TestGroundCourses.h).
#include "content/worlds/TestGroundCourses.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "content/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Surface.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace content::testground {

namespace {

using engine::Color;
using engine::Mesh;
using engine::SceneObject;
using engine::Vec3;

constexpr float kSlabDepth = 1.0f;  // (m) how far each course's slab reaches down
constexpr float kPaintLift = 0.01f;  // (m) the painted lines above the asphalt
constexpr float kLineWidth = 0.3f;   // (m)
constexpr int kRingSegments = 96;
const Color kAsphalt = Color::rgba8(70, 72, 76);
const Color kPaint = Color::rgba8(235, 235, 225);

void addVertex(Mesh& m, Vec3 p, Color c) {
    engine::Vertex v;
    v.position = p;
    v.normal = {0.0f, 1.0f, 0.0f};
    v.color = c;
    m.vertices.push_back(v);
}

// A flat quad facing up with corners a, b, c, d anticlockwise seen from above.
void addFlatQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    const auto i = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vec3& p : {a, b, c, d}) addVertex(m, p, color);
    m.indices.insert(m.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

// The top of a slab of the given size (x by z) centred on the origin, with its edges' sides.
void addSlabTop(Mesh& m, float sizeX, float sizeZ) {
    const float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
    addFlatQuad(m, {-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, kAsphalt);
}

// A slab collider whose top face lies at the object's position.
void addSlab(SceneObject& o, float sizeX, float sizeZ) {
    auto& box = o.addComponent<engine::BoxCollider>();
    box.size = {sizeX, kSlabDepth, sizeZ};
    box.center = {0.0f, -kSlabDepth * 0.5f, 0.0f};
    box.surface = engine::Surface::Asphalt;
}

void addRenderer(SceneObject& o, engine::MeshRef mesh, const char* material) {
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.setSharedMaterial(engine::makeMaterial(material, Color::rgba8(255, 255, 255)));
}

void addStraight(engine::Scene& scene) {
    const float length = kStraightNorthZ - kStraightSouthZ;
    SceneObject& straight = scene.createObject("Straight");
    straight.setLayer(kLayerGround);
    straight.setLocalPosition({kStraightX, kCourseTop, (kStraightNorthZ + kStraightSouthZ) * 0.5f});
    addSlab(straight, kStraightWidth, length);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Straight";
    addSlabTop(*mesh, kStraightWidth, length);
    // Edge lines, and a cross line every 100 m from the start to read distances by.
    const float hx = kStraightWidth * 0.5f - 0.5f, hz = length * 0.5f, y = kPaintLift, w = kLineWidth;
    for (const float x : {-hx, hx})
        addFlatQuad(*mesh, {x - w, y, -hz}, {x - w, y, hz}, {x + w, y, hz}, {x + w, y, -hz}, kPaint);
    for (float z = -hz + kStraightStartInset; z < hz; z += 100.0f)
        addFlatQuad(*mesh, {-hx, y, z - w}, {-hx, y, z + w}, {hx, y, z + w}, {hx, y, z - w}, kPaint);
    addRenderer(straight, std::move(mesh), "Straight");

    SceneObject& start = scene.createObject("StraightStart");
    start.setLocalPosition({kStraightX, kCourseTop, kStraightSouthZ + kStraightStartInset});  // heading north (+z)
}

void addSkidpad(engine::Scene& scene) {
    SceneObject& pad = scene.createObject("Skidpad");
    pad.setLayer(kLayerGround);
    pad.setLocalPosition(kSkidpadCenter + Vec3(0.0f, kCourseTop, 0.0f));
    addSlab(pad, kSkidpadSide, kSkidpadSide);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Skidpad";
    addSlabTop(*mesh, kSkidpadSide, kSkidpadSide);
    // The circle to drive round.
    constexpr float kTwoPi = 6.2831853f;
    for (int i = 0; i < kRingSegments; ++i) {
        const float a0 = kTwoPi * static_cast<float>(i) / kRingSegments;
        const float a1 = kTwoPi * static_cast<float>(i + 1) / kRingSegments;
        const auto at = [](float a, float r) { return Vec3(r * std::cos(a), kPaintLift, r * std::sin(a)); };
        const float in = kSkidpadRadius - kLineWidth, out = kSkidpadRadius + kLineWidth;
        addFlatQuad(*mesh, at(a0, in), at(a1, in), at(a1, out), at(a0, out), kPaint);
    }
    addRenderer(pad, std::move(mesh), "Skidpad");

    // On the circle's eastern point, heading north: along the circle, anticlockwise seen from above.
    SceneObject& start = scene.createObject("SkidpadStart");
    start.setLocalPosition(kSkidpadCenter + Vec3(kSkidpadRadius, kCourseTop, 0.0f));
}

}  // namespace

void addCourses(engine::Scene& scene) {
    addStraight(scene);
    addSkidpad(scene);
}

}  // namespace content::testground
