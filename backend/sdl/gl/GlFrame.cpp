/*
 * Flattens the loaded scenes into the lists that one frame is drawn from. gatherScene() fills the
 * view from the render settings and the main camera, and only then lets Walker go down the object
 * trees, since culling, distances and detail levels depend on the camera. Walker sorts the active
 * components it knows into lists and carries the correction from step poses to drawn poses down to
 * the children. Last, the lists are put in drawing order. They hold bare pointers into the scene,
 * materials and mesh cache, so they must be used before those go away.
 */
#include "backend/sdl/gl/GlFrame.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StepPoses.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"

namespace backend::gl {

namespace {

using engine::Vec3;
using engine::Vec4;

engine::Vec3 rgb(const engine::Color& c) { return {c.r, c.g, c.b}; }

// The six planes of the view volume (inside: dot(plane.xyz, p) + plane.w >= 0).
struct Frustum {
    Vec4 planes[6];
    // glm stores columns, so r0 to r3 collect the rows of m. A point is inside when -w <= x <= w
    // in clip space, and x >= -w is the same as dot(r3 + r0, p) >= 0; y and z follow likewise.
    explicit Frustum(const engine::Mat4& m) {
        const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        // At unit length the plane equation gives a distance in world units, which sees() compares
        // with a radius.
        for (Vec4& p : planes) {
            const float len = glm::length(Vec3(p));
            if (len > 0.0f) p /= len;
        }
    }
    // Rejects a sphere only when it lies wholly behind one plane: radius 2 at distance -1 is kept,
    // at -3 dropped. Near the corners it may keep one that is outside, which costs time but loses
    // nothing.
    bool sees(const Vec3& c, float r) const {
        for (const Vec4& p : planes) {
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        }
        return true;
    }
};

const engine::Material& defaultMaterial() {
    static const engine::Material m = [] {
        engine::Material d;
        d.name = "Default";
        d.color = engine::Color::rgba8(200, 200, 200);
        return d;
    }();
    return m;
}

struct Walker {
    MeshCache& meshes;
    TextureCache& textures;
    FrameScene& out;
    const Frustum* frustum;
    bool wantShadows;
    float interpolation;
    bool haveSun = false;

    // ride: the move from the world poses of this part of the tree to where
    // it is drawn (the drawn pose of the nearest object above moved by the
    // steps); nullptr where they are the same.
    void visit(engine::SceneObject& o, const engine::Mat4* ride) {
        if (!o.activeInHierarchy()) return;
        engine::Mat4 own;
        // A moved body replaces the correction it inherits instead of adding to it. own lives in
        // this call's stack frame, which outlasts the visits to the children that use its address.
        if (o.movedBySteps()) {
            // A body's own drawn pose, whatever its parents' are.
            ride = engine::drawnCorrection(o, interpolation, own) ? &own : nullptr;
            DrawnBody b;
            b.object = &o;
            b.position = o.worldPosition();
            b.rotation = o.worldRotation();
            if (ride) {
                b.position = Vec3(own * Vec4(b.position, 1.0f));
                b.rotation = glm::normalize(glm::quat_cast(glm::mat3(own)) * b.rotation);
            }
            out.bodies.push_back(b);
        }
        bool canvas = false;
        for (const auto& owned : o.components()) {
            engine::Component* c = owned.get();
            if (auto* cv = dynamic_cast<engine::Canvas*>(c)) {
                // The UI pass walks a canvas's tree; nested canvases draw as part of it.
                canvas = true;
                // The flag is set for a disabled canvas too, so its children are not walked as
                // ordinary scene objects either.
                if (cv->isActiveAndEnabled()) out.canvases.push_back(cv);
                continue;
            }
            if (!c->isActiveAndEnabled()) continue;
            if (auto* mr = dynamic_cast<engine::MeshRenderer*>(c)) {
                addRenderer(o, *mr, ride);
            } else if (auto* light = dynamic_cast<engine::Light*>(c)) {
                addLight(o, *light, ride);
            } else if (auto* pe = dynamic_cast<engine::ParticleEmitter*>(c)) {
                out.emitters.push_back(pe);
            } else if (auto* tm = dynamic_cast<engine::TextMesh*>(c)) {
                out.texts.push_back(tm);
            }
        }
        if (canvas) return;
        for (size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i), ride);
    }

    void addRenderer(engine::SceneObject& o, engine::MeshRenderer& mr, const engine::Mat4* ride) {
        const GpuMesh* g = meshes.get(mr.mesh);
        if (!g) {
            mr.setVisible(false);
            return;
        }
        const engine::Material* m = mr.drawnMaterial();
        if (!m) m = &defaultMaterial();
        DrawItem item;
        item.mesh = g;
        item.material = m;
        item.model = ride ? *ride * o.localToWorld() : o.localToWorld();
        const glm::mat3 basis(item.model);
        // A negative determinant means an odd number of mirrored axes, which turns the triangles'
        // winding round.
        item.mirrored = glm::determinant(basis) < 0.0f;
        // Keeps normals at right angles to the surface under uneven scale: a scale of (2, 1, 1)
        // gives factors (0.5, 1, 1).
        item.normalMatrix = glm::transpose(glm::inverse(basis));
        const Vec3 localCenter = (g->boundsMin + g->boundsMax) * 0.5f;
        // The largest axis scale, so the sphere still covers the mesh: a radius of 1 under scale
        // (1, 3, 1) becomes 3.
        const float scale = std::max({glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2])});
        item.center = Vec3(item.model * Vec4(localCenter, 1.0f));
        item.radius = glm::length(g->boundsMax - localCenter) * scale;
        item.distance = glm::length(item.center - out.view.cameraPos);
        item.kind = surfaceKind(*m);
        item.texture = m->texture ? textures.get(m->texture) : 0;
        item.castShadows = mr.castShadows;
        item.receiveShadows = mr.receiveShadows;
        item.doubleSided = m->doubleSided;
        item.fog = m->shading != engine::Material::Shading::Sky;
        const bool transparent = item.kind == SurfaceKind::Water || m->transparent || m->color.a < 0.999f;
        // Done before the view test, since an object outside the picture can throw its shadow into
        // it. The ranges set below do not reach this copy.
        if (wantShadows && item.castShadows && !transparent) out.casters.push_back(item);
        bool seen = frustum && frustum->sees(item.center, item.radius);
        if (seen) {
            // An index and not a pointer, because out.ranges is shared by the whole frame and may
            // move as it grows.
            item.rangeBegin = static_cast<std::uint32_t>(out.ranges.size());
            if (g->chunks.empty()) {
                out.ranges.push_back({0, g->indexCount});
            } else {
                // Only the chunks in view, simpler further away; neighbours in the
                // index buffer are drawn together.
                for (const MeshChunk& c : g->chunks) {
                    const Vec3 localMid = (c.boundsMin + c.boundsMax) * 0.5f;
                    const Vec3 mid = Vec3(item.model * Vec4(localMid, 1.0f));
                    const float r = glm::length(c.boundsMax - localMid) * scale;
                    if (!frustum->sees(mid, r)) continue;
                    // Distance to the chunk's sphere, not to its middle; negative when the camera
                    // is inside.
                    const float away = glm::length(mid - out.view.cameraPos) - r;
                    const int level = chunkLevel(away);
                    const GLsizei first = c.lodFirst[level];
                    const GLsizei count = c.lodCount[level];
                    if (count == 0) continue;
                    // The first test keeps a chunk from being joined to the previous item's last
                    // range. A range {0, 300} followed by a chunk at 300 with 300 indices becomes
                    // {0, 600}.
                    if (out.ranges.size() > item.rangeBegin && out.ranges.back().first + out.ranges.back().count == first) {
                        out.ranges.back().count += count;
                    } else {
                        out.ranges.push_back({first, count});
                    }
                }
            }
            item.rangeCount = static_cast<std::uint32_t>(out.ranges.size()) - item.rangeBegin;
            seen = item.rangeCount > 0;
        }
        mr.setVisible(seen);
        if (!seen) return;
        (transparent ? out.transparent : out.opaque).push_back(item);
    }

    void addLight(engine::SceneObject& o, const engine::Light& light, const engine::Mat4* ride) {
        const Vec3 color = rgb(light.color) * light.intensity;
        Vec3 position = o.worldPosition();
        Vec3 forward = o.forward();
        if (ride) {
            position = Vec3(*ride * Vec4(position, 1.0f));
            forward = glm::mat3(*ride) * forward;
        }
        if (light.kind == engine::Light::Kind::Directional) {
            // The first active directional light met in the walk is the sun and replaces the
            // default from gatherScene(); later ones are ignored.
            if (haveSun) return;
            haveSun = true;
            out.view.sunDirection = -glm::normalize(forward);
            out.view.sunColor = color;
            out.view.sunCastsShadows = light.castShadows;
            return;
        }
        PointLightData p;
        p.position = position;
        p.range = std::max(light.range, 0.01f);
        p.color = color;
        p.direction = glm::normalize(forward);
        // The cosine of half the cone angle, so a spotAngle of 60 gives cos 30 = 0.866. The clamp
        // keeps the half angle between 0.5 and 89.5 degrees, where the cosine stays above zero.
        if (light.kind == engine::Light::Kind::Spot) p.spotCos = std::cos(glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f));
        p.distance = glm::length(p.position - out.view.cameraPos);
        // Lights whose reach ends before the view begins light nothing seen.
        if (frustum && !frustum->sees(p.position, p.range)) return;
        out.allPoints.push_back(p);
    }
};

}  // namespace

// Items refer to ranges by index, so these lists are emptied together. Clearing keeps each
// vector's capacity, which saves allocations from frame to frame.
void FrameScene::clear() {
    view.points.clear();
    opaque.clear();
    transparent.clear();
    casters.clear();
    ranges.clear();
    emitters.clear();
    texts.clear();
    canvases.clear();
    allPoints.clear();
    bodies.clear();
}

// Sky shares Unlit; addRenderer() reads the shading itself to leave fog off for it.
SurfaceKind surfaceKind(const engine::Material& m) {
    switch (m.shading) {
        case engine::Material::Shading::Lit: return SurfaceKind::Lit;
        case engine::Material::Shading::Terrain: return SurfaceKind::Terrain;
        case engine::Material::Shading::Water: return SurfaceKind::Water;
        case engine::Material::Shading::Unlit:
        case engine::Material::Shading::Sky: return SurfaceKind::Unlit;
    }
    return SurfaceKind::Lit;
}

void gatherScene(engine::Engine& engine, MeshCache& meshes, TextureCache& textures, bool wantShadows,
                 float interpolation, FrameScene& out) {
    out.clear();
    out.interpolation = interpolation;
    FrameView& v = out.view;
    std::vector<PointLightData> keep = std::move(v.points);  // keeps its capacity
    // Everything else goes back to its defaults, so nothing of the last frame's camera survives
    // when there is none now.
    v = FrameView{};
    v.points = std::move(keep);

    // The default sun: high in the south-west, warm white.
    v.sunDirection = -(engine::eulerDegrees(50.0f, -30.0f, 0.0f) * Vec3(0, 0, 1));
    v.sunColor = Vec3(1.0f, 0.97f, 0.9f);
    v.sunCastsShadows = true;

    v.ambient = rgb(engine::RenderSettings::ambient);
    v.fog = engine::RenderSettings::fog;
    v.fogColor = rgb(engine::RenderSettings::fogColor);
    v.fogDensity = v.fog ? std::max(engine::RenderSettings::fogDensity, 0.0f) : 0.0f;
    v.skyTop = rgb(engine::RenderSettings::skyTop);
    v.skyHorizon = rgb(engine::RenderSettings::skyHorizon);
    v.snowAmount = engine::RenderSettings::getGlobalFloat("_Snow_Amount", 0.0f);
    v.season = engine::RenderSettings::getGlobalFloat("_Season", 0.0f);
    const engine::TextureRef snowTex = engine::RenderSettings::getGlobalTexture("_SnowTex");
    v.snowTexture = snowTex ? textures.get(snowTex) : 0;
    v.time = engine::Time::time();

    const engine::Camera* camera = engine::Camera::main();
    if (camera) {
        const engine::SceneObject& co = camera->object();
        v.hasCamera = true;
        v.view = camera->viewMatrix();
        v.projection = camera->projectionMatrix();
        v.cameraPos = co.worldPosition();
        v.cameraForward = glm::normalize(co.forward());
        v.cameraRight = glm::normalize(co.right());
        v.cameraUp = glm::normalize(co.up());
        // A camera carried by a moving body sees from where the body is drawn.
        engine::Mat4 ride;
        if (engine::drawnCorrectionOfTree(co, interpolation, ride)) {
            // A body drawn at ride * p is then seen at view * inverse(ride) * ride * p = view * p,
            // so what rides with the camera stays still in the picture.
            v.view = v.view * glm::inverse(ride);
            const glm::mat3 turn(ride);
            v.cameraPos = Vec3(ride * Vec4(v.cameraPos, 1.0f));
            v.cameraForward = glm::normalize(turn * v.cameraForward);
            v.cameraRight = glm::normalize(turn * v.cameraRight);
            v.cameraUp = glm::normalize(turn * v.cameraUp);
        }
        v.viewProj = v.projection * v.view;
        v.fieldOfView = camera->fieldOfView;
        v.aspect = camera->aspect();
        v.nearClip = camera->nearClip;
        v.farClip = camera->farClip;
        v.clearColor = camera->clearColor;
        // The share of fog at the far clip distance: density 0.002 and farClip 1000 give 1 -
        // exp(-2) = 0.86.
        v.horizonFog = v.fog ? 1.0f - std::exp(-v.fogDensity * v.farClip) : 0.0f;
    }

    const Frustum frustum(v.viewProj);
    // With no camera the frustum is null, so no mesh is seen or casts a shadow, while lights,
    // texts, emitters and canvases are still gathered.
    Walker walker{meshes, textures, out, camera ? &frustum : nullptr, wantShadows && camera != nullptr, interpolation};
    engine.forEachLoadedScene([&](const engine::Scene& s) {
        for (size_t i = 0; i < s.rootCount(); ++i) walker.visit(*s.root(i), nullptr);
    });

    // Opaque: by shading (few program switches), then front to back (the depth test rejects hidden pixels early).
    std::sort(out.opaque.begin(), out.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.distance < b.distance;
    });
    // Transparent: back to front, so that nearer glass blends over farther water.
    std::sort(out.transparent.begin(), out.transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    // The nearest small lights.
    const size_t n = std::min(out.allPoints.size(), static_cast<size_t>(kMaxPointLights));
    // Only the first n need to be in order; the rest stay unsorted behind them and are not copied.
    std::partial_sort(out.allPoints.begin(), out.allPoints.begin() + static_cast<ptrdiff_t>(n), out.allPoints.end(),
                      [](const PointLightData& a, const PointLightData& b) { return a.distance < b.distance; });
    v.points.assign(out.allPoints.begin(), out.allPoints.begin() + static_cast<ptrdiff_t>(n));
    // Stable, so canvases with equal sortOrder keep the order of the walk and do not swap from
    // frame to frame.
    std::stable_sort(out.canvases.begin(), out.canvases.end(),
                     [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortOrder < b->sortOrder; });
}

}  // namespace backend::gl
