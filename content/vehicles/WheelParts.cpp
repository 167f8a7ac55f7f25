#include "content/vehicles/WheelParts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/vehicles/MeshKit.h"
#include "content/vehicles/Sprites.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"

namespace content {

namespace mk = meshkit;
using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
constexpr int kDiskCount = 45;
constexpr int kTyreCount = 9;

// Disk geometry (m), axle along x, face at +x.
constexpr float kRimInner = 0.195f;  // inside of the rim barrel
constexpr float kRimOuter = 0.215f;  // where the tyre's bead sits
constexpr float kRimLip = 0.228f;    // the lip seen around the spokes
constexpr float kHubRadius = 0.055f;
constexpr float kSpokeStart = 0.045f;
constexpr float kSpokeEnd = 0.2f;
constexpr float kFaceX = 0.08f;   // spoke faces
constexpr float kBackX = 0.055f;  // spoke backs
constexpr float kDishEnd = 0.11f;  // turbine disks: the solid inner dish

// One point of a spoke's centre line in the disk plane.
struct SpokeNode {
    float r;          // (m) from the axle
    float a;          // (rad) around it
    float halfWidth;  // (m) across the spoke
};
using SpokePath = std::vector<SpokeNode>;

// The centre lines of every spoke of a design; the mesh and the icon both draw these.
std::vector<SpokePath> spokePaths(const DiskDesign& d) {
    std::vector<SpokePath> out;
    const float step = kTwoPi / static_cast<float>(d.spokes);
    auto curved = [&](float a0, float r0, float twist, float w0, float w1, int nodes) {
        SpokePath p;
        for (int i = 0; i < nodes; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(nodes - 1);
            p.push_back({r0 + (kSpokeEnd - r0) * u, a0 + twist * u * u, w0 + (w1 - w0) * u});
        }
        return p;
    };
    for (int k = 0; k < d.spokes; ++k) {
        const float a = step * static_cast<float>(k);
        switch (d.style) {
            case SpokeStyle::Straight:
                out.push_back(curved(a, kSpokeStart, 0.0f, d.hubHalfWidth, d.rimHalfWidth, 2));
                break;
            case SpokeStyle::Curved:
                out.push_back(curved(a, kSpokeStart, d.twist, d.hubHalfWidth, d.rimHalfWidth, 4));
                break;
            case SpokeStyle::Split: {
                // Two thin bars meeting at the hub and parting towards the rim.
                const float part = std::min(0.35f * step, 0.16f);
                out.push_back({{kSpokeStart, a, d.hubHalfWidth}, {kSpokeEnd, a - part, d.rimHalfWidth}});
                out.push_back({{kSpokeStart, a, d.hubHalfWidth}, {kSpokeEnd, a + part, d.rimHalfWidth}});
                break;
            }
            case SpokeStyle::Forked: {
                // A stem to half way, then a Y to the rim.
                const float mid = 0.5f * (kSpokeStart + kSpokeEnd);
                const float part = std::min(0.3f * step, 0.22f);
                out.push_back({{kSpokeStart, a, d.hubHalfWidth}, {mid, a, d.hubHalfWidth * 0.9f}});
                out.push_back({{mid, a, d.rimHalfWidth}, {kSpokeEnd, a - part, d.rimHalfWidth}});
                out.push_back({{mid, a, d.rimHalfWidth}, {kSpokeEnd, a + part, d.rimHalfWidth}});
                break;
            }
            case SpokeStyle::Turbine:
                out.push_back(curved(a, kDishEnd - 0.01f, d.twist, d.hubHalfWidth, d.rimHalfWidth, 4));
                break;
        }
    }
    return out;
}

// Distance (m) from point p to segment ab, and the position t in [0, 1] along it.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b, float& t) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

Vec2 planePoint(float r, float a) { return {r * std::cos(a), r * std::sin(a)}; }

// Whether the disk's face covers the point at (r, a): hub, dish, spokes or rim.
bool diskCovers(const DiskDesign& d, const std::vector<SpokePath>& paths, float r, float a) {
    if (r <= kHubRadius) return true;
    if (d.style == SpokeStyle::Turbine && r <= kDishEnd) return true;
    if (r >= kRimInner - 0.01f && r <= kRimLip) return true;
    const Vec2 p = planePoint(r, a);
    for (const SpokePath& path : paths) {
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            float t = 0.0f;
            const float dist =
                segmentDistance(p, planePoint(path[i].r, path[i].a), planePoint(path[i + 1].r, path[i + 1].a), t);
            if (dist <= path[i].halfWidth + (path[i + 1].halfWidth - path[i].halfWidth) * t) return true;
        }
    }
    return false;
}

engine::MeshRef buildDiskMesh(int n) {
    const DiskDesign d = diskDesign(n);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Disk_" + std::to_string(n);
    const Color paint{1, 1, 1, 1};
    const Color detail{0.62f, 0.62f, 0.64f, 1};

    // Rim barrel with its lip, a closed cross-section swept around the axle.
    const Vec2 rim[] = {{-0.09f, kRimInner}, {-0.09f, kRimOuter}, {0.07f, kRimOuter},
                        {0.07f, kRimLip},    {0.085f, kRimLip},   {0.085f, kRimInner}};
    mk::addLathe(*mesh, rim, 24, paint, true);
    // Inner face ring where the spokes meet the rim.
    mk::addRingSector(*mesh, kFaceX - 0.004f, kSpokeEnd - 0.012f, kRimOuter, 0.0f, kTwoPi, 24, paint, true);
    // Hub with its centre cap.
    const Vec2 hub[] = {{0.03f, kHubRadius}, {kFaceX + 0.006f, kHubRadius}, {kFaceX + 0.012f, 0.03f},
                        {kFaceX + 0.012f, 0.0f}};
    mk::addLathe(*mesh, hub, 12, detail);
    if (d.style == SpokeStyle::Turbine)
        mk::addRingSector(*mesh, kFaceX - 0.002f, kHubRadius - 0.005f, kDishEnd, 0.0f, kTwoPi, 20, paint, true);

    for (const SpokePath& path : spokePaths(d)) {
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const SpokeNode& a = path[i];
            const SpokeNode& b = path[i + 1];
            // addSpoke runs radially at one angle; a bend between nodes is its twist.
            mk::addSpoke(*mesh, kBackX, kFaceX, a.r, b.r, a.a, a.halfWidth, b.halfWidth, b.a - a.a, paint);
        }
    }
    ++mesh->version;
    return mesh;
}

// Tyre cross-section (x, r) from the inner bead up the -x wall, across the
// tread and down the +x wall; closed back along the bead. The tread points
// are the ones the pattern carves.
struct TyreProfile {
    std::vector<Vec2> points;
    int treadFirst = 0;
    int treadLast = 0;
    float halfWidth = kTyreHalfWidth;
};

TyreProfile tyreProfile(int n) {
    // Race tyres are wider and square-shouldered; Spring is a round balloon; off-road ones bulge.
    const float w = n == 2 ? 0.12f : n == 3 ? 0.11f : kTyreHalfWidth;
    const float shoulder = n == 2 ? 0.006f : n == 8 ? 0.03f : 0.016f;
    const float bulge = n == 3 || n == 7 ? 1.06f : n == 8 ? 1.08f : 1.0f;
    constexpr int kTreadPoints = 9;
    TyreProfile p;
    p.halfWidth = w;
    const float R = kTyreRadius;
    p.points = {{-w * 0.85f, kRimOuter}, {-w * bulge, 0.26f}, {-w * bulge, R - shoulder - 0.02f},
                {-w * 0.97f, R - shoulder}};
    p.treadFirst = static_cast<int>(p.points.size());
    for (int i = 0; i < kTreadPoints; ++i) {
        const float t = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(kTreadPoints - 1);
        p.points.push_back({t * w * 0.88f, R});
    }
    p.treadLast = static_cast<int>(p.points.size()) - 1;
    p.points.insert(p.points.end(), {{w * 0.97f, R - shoulder}, {w * bulge, R - shoulder - 0.02f},
                                     {w * bulge, 0.26f}, {w * 0.85f, kRimOuter}});
    return p;
}

engine::MeshRef buildTyreMesh(int n) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Tyre_" + std::to_string(n);
    const TyreProfile p = tyreProfile(n);
    const Color rubber{0.1f, 0.1f, 0.11f, 1};
    const int treadCount = p.treadLast - p.treadFirst;
    auto carve = [&](int index, float angle, float radius) {
        if (index < p.treadFirst || index > p.treadLast) return radius;
        const float t = -1.0f + 2.0f * static_cast<float>(index - p.treadFirst) / static_cast<float>(treadCount);
        return radius - tyreTreadDepth(n, t, angle);
    };
    mk::addLathe(*mesh, p.points, 40, rubber, true, carve);
    if (tyreHasWhitewall(n)) {
        const Color white{0.93f, 0.93f, 0.9f, 1};
        const float x = p.halfWidth + 0.002f;
        mk::addRingSector(*mesh, x, 0.245f, 0.285f, 0.0f, kTwoPi, 32, white, true);
        mk::addRingSector(*mesh, -x, 0.245f, 0.285f, 0.0f, kTwoPi, 32, white, false);
    }
    ++mesh->version;
    return mesh;
}

float frac(float v) { return v - std::floor(v); }

// Position around the tyre in lug units: lugs per turn times the turn fraction.
float lugs(float a, float count) { return a / kTwoPi * count; }

void fillIcon(engine::Texture& tex, const std::function<Color(float, float)>& colourAt) {
    for (int y = 0; y < tex.height; ++y) {
        for (int x = 0; x < tex.width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(tex.width) * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(tex.height) * 2.0f - 1.0f;
            tex.setPixel(x, y, colourAt(u, v));
        }
    }
    ++tex.version;
}

std::shared_ptr<engine::Material> diskMaterial() {
    static std::shared_ptr<engine::Material> m = [] {
        auto mat = engine::makeMaterial("DiskPaint", Color{0.8f, 0.8f, 0.82f, 1});
        mat->metallic = 0.85f;
        mat->smoothness = 0.7f;
        mat->doubleSided = true;
        return mat;
    }();
    return m;
}

std::shared_ptr<engine::Material> tyreMaterial() {
    static std::shared_ptr<engine::Material> m = [] {
        auto mat = engine::makeMaterial("Rubber", Color{1, 1, 1, 1});
        mat->smoothness = 0.1f;
        return mat;
    }();
    return m;
}

}  // namespace

DiskDesign diskDesign(int n) {
    static constexpr int kCounts[] = {3, 4, 5, 6, 7, 8, 9, 10, 12};
    n = std::clamp(n, 0, kDiskCount - 1);
    DiskDesign d{};
    d.style = static_cast<SpokeStyle>(n % 5);
    d.spokes = kCounts[n / 5];
    // Fewer spokes are broader, so every disk keeps about the same amount of metal.
    const float broad = std::sqrt(5.0f / static_cast<float>(d.spokes));
    switch (d.style) {
        case SpokeStyle::Straight:
            d.hubHalfWidth = 0.022f * broad;
            d.rimHalfWidth = 0.015f * broad;
            break;
        case SpokeStyle::Curved:
            d.hubHalfWidth = 0.016f * broad;
            d.rimHalfWidth = 0.012f * broad;
            d.twist = 0.35f + 0.05f * static_cast<float>(n / 5);
            break;
        case SpokeStyle::Split:
            d.hubHalfWidth = 0.011f * broad;
            d.rimHalfWidth = 0.008f * broad;
            break;
        case SpokeStyle::Forked:
            d.hubHalfWidth = 0.02f * broad;
            d.rimHalfWidth = 0.009f * broad;
            break;
        case SpokeStyle::Turbine:
            d.spokes *= 2;
            d.hubHalfWidth = 0.008f;
            d.rimHalfWidth = 0.007f;
            d.twist = 0.9f - 0.04f * static_cast<float>(n / 5);
            break;
    }
    return d;
}

float tyreTreadDepth(int n, float t, float a) {
    const float at = std::fabs(t);
    switch (n) {
        case 0:  // Summer: three straight grooves round the tyre
            return (std::fabs(t) < 0.13f || std::fabs(at - 0.55f) < 0.13f) ? 0.012f : 0.0f;
        case 1:  // Winter: staggered blocks in a zigzag
            return frac(lugs(a, 16) + 0.5f * at) < 0.3f || std::fabs(at - 0.5f) < 0.1f ? 0.014f : 0.0f;
        case 2:  // Race: slick
            return 0.0f;
        case 3:  // Tarvell: big mud lugs, alternating sides
            return frac(lugs(a, 10) + (t < 0.0f ? 0.0f : 0.5f)) < 0.45f ? 0.03f : 0.0f;
        case 4:  // Michelin: directional chevrons
            return frac(lugs(a, 14) + 0.8f * at) < 0.22f ? 0.012f : 0.0f;
        case 5:  // Autumn: asymmetric, grooves inside and blocks outside
            return t < 0.0f ? (std::fabs(t + 0.5f) < 0.14f ? 0.012f : 0.0f) : (frac(lugs(a, 16)) < 0.3f ? 0.012f : 0.0f);
        case 6:  // StreamSide: two ribs either side of a centre band
            return std::fabs(at - 0.35f) < 0.12f ? 0.01f : 0.0f;
        case 7: {  // Russian: all-terrain checker blocks
            const int across = static_cast<int>(std::floor((t + 1.0f) * 1.5f));
            const int around = static_cast<int>(std::floor(lugs(a, 12)));
            return ((across + around) % 2 == 0) ? 0.02f : 0.0f;
        }
        case 8:  // Spring: fine diagonal sipes
            return frac(lugs(a, 18) + 0.6f * t) < 0.2f ? 0.008f : 0.0f;
        default:
            return 0.0f;
    }
}

bool tyreHasWhitewall(int n) { return n == 6; }

const engine::MeshRef& diskMesh(int n) {
    static std::array<engine::MeshRef, kDiskCount> cache;
    const auto i = static_cast<size_t>(std::clamp(n, 0, kDiskCount - 1));
    if (!cache[i]) cache[i] = buildDiskMesh(static_cast<int>(i));
    return cache[i];
}

const engine::MeshRef& tyreMesh(int n) {
    static std::array<engine::MeshRef, kTyreCount> cache;
    const auto i = static_cast<size_t>(std::clamp(n, 0, kTyreCount - 1));
    if (!cache[i]) cache[i] = buildTyreMesh(static_cast<int>(i));
    return cache[i];
}

engine::SpriteRef drawDiskIcon(int n) {
    const DiskDesign d = diskDesign(n);
    const std::vector<SpokePath> paths = spokePaths(d);
    auto tex = std::make_shared<engine::Texture>("Disk" + std::to_string(n), 64, 64);
    fillIcon(*tex, [&](float u, float v) {
        const float r = std::sqrt(u * u + v * v) * kTyreRadius;
        const float a = std::atan2(v, u);
        if (r > kTyreRadius) return Color{0, 0, 0, 0};
        if (r > kRimLip) return Color{0.12f, 0.12f, 0.13f, 1};
        if (diskCovers(d, paths, r, a)) {
            const float shade = 0.75f + 0.25f * (1.0f - r / kRimLip);
            return Color{shade, shade, shade * 1.02f, 1};
        }
        return Color{0.2f, 0.2f, 0.22f, 1};  // the brake seen through the spokes
    });
    return engine::makeSprite("Disk" + std::to_string(n), tex);
}

engine::SpriteRef drawTyreIcon(int n) {
    const TyreProfile p = tyreProfile(n);
    const float widthShare = p.halfWidth / 0.12f;  // the widest tyre fills the icon
    auto tex = std::make_shared<engine::Texture>("Tyre" + std::to_string(n), 64, 64);
    fillIcon(*tex, [&](float u, float v) {
        // The tread seen from the front: across the icon is across the tyre, up is round it.
        const float t = u / (0.9f * widthShare);
        if (std::fabs(t) > 1.0f) return Color{0, 0, 0, 0};
        const float a = (v + 1.0f) * 0.5f * kPi;  // half a turn from bottom to top
        const float curve = std::sqrt(std::max(0.0f, 1.0f - v * v));
        float shade = 0.18f + 0.14f * curve;
        if (tyreTreadDepth(n, t, a) > 0.0f) shade *= 0.35f;
        if (tyreHasWhitewall(n) && std::fabs(t) > 0.86f) shade = 0.85f;
        return Color{shade, shade, shade * 1.05f, 1};
    });
    return engine::makeSprite("Tyre" + std::to_string(n), tex);
}

void registerWheelParts() {
    for (int n = 0; n < kDiskCount; ++n) {
        engine::Templates::add("Wheels/Prefabs/Disk_" + std::to_string(n), [n](engine::SceneObject& root) {
            auto& renderer = root.addComponent<engine::MeshRenderer>();
            renderer.mesh = diskMesh(n);
            renderer.setSharedMaterial(diskMaterial());
        });
        addSprite("Wheels/Sprites/Disk" + std::to_string(n), [n] { return drawDiskIcon(n); });
    }
    for (int n = 0; n < kTyreCount; ++n) {
        engine::Templates::add("Wheels/Prefabs/Tyre_" + std::to_string(n), [n](engine::SceneObject& root) {
            auto& renderer = root.addComponent<engine::MeshRenderer>();
            renderer.mesh = tyreMesh(n);
            renderer.setSharedMaterial(tyreMaterial());
        });
        addSprite("Wheels/Sprites/Tyre" + std::to_string(n), [n] { return drawTyreIcon(n); });
    }
}

}  // namespace content
