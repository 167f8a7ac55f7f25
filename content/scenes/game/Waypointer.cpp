// The waypointer: a thick arrow floating in front of the driving camera,
// above the road's horizon in every camera mode, that turns to point at the
// goal, with the distance to the goal on the HUD just under it. The plane the
// arrow turns in is tilted towards the camera (as a compass card held up to
// the eye), so that the arrow shows its face whichever way it points: ahead
// it points up the screen, behind down it, and sideways across.
//
//   GameCamera/WaypointerTilt                   the tilted plane
//   GameCamera/WaypointerTilt/Waypointer        the pivot (WaypointerScript)
//   GameCamera/WaypointerTilt/Waypointer/Arrow  the model, unlit: its faces carry their own shade
//   UIPage/WaypointerDistance                   "120 m" on a dim backing
#include <array>
#include <memory>

#include "content/scenes/game/GameSceneParts.h"
#include "content/ui/UiBuilder.h"
#include "game/world/WaypointerScript.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehicleCamera.h"

namespace content::gamescene {

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr Vec3 kPivot{0.0f, 1.55f, 6.0f};    // (m) in the camera's frame: ahead, over the horizon, under the hint line
constexpr float kScale = 0.8f;               // of the arrow's model: big enough to read, small enough to see past
constexpr float kTilt = -45.0f;              // (degrees) the plane's far side raised
constexpr float kThickness = 0.16f;          // (m)
const Color kTop = Color::rgba8(255, 204, 48);
const Color kSide = Color::rgba8(214, 120, 24);
const Color kBottom = Color::rgba8(120, 64, 16);
const Color kRim = Color::rgba8(40, 24, 8);

// The arrow's outline in its own plane (x across, z forwards), anticlockwise
// seen from above: the shaft and the head.
constexpr std::array<Vec2, 7> kOutline{{
    {-0.17f, -0.55f}, {0.17f, -0.55f}, {0.17f, 0.0f}, {0.42f, 0.0f}, {0.0f, 0.6f}, {-0.42f, 0.0f}, {-0.17f, 0.0f}}};

void addVertex(engine::Mesh& m, Vec3 p, Vec3 n, Color c) {
    engine::Vertex v;
    v.position = p;
    v.normal = n;
    v.color = c;
    m.vertices.push_back(v);
}

void addTriangle(engine::Mesh& m, Vec3 a, Vec3 b, Vec3 c, Color color) {
    const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    addVertex(m, a, n, color);
    addVertex(m, b, n, color);
    addVertex(m, c, n, color);
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// The outline extruded kThickness, with a darker rim round the top face so
// that the arrow stands out against a bright sky or a sunny road.
engine::MeshRef arrowMesh() {
    static const engine::MeshRef mesh = [] {
        auto m = std::make_shared<engine::Mesh>();
        m->name = "WaypointerArrow";
        const float h = kThickness * 0.5f;
        const auto top = [&](Vec2 p) { return Vec3(p.x, h, p.y); };
        const auto bottom = [&](Vec2 p) { return Vec3(p.x, -h, p.y); };
        // Top and bottom: the shaft's quad and the head's triangle (the outline is not convex).
        const auto face = [&](int a, int b, int c, bool up) {
            if (up) {
                addTriangle(*m, top(kOutline[a]), top(kOutline[c]), top(kOutline[b]), kTop);
            } else {
                addTriangle(*m, bottom(kOutline[a]), bottom(kOutline[b]), bottom(kOutline[c]), kBottom);
            }
        };
        for (const bool up : {true, false}) {
            face(0, 1, 2, up);
            face(0, 2, 6, up);
            face(3, 4, 5, up);
        }
        // The sides, and a thin rim just above the top face's edge.
        for (size_t i = 0; i < kOutline.size(); ++i) {
            const Vec2 a = kOutline[i], b = kOutline[(i + 1) % kOutline.size()];
            addTriangle(*m, bottom(a), top(a), top(b), kSide);
            addTriangle(*m, bottom(a), top(b), bottom(b), kSide);
            const Vec2 along = glm::normalize(b - a);
            const Vec2 out{along.y, -along.x};
            const float w = 0.035f;
            const Vec3 a0 = top(a) + Vec3(0.0f, 0.002f, 0.0f), b0 = top(b) + Vec3(0.0f, 0.002f, 0.0f);
            const Vec3 a1 = a0 - Vec3(out.x, 0.0f, out.y) * w, b1 = b0 - Vec3(out.x, 0.0f, out.y) * w;
            addTriangle(*m, a0, b1, b0, kRim);
            addTriangle(*m, a0, a1, b1, kRim);
        }
        return m;
    }();
    return mesh;
}

}  // namespace

void buildWaypointer(engine::VehicleCamera& camera, engine::SceneObject& page) {
    engine::SceneObject& cam = camera.object();
    engine::SceneObject& tilt = cam.createChild("WaypointerTilt");
    tilt.setLocalPosition(kPivot);
    tilt.setLocalRotation(engine::eulerDegrees(kTilt, 0.0f, 0.0f));
    engine::SceneObject& pivot = tilt.createChild("Waypointer");
    engine::SceneObject& arrow = pivot.createChild("Arrow");
    arrow.setLocalScale(engine::Vec3(kScale));
    auto& r = arrow.addComponent<engine::MeshRenderer>();
    r.mesh = arrowMesh();
    r.setSharedMaterial(
        engine::makeMaterial("Waypointer", Color::rgba8(255, 255, 255), engine::Material::Shading::Unlit));
    r.castShadows = false;
    auto& script = pivot.addComponent<game::WaypointerScript>();

    // Where the chase view has it; the script keeps it under the arrow in every view.
    const engine::Color backing = engine::Color::rgba8(8, 10, 16, 150);
    engine::SceneObject& label = makePanel(page, "WaypointerDistance", anchor::Top, {0, 300}, {104, 30}, &backing);
    label.getComponent<engine::UiImage>()->raycastTarget = false;
    engine::UiText& text = makeText(label, "Text", "", anchor::Center, {0, 0}, {104, 30}, 20, kAccent);
    text.bold = true;
    label.setActive(false);
    script.distanceLabel = label.getComponent<engine::RectTransform>();
    script.distanceText = &text;
    script.camera = cam.getComponent<engine::Camera>();
    script.labelDrop = 0.65f;
}

}  // namespace content::gamescene
