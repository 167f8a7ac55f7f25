#include "content/worlds/BonusMeshes.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "content/worlds/WorldMeshes.h"

namespace content::worlds {

namespace {

constexpr float kPi = 3.14159265358979f;

void vertex(Mesh& m, Vec3 p, Vec3 n, Color c) {
    engine::Vertex v;
    v.position = p;
    v.normal = n;
    v.color = c;
    m.vertices.push_back(v);
}

// A flat-shaded triangle, counter-clockwise seen from outside.
void triangle(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Color color) {
    const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    vertex(m, a, n, color);
    vertex(m, b, n, color);
    vertex(m, c, n, color);
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A facet of a convex shape around the origin, wound to face away from it.
void facet(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Color color) {
    if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.0f) std::swap(b, c);
    triangle(m, a, b, c, color);
}

void quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    triangle(m, a, b, c, color);
    triangle(m, a, c, d, color);
}

// --- the coin ---

constexpr float kCoinRadius = 0.72f;     // (m)
constexpr float kCoinHalfDepth = 0.07f;  // (m) half its thickness
constexpr float kRimWidth = 0.09f;       // (m) the raised ring at the edge of each face
constexpr float kRelief = 0.025f;        // (m) how far the rim and the "$" stand out of a face
constexpr int kCoinSides = 40;

const Color kGold = Color::rgba8(255, 206, 56);
const Color kGoldEdge = Color::rgba8(224, 160, 34);
const Color kGoldRim = Color::rgba8(255, 232, 130);
const Color kStamp = Color::rgba8(140, 84, 10);

Vec2 onCircle(float r, float a) { return {r * std::cos(a), r * std::sin(a)}; }

// A straight piece of a stroke from a to b (x, y on a face), width w,
// standing from the face (z0) out to z1, capped towards the outside.
void strokePiece(Mesh& m, Vec2 a, Vec2 b, float w, float z0, float z1, Color color) {
    const Vec2 d = b - a;
    const float len = glm::length(d);
    if (len < 1e-5f) return;
    const Vec2 along = d / len;
    const Vec2 across{-along.y, along.x};
    // Lengthened by half the width at both ends, so that pieces meet without gaps.
    const Vec2 p0 = a - along * (w * 0.5f), p1 = b + along * (w * 0.5f);
    const Vec2 c[4] = {p0 - across * (w * 0.5f), p1 - across * (w * 0.5f), p1 + across * (w * 0.5f),
                       p0 + across * (w * 0.5f)};
    const bool front = z1 > z0;
    const auto at = [](Vec2 p, float z) { return Vec3(p.x, p.y, z); };
    if (front) {
        quad(m, at(c[0], z1), at(c[1], z1), at(c[2], z1), at(c[3], z1), color);
    } else {
        quad(m, at(c[3], z1), at(c[2], z1), at(c[1], z1), at(c[0], z1), color);
    }
    const Color side{color.r * 0.75f, color.g * 0.75f, color.b * 0.75f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = c[i], q = c[(i + 1) % 4];
        if (front) {
            quad(m, at(p, z0), at(q, z0), at(q, z1), at(p, z1), side);
        } else {
            quad(m, at(q, z0), at(p, z0), at(p, z1), at(q, z1), side);
        }
    }
}

void stroke(Mesh& m, const std::vector<Vec2>& points, float w, float z0, float z1, Color color) {
    for (size_t i = 0; i + 1 < points.size(); ++i) strokePiece(m, points[i], points[i + 1], w, z0, z1, color);
}

// The "$" on a face: an S of two arcs and a bar through it.
void dollar(Mesh& m, float z0, float z1) {
    constexpr float r = 0.155f;  // (m) of each bowl of the S
    constexpr float w = 0.075f;  // (m) stroke width
    std::vector<Vec2> s;
    // The upper bowl, from its right end over the top and down the left to the middle.
    for (int i = 0; i <= 12; ++i) {
        const float a = glm::radians(20.0f + 250.0f * static_cast<float>(i) / 12.0f);
        s.push_back(Vec2(0.0f, r) + onCircle(r, a));
    }
    // The lower bowl, from the middle down the right, under the bottom and up to its left end.
    for (int i = 1; i <= 12; ++i) {
        const float a = glm::radians(90.0f - 250.0f * static_cast<float>(i) / 12.0f);
        s.push_back(Vec2(0.0f, -r) + onCircle(r, a));
    }
    // On the back face x runs the other way: the S must read the right way round from behind too.
    if (z1 < z0)
        for (Vec2& p : s) p.x = -p.x;
    stroke(m, s, w, z0, z1, kStamp);
    stroke(m, {{0.0f, -2.0f * r - 0.1f}, {0.0f, 2.0f * r + 0.1f}}, w * 0.7f, z0, z1, kStamp);
}

// --- the gem ---

constexpr int kFacets = 8;
constexpr float kTableRadius = 0.32f, kTableY = 0.36f;     // (m)
constexpr float kGirdleRadius = 0.62f, kGirdleY = 0.08f;   // (m) the widest ring, top edge
constexpr float kGirdleBottomY = 0.0f;                     // (m)
constexpr float kCuletY = -0.72f;                          // (m) the point

Color gemShade(int facet, float base) {
    // Neighbouring facets catch the light differently.
    const float f = base * (facet % 2 == 0 ? 1.0f : 0.82f);
    return {std::min(0.47f * f, 1.0f), std::min(0.86f * f, 1.0f), std::min(1.0f * f, 1.0f), 1.0f};
}

}  // namespace

engine::MeshRef coinMesh() {
    static const engine::MeshRef mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "BonusCoin";
        const float h = kCoinHalfDepth;
        for (int i = 0; i < kCoinSides; ++i) {
            const float a0 = 2.0f * kPi * static_cast<float>(i) / kCoinSides;
            const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / kCoinSides;
            const Vec2 o0 = onCircle(kCoinRadius, a0), o1 = onCircle(kCoinRadius, a1);
            const Vec2 i0 = onCircle(kCoinRadius - kRimWidth, a0), i1 = onCircle(kCoinRadius - kRimWidth, a1);
            const auto at = [](Vec2 p, float z) { return Vec3(p.x, p.y, z); };
            // The edge, milled: every other side a little darker.
            quad(*m, at(o0, -h - kRelief), at(o1, -h - kRelief), at(o1, h + kRelief), at(o0, h + kRelief),
                 i % 2 == 0 ? kGoldEdge : Color{kGoldEdge.r * 0.88f, kGoldEdge.g * 0.88f, kGoldEdge.b * 0.88f, 1.0f});
            for (const float sign : {1.0f, -1.0f}) {
                const float face = sign * h, rim = sign * (h + kRelief);
                const auto tri = [&](Vec3 p, Vec3 q, Vec3 r, Color c) {
                    if (sign > 0.0f) {
                        triangle(*m, p, q, r, c);
                    } else {
                        triangle(*m, p, r, q, c);
                    }
                };
                // The face inside the rim, the rim's top and its inner wall.
                tri(at({0.0f, 0.0f}, face), at(i0, face), at(i1, face), kGold);
                tri(at(i0, rim), at(o0, rim), at(o1, rim), kGoldRim);
                tri(at(i0, rim), at(o1, rim), at(i1, rim), kGoldRim);
                tri(at(i0, face), at(i0, rim), at(i1, rim), kGoldEdge);
                tri(at(i0, face), at(i1, rim), at(i1, face), kGoldEdge);
            }
        }
        dollar(*m, h, h + kRelief);
        dollar(*m, -h, -h - kRelief);
        return m;
    }();
    return mesh;
}

engine::MeshRef gemMesh() {
    static const engine::MeshRef mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "BonusGem";
        const auto ring = [](float r, float y, float turn) {
            std::vector<Vec3> p;
            for (int i = 0; i < kFacets; ++i) {
                const float a = 2.0f * kPi * (static_cast<float>(i) + turn) / kFacets;
                p.emplace_back(r * std::sin(a), y, r * std::cos(a));
            }
            return p;
        };
        const std::vector<Vec3> table = ring(kTableRadius, kTableY, 0.0f);
        const std::vector<Vec3> girdle = ring(kGirdleRadius, kGirdleY, 0.5f);
        const std::vector<Vec3> girdleLow = ring(kGirdleRadius, kGirdleBottomY, 0.5f);
        const Vec3 tableCentre{0.0f, kTableY, 0.0f}, culet{0.0f, kCuletY, 0.0f};
        for (int i = 0; i < kFacets; ++i) {
            const int j = (i + 1) % kFacets;
            const int k = (i + kFacets - 1) % kFacets;
            facet(*m, tableCentre, table[j], table[i], Color::rgba8(225, 248, 255));
            // Crown: the star facet under each table edge, the kite between them.
            facet(*m, table[i], table[j], girdle[i], gemShade(i, 1.0f));
            facet(*m, table[i], girdle[i], girdle[k], gemShade(i + 1, 0.95f));
            // The girdle's thin band, then the pavilion down to the point.
            facet(*m, girdle[k], girdle[i], girdleLow[i], gemShade(i, 0.7f));
            facet(*m, girdle[k], girdleLow[i], girdleLow[k], gemShade(i, 0.7f));
            facet(*m, girdleLow[k], girdleLow[i], culet, gemShade(i + 1, 0.62f));
        }
        return m;
    }();
    return mesh;
}

}  // namespace content::worlds
