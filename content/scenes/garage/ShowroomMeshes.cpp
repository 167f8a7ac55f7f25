// The showroom's meshes, each built once per process and shared: the round
// floor with its rings, the wall band with its light strips, the ceiling,
// the car stands and the tuning podium (each a low drum with a glowing edge),
// and the TUNE sign. Colours are vertex colours on white materials; the
// glowing parts are separate meshes, drawn unlit.
#include <cmath>
#include <memory>
#include <string>

#include "content/scenes/garage/GarageBuild.h"
#include "content/vehicles/MeshKit.h"

namespace content::garagescene {

namespace {

using engine::Color;
using engine::Mesh;
using engine::MeshRef;
using engine::Vec3;
using meshkit::addQuad;
using meshkit::addTriangle;

constexpr float kTwoPi = 6.28318530718f;

// A point at heading a (radians, 0 along +z) and radius r, at height y.
Vec3 around(float r, float a, float y) { return {r * std::sin(a), y, r * std::cos(a)}; }

// A flat ring from r0 to r1 at height y, facing up (or down), in steps pieces.
void addFlatRing(Mesh& m, float r0, float r1, float y, int steps, Color c, bool up = true) {
    for (int i = 0; i < steps; ++i) {
        const float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(steps);
        if (up)
            addQuad(m, around(r0, a0, y), around(r1, a0, y), around(r1, a1, y), around(r0, a1, y), c);
        else
            addQuad(m, around(r0, a0, y), around(r0, a1, y), around(r1, a1, y), around(r1, a0, y), c);
    }
}

void addDisc(Mesh& m, float r, float y, int steps, Color c, bool up = true) {
    for (int i = 0; i < steps; ++i) {
        const float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(steps);
        if (up)
            addTriangle(m, Vec3(0, y, 0), around(r, a0, y), around(r, a1, y), c);
        else
            addTriangle(m, Vec3(0, y, 0), around(r, a1, y), around(r, a0, y), c);
    }
}

// The side of a drum from y0 to y1 at radius r, facing out (or in).
void addBand(Mesh& m, float r, float y0, float y1, int steps, Color c, bool outwards = true) {
    for (int i = 0; i < steps; ++i) {
        const float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(steps);
        if (outwards)
            addQuad(m, around(r, a0, y0), around(r, a1, y0), around(r, a1, y1), around(r, a0, y1), c);
        else
            addQuad(m, around(r, a0, y0), around(r, a0, y1), around(r, a1, y1), around(r, a1, y0), c);
    }
}

MeshRef named(const std::string& name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    return m;
}

}  // namespace

MeshRef roomFloorMesh(float radius) {
    static const MeshRef mesh = [radius] {
        MeshRef m = named("ShowroomFloor");
        const Color floor = Color::rgba8(46, 48, 55), inner = Color::rgba8(58, 61, 70), line = Color::rgba8(88, 92, 104);
        addDisc(*m, 5.0f, 0.0f, 48, inner);
        addFlatRing(*m, 5.0f, 5.15f, 0.0f, 48, line);
        addFlatRing(*m, 5.15f, 11.6f, 0.0f, 64, floor);
        addFlatRing(*m, 11.6f, 11.75f, 0.0f, 64, line);
        addFlatRing(*m, 11.75f, radius, 0.0f, 72, floor);
        return m;
    }();
    return mesh;
}

MeshRef roomWallMesh(float radius, float height) {
    static const MeshRef mesh = [radius, height] {
        MeshRef m = named("ShowroomWall");
        const Color wall = Color::rgba8(70, 74, 86), skirting = Color::rgba8(34, 36, 42), frieze = Color::rgba8(52, 56, 66);
        addBand(*m, radius, 0.0f, 0.5f, 48, skirting, false);
        addBand(*m, radius, 0.5f, height - 1.2f, 48, wall, false);
        addBand(*m, radius, height - 1.2f, height, 48, frieze, false);
        return m;
    }();
    return mesh;
}

MeshRef roomCeilingMesh(float radius, float height) {
    static const MeshRef mesh = [radius, height] {
        MeshRef m = named("ShowroomCeiling");
        addDisc(*m, radius, height, 48, Color::rgba8(30, 32, 38), false);
        return m;
    }();
    return mesh;
}

MeshRef standMesh(float radius, float height) {
    static const MeshRef mesh = [radius, height] {
        MeshRef m = named("CarStand");
        addDisc(*m, radius - 0.08f, height, 40, Color::rgba8(118, 122, 132));
        addFlatRing(*m, radius - 0.08f, radius, height, 40, Color::rgba8(150, 154, 164));
        addBand(*m, radius, 0.0f, height, 40, Color::rgba8(36, 38, 44));
        return m;
    }();
    return mesh;
}

MeshRef podiumMesh(float radius, float height) {
    static const MeshRef mesh = [radius, height] {
        MeshRef m = named("TuningPodium");
        addDisc(*m, radius * 0.55f, height, 40, Color::rgba8(140, 144, 154));
        addFlatRing(*m, radius * 0.55f, radius * 0.57f, height, 40, Color::rgba8(245, 196, 64));
        addFlatRing(*m, radius * 0.57f, radius, height, 48, Color::rgba8(112, 116, 126));
        addBand(*m, radius, 0.0f, height, 48, Color::rgba8(30, 32, 38));
        return m;
    }();
    return mesh;
}

MeshRef tuneSignMesh() {
    static const MeshRef mesh = [] {
        MeshRef m = named("TuneSign");
        const Color post = Color::rgba8(40, 42, 48);
        meshkit::addBox(*m, {0.0f, 0.45f, 0.0f}, {0.05f, 0.45f, 0.05f}, post);
        meshkit::addBox(*m, {0.0f, 0.02f, 0.0f}, {0.22f, 0.02f, 0.16f}, post);
        // The board, tilted back, its face towards -z (the side the sign is read from).
        const engine::Mat4 board = glm::translate(engine::Mat4(1.0f), Vec3(0.0f, 0.98f, 0.0f)) *
                                   glm::rotate(engine::Mat4(1.0f), glm::radians(28.0f), Vec3(1, 0, 0));
        meshkit::addBox(*m, {0.0f, 0.0f, 0.0f}, {0.42f, 0.24f, 0.03f}, Color::rgba8(245, 196, 64), board);
        return m;
    }();
    return mesh;
}

}  // namespace content::garagescene
