/*
 * Appends shapes to a mesh's vertex and index lists, counting new indices from the vertices
 * already there. Flat shapes go through addTriangle or addQuad, which give each face its own
 * vertices and one normal. addLoft and addLathe lay down a grid of shared vertices, join
 * neighbours by index and leave the normals of that range to smoothNormals. Those two also raise
 * mesh.version; after the other helpers that is left to the caller.
 */
#include "content/vehicles/MeshKit.h"

#include <cmath>

namespace content::meshkit {

namespace {

std::uint32_t pushVertex(Mesh& mesh, Vec3 p, Vec3 n, Color c) {
    engine::Vertex v;
    v.position = p;
    v.normal = n;
    v.color = c;
    mesh.vertices.push_back(v);
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// The cross product follows the winding, so counter-clockwise points give an outward normal.
// Points that coincide or lie on one line span no area and get +y instead of a division by zero.
Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    return len > 1e-12f ? n / len : Vec3(0, 1, 0);
}

}  // namespace

void addTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Color color) {
    const Vec3 n = faceNormal(a, b, c);
    const std::uint32_t i = pushVertex(mesh, a, n, color);
    pushVertex(mesh, b, n, color);
    pushVertex(mesh, c, n, color);
    mesh.indices.insert(mesh.indices.end(), {i, i + 1, i + 2});
}

void addQuad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    // Only a, b and c set the normal, so d must lie in their plane for the shading to fit.
    const Vec3 n = faceNormal(a, b, c);
    const std::uint32_t i = pushVertex(mesh, a, n, color);
    pushVertex(mesh, b, n, color);
    pushVertex(mesh, c, n, color);
    pushVertex(mesh, d, n, color);
    mesh.indices.insert(mesh.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void addBox(Mesh& mesh, Vec3 center, Vec3 h, Color color, const engine::Mat4& transform) {
    // Takes corner signs: p(1, -1, 1) is the +x, -y, +z corner. Normals come from the transformed
    // corners, so a mirroring transform would reverse the winding and turn them inwards.
    auto p = [&](float x, float y, float z) {
        return Vec3(transform * engine::Vec4(center + Vec3(x * h.x, y * h.y, z * h.z), 1.0f));
    };
    addQuad(mesh, p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), color);      // +x
    addQuad(mesh, p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), color);  // -x
    addQuad(mesh, p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), color);      // +y
    addQuad(mesh, p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), color);  // -y
    addQuad(mesh, p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), color);      // +z
    addQuad(mesh, p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), color);  // -z
}

void addLoft(Mesh& mesh, const std::vector<std::vector<Vec3>>& rings, Color color, bool capFirst, bool capLast) {
    if (rings.size() < 2) return;
    // Every ring must have this many points, as point i of ring k is looked up at k * n + i.
    const size_t n = rings.front().size();
    const size_t first = mesh.vertices.size();
    const auto base = static_cast<std::uint32_t>(first);
    for (const auto& ring : rings)
        for (const Vec3& p : ring) pushVertex(mesh, p, Vec3(0, 1, 0), color);
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        for (size_t i = 0; i < n; ++i) {
            // The last point joins the first: with n = 4 and k = 0, i = 3 gives j = 0 and the
            // corners 3, 0, 4, 7 past base.
            const size_t j = (i + 1) % n;
            const std::uint32_t a = base + static_cast<std::uint32_t>(k * n + i);
            const std::uint32_t b = base + static_cast<std::uint32_t>(k * n + j);
            const std::uint32_t c = base + static_cast<std::uint32_t>((k + 1) * n + j);
            const std::uint32_t d = base + static_cast<std::uint32_t>((k + 1) * n + i);
            mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        }
    }
    // Only the tube's vertices lie past first here, and the caps bring their own, so the edges
    // around the ends stay sharp.
    smoothNormals(mesh, first);
    auto cap = [&](const std::vector<Vec3>& ring, bool reverse) {
        Vec3 centre(0.0f);
        for (const Vec3& p : ring) centre += p;
        centre /= static_cast<float>(ring.size());
        for (size_t i = 0; i < n; ++i) {
            const Vec3& a = ring[i];
            const Vec3& b = ring[(i + 1) % n];
            if (reverse)
                addTriangle(mesh, centre, a, b, color);
            else
                addTriangle(mesh, centre, b, a, color);
        }
    };
    if (capFirst) cap(rings.front(), false);
    if (capLast) cap(rings.back(), true);
    ++mesh.version;
}

void addLathe(Mesh& mesh, std::span<const Vec2> profile, int segments, Color color, bool closedProfile,
              const RadiusFn& radiusAt) {
    if (profile.size() < 2 || segments < 3) return;
    const size_t m = profile.size();
    const size_t first = mesh.vertices.size();
    const auto base = static_cast<std::uint32_t>(first);
    const float step = 6.2831853f / static_cast<float>(segments);
    for (int s = 0; s < segments; ++s) {
        const float a = step * static_cast<float>(s);
        for (size_t p = 0; p < m; ++p) {
            float r = profile[p].y;
            if (radiusAt) r = radiusAt(static_cast<int>(p), a, r);
            pushVertex(mesh, onAxle(profile[p].x, r, a), Vec3(0, 1, 0), color);
        }
    }
    const size_t spans = closedProfile ? m : m - 1;
    for (int s = 0; s < segments; ++s) {
        // The last segment wraps to the first vertices instead of a duplicated seam, so the
        // normals blend across it. With 24 segments and 6 profile points, s = 23 joins vertices
        // 138 to 143 with 0 to 5.
        const size_t s1 = static_cast<size_t>((s + 1) % segments);
        for (size_t p = 0; p < spans; ++p) {
            const size_t q = (p + 1) % m;
            const std::uint32_t a = base + static_cast<std::uint32_t>(static_cast<size_t>(s) * m + p);
            const std::uint32_t b = base + static_cast<std::uint32_t>(static_cast<size_t>(s) * m + q);
            const std::uint32_t c = base + static_cast<std::uint32_t>(s1 * m + q);
            const std::uint32_t d = base + static_cast<std::uint32_t>(s1 * m + p);
            mesh.indices.insert(mesh.indices.end(), {a, c, b, a, d, c});
        }
    }
    smoothNormals(mesh, first);
    ++mesh.version;
}

void addRingSector(Mesh& mesh, float x, float r0, float r1, float a0, float a1, int steps, Color color,
                   bool facePlusX) {
    // A full turn in 24 steps gives about 0.2618 rad each. a1 must exceed a0 and r1 exceed r0, or
    // the faces turn away from the side facePlusX asks for.
    const float da = (a1 - a0) / static_cast<float>(steps);
    for (int s = 0; s < steps; ++s) {
        const float u = a0 + da * static_cast<float>(s);
        const float v = u + da;
        const Vec3 p0 = onAxle(x, r0, u), p1 = onAxle(x, r1, u), p2 = onAxle(x, r1, v), p3 = onAxle(x, r0, v);
        // Angle grows from +y towards +z, so (p0, p1, p2) faces +x.
        if (facePlusX)
            addQuad(mesh, p0, p1, p2, p3, color);
        else
            addQuad(mesh, p0, p3, p2, p1, color);
    }
}

void addSpoke(Mesh& mesh, float x0, float x1, float r0, float r1, float a, float w0, float w1, float twist,
              Color color) {
    // Corners across the spoke at the hub and rim ends, in the disk plane.
    auto across = [](float r, float angle, float halfWidth, float side, float x) {
        const Vec3 radial(0.0f, std::cos(angle), std::sin(angle));
        const Vec3 tangent(0.0f, -std::sin(angle), std::cos(angle));
        return Vec3(x, 0, 0) + radial * r + tangent * (halfWidth * side);
    };
    // The twist turns the rim end within the disk plane, so all three quads stay flat. The back at
    // x0 and the two ends get no quad.
    const float aRim = a + twist;
    const Vec3 h0 = across(r0, a, w0, -1, x1), h1 = across(r0, a, w0, 1, x1);
    const Vec3 t0 = across(r1, aRim, w1, -1, x1), t1 = across(r1, aRim, w1, 1, x1);
    const Vec3 hb0 = across(r0, a, w0, -1, x0), hb1 = across(r0, a, w0, 1, x0);
    const Vec3 tb0 = across(r1, aRim, w1, -1, x0), tb1 = across(r1, aRim, w1, 1, x0);
    addQuad(mesh, h0, t0, t1, h1, color);      // face (+x)
    addQuad(mesh, h1, t1, tb1, hb1, color);    // leading side
    addQuad(mesh, hb0, tb0, t0, h0, color);    // trailing side
}

void smoothNormals(Mesh& mesh, size_t firstVertex) {
    for (size_t i = firstVertex; i < mesh.vertices.size(); ++i) mesh.vertices[i].normal = Vec3(0.0f);
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        // A triangle that reaches below firstVertex is passed over whole, so parts added earlier
        // keep their normals.
        if (ia < firstVertex || ib < firstVertex || ic < firstVertex) continue;
        engine::Vertex& a = mesh.vertices[ia];
        engine::Vertex& b = mesh.vertices[ib];
        engine::Vertex& c = mesh.vertices[ic];
        // Left unnormalised, its length is twice the triangle's area, so larger triangles weigh
        // more: perpendicular faces with lengths 6 and 2 average to about 0.95 and 0.32 along
        // their two normals.
        const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (size_t i = firstVertex; i < mesh.vertices.size(); ++i) {
        Vec3& n = mesh.vertices[i].normal;
        const float len = glm::length(n);
        // Vertices that no counted triangle uses, or whose normals cancel out, sum to zero and get
        // +y.
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    }
}

}  // namespace content::meshkit
