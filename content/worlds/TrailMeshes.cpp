/*
 * Builds the two meshes of the unpaved ways. The trails become one merged mesh: each centre point
 * of a road with its own surface gives a row of seven coloured vertices laid on the terrain, and
 * neighbouring rows are stitched into triangles. The hump takes nothing from the landscape; it is
 * made of flat-shaded faces in its own frame, closed down to its buried base.
 */
#include "content/worlds/TrailMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "content/worlds/WorldMeshes.h"

namespace content::worlds {

namespace {

using engine::Color;

// The clamp lets a factor above 1 brighten a colour without pushing a channel past 1; the input's
// alpha is dropped for 1.
Color scaled(Color c, float f) {
    return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), 1.0f};
}

// A repeatable value in [-1, 1] for a row of a road.
float rowJitter(std::uint32_t road, std::uint32_t row) {
    std::uint32_t h = road * 0x9E3779B1u ^ (row + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // The low 16 bits are mapped onto the range: 0 gives −1 and 65535 gives 65535 / 32767.5 − 1 =
    // 1.
    return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}

}  // namespace

engine::MeshRef trailsMesh(const Landscape& land, const TrailLook& look, const std::string& name) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    // Across the way, from its left edge to its right: where each vertex lies
    // (a share of the half width) and which colour it takes.
    constexpr float kAcross[] = {-1.0f, -0.55f, -0.3f, 0.0f, 0.3f, 0.55f, 1.0f};
    std::uint32_t order = 0;
    for (const Road& road : land.roads()) {
        if (!road.surface) continue;
        // Each further trail lies 4 mm higher, so that two crossing strips do not share a plane
        // and flicker; with the default lift the third lies at 0.058 m.
        const float lift = look.lift + 0.004f * static_cast<float>(order);
        const float hw = road.width * 0.5f;
        const size_t n = road.centre.size();
        if (n < 2) continue;
        const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
        for (size_t i = 0; i < n; ++i) {
            // The direction at a point runs from the point before it to the one after. On a loop
            // the last point repeats the first, so the neighbours across the seam are n − 2 and 1;
            // an open end uses itself as the missing neighbour.
            const Vec3 a = road.centre[i == 0 ? (road.loop ? n - 2 : 0) : i - 1];
            const Vec3 b = road.centre[i + 1 < n ? i + 1 : (road.loop ? 1 : n - 1)];
            Vec2 t{b.x - a.x, b.z - a.z};
            // Normalizing a zero vector would give NaN positions, so coinciding neighbours fall
            // back to +z.
            t = glm::length(t) > 0.0f ? glm::normalize(t) : Vec2(0, 1);
            const Vec2 side{t.y, -t.x};
            const Vec2 c{road.centre[i].x, road.centre[i].z};
            const float tint = 1.0f + look.speckle * rowJitter(order, static_cast<std::uint32_t>(i));
            for (float share : kAcross) {
                const Vec2 p = c + side * (share * hw);
                engine::Vertex v;
                v.position = {p.x, land.height(p.x, p.y) + lift, p.y};
                v.normal = {0, 1, 0};
                const float s = std::fabs(share);
                // Shares of ±1 take the edge colour, ±0.55 the ruts, and 0 and ±0.3 the bed; the
                // colours blend in between.
                const Color base = s > 0.9f ? look.edge : (s > 0.4f && s < 0.7f) ? look.ruts : look.bed;
                v.color = scaled(base, tint);
                mesh->vertices.push_back(v);
            }
        }
        const auto across = static_cast<std::uint32_t>(std::size(kAcross));
        for (std::uint32_t r = 0; r + 1 < n; ++r) {
            for (std::uint32_t k = 0; k + 1 < across; ++k) {
                // The order p, q, q + 1 makes the triangles face up.
                const std::uint32_t p = first + r * across + k, q = first + (r + 1) * across + k;
                mesh->indices.insert(mesh->indices.end(), {p, q, q + 1, p, q + 1, p + 1});
            }
        }
        ++order;
    }
    mesh->recalculateNormals();
    mesh->releaseAfterUpload = true;  // drawn only: the cars drive on the height field
    return mesh;
}

engine::MeshRef humpMesh(float width, float rise, float top, float fall, float height, float bury, Color slope,
                         Color crown, const std::string& name) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    const Mat4 id(1.0f);
    const float hw = width * 0.5f;
    // A rise of 4, a top of 2 and a fall of 4 put the creases at z = 4, 6 and 10.
    const float z1 = rise, z2 = rise + top, z3 = rise + top + fall;
    const auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col) {
        addFlatTriangle(*mesh, id, a, b, c, col);
        addFlatTriangle(*mesh, id, a, c, d, col);
    };
    // The running surface: up, across the top, down.
    quad({-hw, 0, 0}, {-hw, height, z1}, {hw, height, z1}, {hw, 0, 0}, slope);
    quad({-hw, height, z1}, {-hw, height, z2}, {hw, height, z2}, {hw, height, z1}, crown);
    quad({-hw, height, z2}, {-hw, 0, z3}, {hw, 0, z3}, {hw, height, z2}, scaled(slope, 0.85f));
    // The sides, down to the buried base.
    const Color side = scaled(slope, 0.7f);
    for (const float x : {-hw, hw}) {
        const bool right = x > 0.0f;
        const Vec3 p[] = {{x, -bury, 0}, {x, 0, 0}, {x, height, z1}, {x, height, z2}, {x, 0, z3}, {x, -bury, z3}};
        // A fan of four triangles from the first corner covers the six-cornered side; the left
        // side swaps two corners so that it too faces outwards.
        for (int i = 1; i + 1 < 6; ++i) {
            if (right)
                addFlatTriangle(*mesh, id, p[0], p[i], p[i + 1], side);
            else
                addFlatTriangle(*mesh, id, p[0], p[i + 1], p[i], side);
        }
    }
    // The buried ends and the bottom.
    quad({-hw, -bury, 0}, {-hw, 0, 0}, {hw, 0, 0}, {hw, -bury, 0}, side);
    quad({hw, -bury, z3}, {hw, 0, z3}, {-hw, 0, z3}, {-hw, -bury, z3}, side);
    quad({hw, -bury, 0}, {hw, -bury, z3}, {-hw, -bury, z3}, {-hw, -bury, 0}, side);
    return mesh;
}

}  // namespace content::worlds
