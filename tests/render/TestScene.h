// A small world for the rendering tests and the frame-time figures: rolling
// ground (a 129 x 129 vertex grid with vertex colours, terrain shading) with
// a pond, one car (painted body, glass cabin, four wheels), a few houses, a
// sun that casts shadows, a 3D text, a particle stream, and a driving HUD
// canvas (buttons, a speed read-out, a turned steering wheel, a radial gauge).
#pragma once

#include <cmath>
#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace render_test {

using engine::Color;
using engine::MeshRef;
using engine::Vec2;
using engine::Vec3;

// A triangle whose outward side is the side `outward` points to.
inline void addTriangle(engine::Mesh& m, Vec3 a, Vec3 b, Vec3 c, Color color, Vec3 outward) {
    // The length and sign of this cross product depend on the order of the corners. Its sign
    // against `outward` tells whether they run counter-clockwise as seen from that side.
    Vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, outward) < 0.0f) {
        // Swapping two corners reverses the winding, and negating n keeps the normal in step with
        // it. Callers can therefore pass corners in either order, as long as `outward` is not
        // perpendicular to the true normal.
        std::swap(b, c);
        n = -n;
    }
    // The corners must not lie on one line: the cross product would be zero and normalising it
    // would give NaN normals.
    n = glm::normalize(n);
    // Taken before the pushes, so the indices point at the three vertices added next. Vertices are
    // not shared between triangles, which gives each its own flat normal and colour.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vec3& p : {a, b, c}) m.vertices.push_back({p, n, color, Vec2(0.0f)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// Appends six faces of two triangles each, 36 vertices in all, to whatever the mesh already holds.
// `half` is the distance from the centre to each face, so a half of 2 makes a side of 4.
inline void addBox(engine::Mesh& m, Vec3 center, Vec3 half, Color color) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n(0.0f);
            n[axis] = side;
            // The two axes that span the face, taken cyclically: for axis 1 (y), u is 2 (z) and v
            // is 0 (x).
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            Vec3 corner[4];
            // The signs walk round the edge of the face, so corners 0-1-2 and 0-2-3 share the
            // diagonal 0-2 and cover it once. The walk is the same for both sides, so one of the
            // two would wind inwards if addTriangle did not turn it by n.
            const float su[4] = {-1, 1, 1, -1};
            const float sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                Vec3 p = center;
                p[axis] += side * half[axis];
                p[u] += su[k] * half[u];
                p[v] += sv[k] * half[v];
                corner[k] = p;
            }
            addTriangle(m, corner[0], corner[1], corner[2], color, n);
            addTriangle(m, corner[0], corner[2], corner[3], color, n);
        }
    }
}

inline MeshRef boxMesh(Vec3 half, Color color = {1, 1, 1, 1}) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "box";
    // Centred on the origin, so the position of the object that carries it is the middle of the
    // box.
    addBox(*m, Vec3(0.0f), half, color);
    return m;
}

// A wheel: a cylinder along x.
inline MeshRef wheelMesh(float radius, float width, int segments = 18) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "wheel";
    const Color tyre = Color::rgba8(28, 28, 30);
    const Color rim = Color::rgba8(170, 172, 178);
    // Each segment adds four triangles: two for its strip of tread and one slice of each side
    // disc. With 18 segments that is 72 triangles, each segment turning 20 degrees.
    for (int i = 0; i < segments; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec3 p0(0, radius * std::cos(a0), radius * std::sin(a0));
        const Vec3 p1(0, radius * std::cos(a1), radius * std::sin(a1));
        // The middle of the chord points straight away from the axle, which makes it a valid
        // outward side for both tread triangles.
        const Vec3 out = (p0 + p1) * 0.5f;
        const Vec3 hx(width * 0.5f, 0, 0);
        addTriangle(*m, p0 - hx, p1 - hx, p1 + hx, tyre, out);
        addTriangle(*m, p0 - hx, p1 + hx, p0 + hx, tyre, out);
        // The side discs are fans around the axle's two ends, at -hx and +hx.
        addTriangle(*m, -hx, p0 - hx, p1 - hx, rim, Vec3(-1, 0, 0));
        addTriangle(*m, hx, p0 + hx, p1 + hx, rim, Vec3(1, 0, 0));
    }
    return m;
}

// Ground height of the test world (m).
inline float groundHeight(float x, float z) {
    float h = 1.6f * std::sin(x * 0.045f) * std::cos(z * 0.038f) + 0.6f * std::sin(x * 0.13f + z * 0.09f);
    // A pond to the front left.
    const float d = std::hypot(x + 22.0f, z - 40.0f);
    // A cone-shaped dip: 2.5 m deep at (-22, 40), 1.25 m at 9 m from there, and nothing at the 18
    // m rim, so the ground stays continuous.
    if (d < 18.0f) h -= 2.5f * (1.0f - d / 18.0f);
    // Flat where the car stands.
    const float flat = std::clamp((std::hypot(x, z) - 8.0f) / 10.0f, 0.0f, 1.0f);
    // The factor is 0 within 8 m of the origin, 0.5 at 13 m and 1 from 18 m on. The car's wheels,
    // at most about 7.4 m out where it is first placed, stand on height 0.
    return h * flat;
}

// By default the cells are 2 m wide and the grid runs from -128 to 128 on both axes. `quads` must
// be at least 1, as it divides the size.
inline MeshRef groundMesh(int quads = 128, float size = 256.0f) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "ground";
    const float cell = size / static_cast<float>(quads);
    const float origin = -size * 0.5f;
    for (int j = 0; j <= quads; ++j) {
        for (int i = 0; i <= quads; ++i) {
            const float x = origin + static_cast<float>(i) * cell;
            const float z = origin + static_cast<float>(j) * cell;
            const float h = groundHeight(x, z);
            // Brightens the grass with height: 0.5 at height 0, reaching its limits near -1.67 m
            // and 1.67 m.
            const float t = std::clamp(h * 0.3f + 0.5f, 0.0f, 1.0f);
            const Color grass{0.30f + 0.10f * t, 0.52f + 0.08f * t, 0.22f, 1.0f};
            const Color sand{0.72f, 0.66f, 0.48f, 1.0f};
            // The share of sand: none down to -0.6 m, 0.45 at -0.9 m and all sand from about -1.27
            // m. The beach thus begins a little above the pond's surface.
            const float s = std::clamp((-h - 0.6f) * 1.5f, 0.0f, 1.0f);
            const Color c{grass.r + (sand.r - grass.r) * s, grass.g + (sand.g - grass.g) * s,
                          grass.b + (sand.b - grass.b) * s, 1.0f};
            // The upward normal is a placeholder until recalculateNormals runs. The texture
            // coordinates count cells, not metres.
            m->vertices.push_back({Vec3(x, h, z), Vec3(0, 1, 0), c, Vec2(static_cast<float>(i), static_cast<float>(j))});
        }
    }
    // A row has one more vertex than it has quads.
    const auto row = static_cast<std::uint32_t>(quads + 1);
    for (int j = 0; j < quads; ++j) {
        for (int i = 0; i < quads; ++i) {
            const std::uint32_t a = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            // Both triangles wind so that their cross product points up, the same convention
            // addTriangle keeps. With 128 quads, the cell i = 1, j = 2 has a = 259 and its
            // neighbour in the next row is 388.
            m->indices.insert(m->indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    }
    // Must come after the indices are filled in, since they say which triangles meet at a vertex.
    // Neighbouring cells share vertices here, unlike in the boxes.
    m->recalculateNormals();
    return m;
}

// Returns the new component so that callers can go on setting it up, as build does to turn off the
// water's shadow and to keep the car's body.
inline engine::MeshRenderer& addRenderer(engine::SceneObject& o, MeshRef mesh, engine::MaterialRef material) {
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.setSharedMaterial(std::move(material));
    return r;
}

// Handles that tests use to move or change parts of the world. The raw pointers refer to things
// made in the scene and do not keep them alive; they are null until build runs.
struct TestWorld {
    engine::SceneObject* camera = nullptr;
    engine::SceneObject* sun = nullptr;
    engine::SceneObject* car = nullptr;
    engine::MeshRenderer* body = nullptr;
    engine::SceneObject* text = nullptr;
    engine::ParticleEmitter* sparks = nullptr;
    engine::SceneObject* hud = nullptr;
    engine::SceneObject* gasButton = nullptr;
    engine::SceneObject* steeringWheel = nullptr;
    MeshRef ground;

    // The camera, the sign and the sparks are placed relative to this, so changing it moves the
    // whole view along with the car.
    static constexpr float kCarZ = 6.0f;

    void build(engine::Scene& scene, bool withHud = true) {
        using engine::Material;
        camera = &scene.createObject("Main Camera");
        camera->setTag("MainCamera");
        // Nine metres behind the car. Pitched down 11 degrees, the line of sight drops about 1.75
        // m over that distance and passes the car at a height near 1.45 m, within the cabin.
        camera->setLocalPosition({0.0f, 3.2f, kCarZ - 9.0f});
        camera->setLocalRotation(engine::eulerDegrees(11.0f, 0.0f, 0.0f));
        auto& cam = camera->addComponent<engine::Camera>();
        cam.farClip = 600.0f;

        sun = &scene.createObject("Sun");
        sun->setLocalRotation(engine::eulerDegrees(50.0f, -35.0f, 0.0f));
        auto& light = sun->addComponent<engine::Light>();
        light.castShadows = true;

        ground = groundMesh();
        auto& g = scene.createObject("Ground");
        addRenderer(g, ground, engine::makeMaterial("Ground", {1, 1, 1, 1}, Material::Shading::Terrain));

        auto& pond = scene.createObject("Water");
        // The x and z must match the centre of the dip in groundHeight. The bed there lies at
        // about -2.2 m, well below this surface.
        pond.setLocalPosition({-22.0f, -0.9f, 40.0f});
        auto water = engine::makeMaterial("Water", Color::rgba8(30, 80, 110, 200), Material::Shading::Water);
        addRenderer(pond, boxMesh({17.0f, 0.01f, 17.0f}), water).castShadows = false;

        car = &scene.createObject("Car");
        // Body, cabin and wheels are children, so moving this one object moves the whole car.
        car->setLocalPosition({0.0f, 0.0f, kCarZ});
        auto& bodyObject = car->createChild("Body");
        auto paint = engine::makeMaterial("Paint", Color::rgba8(200, 30, 36));
        paint->metallic = 0.6f;
        paint->smoothness = 0.8f;
        body = &addRenderer(bodyObject, boxMesh({0.95f, 0.35f, 2.1f}), paint);
        bodyObject.setLocalPosition({0.0f, 0.75f, 0.0f});
        auto& cabin = car->createChild("Cabin");
        cabin.setLocalPosition({0.0f, 1.35f, -0.2f});
        auto glass = engine::makeMaterial("Glass", Color{0.55f, 0.65f, 0.75f, 0.35f});
        glass->smoothness = 0.95f;
        addRenderer(cabin, boxMesh({0.8f, 0.28f, 1.1f}), glass);
        // One mesh and one material serve all four wheels, so a change to either shared object
        // concerns them all.
        const MeshRef wheel = wheelMesh(0.36f, 0.26f);
        auto rubber = engine::makeMaterial("Wheel", {1, 1, 1, 1});
        rubber->smoothness = 0.2f;
        int k = 0;
        for (float x : {-0.88f, 0.88f}) {
            for (float z : {-1.35f, 1.35f}) {
                auto& w = car->createChild("Wheel" + std::to_string(k++));
                // The height equals the wheel's radius, so the tyres just touch the ground at
                // height 0.
                w.setLocalPosition({x, 0.36f, z});
                addRenderer(w, wheel, rubber);
            }
        }

        // Houses along the road.
        auto wall = engine::makeMaterial("Wall", Color::rgba8(225, 215, 190));
        auto roof = engine::makeMaterial("Roof", Color::rgba8(150, 60, 45));
        for (int i = 0; i < 6; ++i) {
            auto& house = scene.createObject("House" + std::to_string(i));
            const float side = i % 2 ? 1.0f : -1.0f;
            // The integer division puts the houses in facing pairs, 18 m apart: house 3 stands at
            // x = 16, z = 38.
            house.setLocalPosition({side * 16.0f, 0.0f, 20.0f + 18.0f * static_cast<float>(i / 2)});
            auto& walls = house.createChild("Walls");
            walls.setLocalPosition({0, 2.0f, 0});
            addRenderer(walls, boxMesh({3.0f, 2.0f, 4.0f}), wall);
            auto& top = house.createChild("Roof");
            // The walls reach 4 m and the roof spans 4.0 to 4.8 m, so it rests on them.
            top.setLocalPosition({0, 4.4f, 0});
            addRenderer(top, boxMesh({3.3f, 0.4f, 4.3f}), roof);
        }

        text = &scene.createObject("Sign");
        text->setLocalPosition({0.0f, 5.0f, kCarZ + 22.0f});
        auto& tm = text->addComponent<engine::TextMesh>("DRIVEWRIGHT", 2.2f);
        tm.color = Color::rgba8(245, 196, 64);
        tm.bold = true;

        auto& sparkObject = scene.createObject("Sparks");
        sparkObject.setLocalPosition({3.0f, 0.6f, kCarZ + 3.0f});
        sparks = &sparkObject.addComponent<engine::ParticleEmitter>();
        sparks->rate = 60.0f;
        sparks->particleLifetime = 1.5f;
        // Against the gravity below, a particle without spread climbs for 1 s to about 1 m, then
        // is falling again when its 1.5 s end.
        sparks->velocity = {0.0f, 2.0f, 0.0f};
        sparks->velocitySpread = 1.0f;
        sparks->gravity = {0.0f, -2.0f, 0.0f};
        sparks->startColor = Color{1.0f, 0.85f, 0.3f, 1.0f};
        sparks->endColor = Color{1.0f, 0.4f, 0.1f, 0.0f};
        sparks->startSize = 0.25f;
        sparks->endSize = 0.05f;
        sparks->additive = true;

        // Without the HUD, the pointers hud, gasButton and steeringWheel stay null.
        if (withHud) buildHud(scene);
    }

    void buildHud(engine::Scene& scene) {
        hud = &scene.createObject("Hud");
        hud->addComponent<engine::RectTransform>().stretch();
        hud->addComponent<engine::Canvas>();
        // Anchors are fractions of the parent with y running downwards: {0.5, 0} is the middle of
        // the top edge and {1, 1} the bottom right corner. The object is returned so that children
        // and buttons can be added to it.
        auto image = [&](engine::SceneObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size, Color color) -> engine::SceneObject& {
            auto& o = parent.createChild(name);
            o.addComponent<engine::RectTransform>().place(anchor, pos, size);
            o.addComponent<engine::UiImage>().color = color;
            return o;
        };
        auto label = [&](engine::SceneObject& parent, const char* name, const char* s, Vec2 anchor, Vec2 pos, Vec2 size,
                         float fontSize) {
            auto& o = parent.createChild(name);
            o.addComponent<engine::RectTransform>().place(anchor, pos, size);
            o.addComponent<engine::UiText>(s, fontSize);
        };
        auto& top = image(*hud, "TopBar", {0.5f, 0.0f}, {0, 30}, {1280, 60}, Color{0.05f, 0.07f, 0.1f, 0.6f});
        label(top, "Money", "$ 12 450", {0, 0.5f}, {110, 0}, {200, 40}, 28);
        label(top, "Job", "Deliver the crates to the farm", {0.5f, 0.5f}, {0, 0}, {600, 40}, 24);
        auto& pause = image(top, "Pause", {1, 0.5f}, {-40, 0}, {48, 48}, Color{1, 1, 1, 0.85f});
        pause.addComponent<engine::UiButton>();
        gasButton = &image(*hud, "Gas", {1, 1}, {-110, -110}, {150, 150}, Color::rgba8(70, 190, 90, 220));
        gasButton->addComponent<engine::UiButton>();
        label(*gasButton, "GasLabel", "GAS", {0.5f, 0.5f}, {0, 0}, {150, 50}, 32);
        auto& brake = image(*hud, "Brake", {1, 1}, {-280, -90}, {130, 110}, Color::rgba8(200, 70, 60, 220));
        brake.addComponent<engine::UiButton>();
        label(brake, "BrakeLabel", "BRAKE", {0.5f, 0.5f}, {0, 0}, {130, 50}, 26);
        steeringWheel = &image(*hud, "SteeringWheel", {0, 1}, {150, -150}, {220, 220}, Color{1, 1, 1, 0.35f});
        // The spoke is a child of the wheel and turns with it, so the canvas has rotated
        // rectangles to draw.
        steeringWheel->setLocalRotation(engine::eulerDegrees(0, 0, 30.0f));
        image(*steeringWheel, "Spoke", {0.5f, 0.5f}, {0, 0}, {200, 24}, Color{0.1f, 0.1f, 0.1f, 0.9f});
        auto& gauge = image(*hud, "Rpm", {0.5f, 1.0f}, {0, -80}, {120, 120}, Color::rgba8(245, 196, 64, 230));
        // image() has just added this component, so the lookup finds it.
        auto* g = gauge.getComponent<engine::UiImage>();
        g->fillMethod = engine::UiImage::FillMethod::Radial360;
        // Fills 65 percent of the circle, that is 234 degrees.
        g->fillAmount = 0.65f;
        label(*hud, "Speed", "87 km/h", {0.5f, 1.0f}, {0, -170}, {300, 60}, 44);
    }
};

}  // namespace render_test
