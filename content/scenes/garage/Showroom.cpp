// The showroom: a round hall 48 m across with the cars of the default car
// table on stands in a ring (radius 15 m), each lit from above, and the
// tuning podium in the middle. Car i stands at heading i × 360° / n (0 along
// +z), its nose turned towards the middle and 35° aside so that the camera,
// looking out from the middle, sees it three-quarters from the front; car
// i + 1 is to the right of car i.
//
// Each car is the showroom model "Vehicles/<car>Customize", renamed after the
// car. The parts a tap answers on lie on the "Showroom" layer, four levels
// under the model's root (the tap finds the car by climbing four parents):
//   <car>                         the model (VehicleCustomizer)
//     TapAreas / Drive / Shape / <car>              the body's box: drive it
//     TapAreas / Tune / TuneSign / <car>Customize   the TUNE sign's box: tune it
// The TUNE sign stands on the stand's front edge, left of the car as seen
// from the camera, and faces the camera.
//
// The camera rig's poses: car i is viewed from 7.2 m towards the middle at
// eye height, the way to car i + 1 passes half-way round; the garage opens
// from above the podium. The tuning view is where the orbit round the podium
// starts (yaw 0, pitch 7°, 6.5 m), so the first drag does not jump.
#include <cmath>
#include <string>
#include <vector>

#include "content/Layers.h"
#include "content/scenes/garage/GarageBuild.h"
#include "content/vehicles/CarLooks.h"
#include "content/vehicles/MeshKit.h"
#include "content/worlds/WorldAtmosphere.h"
#include "game/vehicle/DefaultCarTable.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Templates.h"

namespace content::garagescene {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

constexpr float kRoomRadius = 24.0f;    // (m)
constexpr float kRoomHeight = 7.0f;     // (m)
constexpr float kRingRadius = 15.0f;    // (m) stand centres
constexpr float kStandRadius = 2.9f;    // (m)
constexpr float kStandHeight = 0.3f;    // (m)
constexpr float kPodiumRadius = 3.4f;   // (m)
constexpr float kPodiumHeight = 0.35f;  // (m)
constexpr float kViewDistance = 7.2f;   // (m) from a viewing point to its car
constexpr float kEyeHeight = 1.95f;     // (m) the camera's height at a viewing point
constexpr float kRigToCamera = 0.8f;    // (m) the camera above its rig
constexpr float kCarTurn = 35.0f;       // (degrees) of the nose from the middle
constexpr float kOrbitDistance = 6.5f;  // (m) the tuning orbit's radius (CameraController::distance)

// The point at heading h (degrees) and radius r, at height y.
Vec3 around(float r, float h, float y) {
    const float a = glm::radians(h);
    return {r * std::sin(a), y, r * std::cos(a)};
}

engine::MeshRenderer& draw(SceneObject& o, const engine::MeshRef& mesh, const engine::MaterialRef& material,
                           bool shadows = true) {
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.setSharedMaterial(material);
    r.castShadows = shadows;
    return r;
}

engine::MaterialRef lit(const char* name, float smoothness = 0.3f) {
    engine::MaterialRef m = engine::makeMaterial(name, Color{1, 1, 1, 1});
    m->smoothness = smoothness;
    return m;
}

// The glowing strips of the walls and the ceiling's light ring.
engine::MeshRef lightStripsMesh() {
    static const engine::MeshRef mesh = [] {
        auto m = std::make_shared<engine::Mesh>();
        m->name = "ShowroomLights";
        const Color warm = Color::rgba8(255, 236, 200);
        for (int i = 0; i < 24; ++i) {
            const float h = 15.0f * static_cast<float>(i) + 7.5f;
            const float w = 0.9f;  // (degrees) half width at the wall
            const float r = kRoomRadius - 0.03f;
            meshkit::addQuad(*m, around(r, h - w, 1.0f), around(r, h - w, 5.4f), around(r, h + w, 5.4f),
                             around(r, h + w, 1.0f), warm);
        }
        for (int i = 0; i < 60; ++i) {
            const float h0 = 6.0f * static_cast<float>(i), h1 = h0 + 6.0f;
            const float y = kRoomHeight - 0.02f, r0 = kRingRadius - 0.35f, r1 = kRingRadius + 0.35f;
            meshkit::addQuad(*m, around(r0, h0, y), around(r0, h1, y), around(r1, h1, y), around(r1, h0, y), warm);
        }
        return m;
    }();
    return mesh;
}

// The stands' glowing edges: a thin ring round each stand's top, in the accent colour.
engine::MeshRef standEdgeMesh() {
    static const engine::MeshRef mesh = [] {
        auto m = std::make_shared<engine::Mesh>();
        m->name = "StandEdge";
        const Color glow = Color::rgba8(245, 196, 64);
        for (int i = 0; i < 40; ++i) {
            const float h0 = 9.0f * static_cast<float>(i), h1 = h0 + 9.0f;
            meshkit::addQuad(*m, around(kStandRadius + 0.005f, h0, kStandHeight - 0.06f),
                             around(kStandRadius + 0.005f, h1, kStandHeight - 0.06f),
                             around(kStandRadius + 0.005f, h1, kStandHeight - 0.01f),
                             around(kStandRadius + 0.005f, h0, kStandHeight - 0.01f), glow);
        }
        return m;
    }();
    return mesh;
}

// An object at a pose: at p, heading h and pitch (degrees, down positive).
SceneObject& pose(SceneObject& parent, const std::string& name, const Vec3& p, float heading, float pitch) {
    SceneObject& o = parent.createChild(name);
    o.setLocalPosition(p);
    o.setLocalRotation(engine::eulerDegrees(pitch, heading, 0.0f));
    return o;
}

// A chain of three empty objects under root, the last one returned, so that
// a part made under it is four levels below the root.
SceneObject& tapChain(SceneObject& root, const char* area, const char* holder) {
    SceneObject* areas = root.find("TapAreas");
    if (!areas) areas = &root.createChild("TapAreas");
    SceneObject& a = areas->createChild(area);
    return a.createChild(holder);
}

void addTapAreas(SceneObject& car, const std::string& name, const Vec3& signAt, float signHeading) {
    const CarLook* look = findLook(name);
    const float length = look ? look->length : 4.4f, width = look ? look->width : 1.9f;
    const float roof = look ? look->roofHeight : 1.35f;

    SceneObject& body = tapChain(car, "Drive", "Shape").createChild(name);
    body.setLayer(kLayerShowroom);
    auto& box = body.addComponent<engine::BoxCollider>();
    box.center = {0.0f, roof * 0.5f + 0.05f, 0.0f};
    box.size = {width + 0.2f, roof, length + 0.1f};

    SceneObject& sign = tapChain(car, "Tune", "TuneSign");
    sign.setWorldPose(signAt, engine::eulerDegrees(0.0f, signHeading, 0.0f));
    engine::MaterialRef signMaterial = lit("TuneSign", 0.6f);
    draw(sign, tuneSignMesh(), signMaterial);
    SceneObject& label = sign.createChild("Label");
    // On the board's face, tilted back with it (see tuneSignMesh).
    label.setLocalPosition(Vec3(0.0f, 0.98f, 0.0f) + Vec3(0.0f, 0.47f, -0.88f) * 0.04f);
    label.setLocalRotation(engine::eulerDegrees(28.0f, 0.0f, 0.0f));
    auto& text = label.addComponent<engine::TextMesh>("TUNE", 0.26f);
    text.bold = true;
    text.color = Color::rgba8(24, 26, 32);
    SceneObject& part = sign.createChild(name + "Customize");
    part.setLayer(kLayerShowroom);
    auto& signBox = part.addComponent<engine::BoxCollider>();
    signBox.center = {0.0f, 0.75f, 0.0f};
    signBox.size = {1.1f, 1.5f, 0.7f};
}

SceneObject& spotAbove(SceneObject& parent, const std::string& name, const Vec3& at, float range) {
    SceneObject& o = parent.createChild(name);
    o.setLocalPosition(at);
    o.setLocalRotation(engine::eulerDegrees(90.0f, 0.0f, 0.0f));  // pointing down
    auto& light = o.addComponent<engine::Light>();
    light.kind = engine::Light::Kind::Spot;
    light.color = Color::rgba8(255, 244, 226);
    light.intensity = 1.6f;
    light.range = range;
    light.spotAngle = 62.0f;
    return o;
}

}  // namespace

std::vector<std::string> showroomCars() {
    std::vector<std::string> names;
    for (const game::CarDataHolder& data : game::defaultCarTable()) {
        if (engine::Templates::has("Vehicles/" + data.carName + "Customize")) names.push_back(data.carName);
    }
    return names;
}

Showroom buildShowroom(engine::Scene& scene) {
    Showroom out;
    SceneObject& hall = scene.createObject("Showroom");
    auto& air = hall.addComponent<worlds::WorldAtmosphere>();
    air.ambient = Color::rgba8(112, 114, 124);
    air.fogDensity = 0.0f;
    air.fogColor = Color::rgba8(30, 32, 38);
    air.skyTop = Color::rgba8(26, 28, 34);
    air.skyHorizon = Color::rgba8(40, 42, 50);

    // --- the room ---
    draw(hall.createChild("Floor"), roomFloorMesh(kRoomRadius), lit("ShowroomFloor", 0.75f), false);
    draw(hall.createChild("Wall"), roomWallMesh(kRoomRadius, kRoomHeight), lit("ShowroomWall"), false);
    draw(hall.createChild("Ceiling"), roomCeilingMesh(kRoomRadius, kRoomHeight), lit("ShowroomCeiling"), false);
    draw(hall.createChild("Lights"), lightStripsMesh(),
         engine::makeMaterial("ShowroomGlow", Color{1, 1, 1, 1}, engine::Material::Shading::Unlit), false);
    SceneObject& sun = pose(hall, "Sun", Vec3(0.0f, 30.0f, 0.0f), 30.0f, 62.0f);
    auto& sunLight = sun.addComponent<engine::Light>();
    sunLight.kind = engine::Light::Kind::Directional;
    sunLight.color = Color::rgba8(255, 248, 236);
    sunLight.intensity = 0.7f;
    sunLight.castShadows = true;

    // --- the tuning podium ---
    SceneObject& podium = hall.createChild("TuningPodium");
    draw(podium, podiumMesh(kPodiumRadius, kPodiumHeight), lit("TuningPodium", 0.6f), false);
    spotAbove(podium, "PodiumLight", Vec3(0.0f, kRoomHeight - 0.5f, 0.0f), 11.0f);
    out.tuningStand = &pose(hall, "TuningStand", Vec3(0.0f, kPodiumHeight, 0.0f), 180.0f + kCarTurn, 0.0f);
    const float orbitPitch = 7.0f;
    const Vec3 orbitFrom = Vec3(0.0f, kPodiumHeight, 0.0f) +
                           Vec3(0.0f, std::sin(glm::radians(orbitPitch)), -std::cos(glm::radians(orbitPitch))) *
                               kOrbitDistance;
    out.tuningView = &pose(hall, "TuningView", orbitFrom, 0.0f, orbitPitch);
    // The front-left wheel of the car on the podium, from low ahead of it.
    const float h = 180.0f + kCarTurn;
    const auto onPodium = [h](Vec3 local) {
        return Vec3(0.0f, kPodiumHeight, 0.0f) + engine::eulerDegrees(0.0f, h, 0.0f) * local;
    };
    const Vec3 wheelAt = onPodium({-0.85f, 0.35f, 1.35f});
    const Vec3 wheelFrom = onPodium({-2.9f, 0.75f, 3.1f});
    const Vec3 look = wheelAt - wheelFrom;
    out.wheelView = &pose(hall, "WheelView", wheelFrom, glm::degrees(std::atan2(look.x, look.z)),
                          glm::degrees(std::atan2(-look.y, std::hypot(look.x, look.z))));

    // --- the ring of cars ---
    const std::vector<std::string> cars = showroomCars();
    const float n = static_cast<float>(std::max<size_t>(cars.size(), 1));
    const float stepDegrees = 360.0f / n;
    SceneObject& stands = hall.createChild("Stands");
    SceneObject& points = hall.createChild("CarouselPoints");
    const engine::MaterialRef standMaterial = lit("CarStand", 0.55f);
    const engine::MaterialRef edgeMaterial =
        engine::makeMaterial("StandEdge", Color{1, 1, 1, 1}, engine::Material::Shading::Unlit);
    const float rigHeight = kEyeHeight - kRigToCamera;
    const float viewRadius = kRingRadius - kViewDistance;
    const float carCentreHeight = kStandHeight + 0.7f;
    const float viewPitch = glm::degrees(std::atan2(kEyeHeight - carCentreHeight, kViewDistance));
    engine::Engine& engine = scene.engine();
    for (size_t i = 0; i < cars.size(); ++i) {
        const std::string& name = cars[i];
        const float heading = stepDegrees * static_cast<float>(i);
        const Vec3 centre = around(kRingRadius, heading, 0.0f);

        SceneObject& stand = stands.createChild("Stand_" + name);
        stand.setLocalPosition(centre);
        draw(stand, standMesh(kStandRadius, kStandHeight), standMaterial, false);
        draw(stand.createChild("Edge"), standEdgeMesh(), edgeMaterial, false);
        spotAbove(stand, "Light", Vec3(0.0f, kRoomHeight - 0.4f, 0.0f), 9.0f);

        SceneObject* car = engine.instantiate("Vehicles/" + name + "Customize", &hall);
        if (!car) continue;
        car->setName(name);
        car->setLocalPosition(centre + Vec3(0.0f, kStandHeight, 0.0f));
        car->setLocalRotation(engine::eulerDegrees(0.0f, heading + 180.0f - kCarTurn, 0.0f));
        // The TUNE sign: on the stand's edge, to the left of the car and towards the camera.
        const Vec3 viewFrom = around(viewRadius, heading, kEyeHeight);
        const Vec3 signAt = centre + around(2.2f, heading + 180.0f, 0.0f) + around(1.75f, heading - 90.0f, 0.0f) +
                            Vec3(0.0f, kStandHeight, 0.0f);
        const Vec3 facing = signAt - viewFrom;
        addTapAreas(*car, name, signAt, glm::degrees(std::atan2(facing.x, facing.z)));
        out.cars.push_back(car);

        out.vehiclePoints.push_back(&pose(points, "ViewPoint_" + std::to_string(i), around(viewRadius, heading, rigHeight),
                                          heading, viewPitch));
        out.middlePoints.push_back(&pose(points, "MiddlePoint_" + std::to_string(i),
                                         around(viewRadius + 0.8f, heading + stepDegrees * 0.5f, rigHeight + 0.15f),
                                         heading + stepDegrees * 0.5f, viewPitch + 2.0f));
    }
    out.opening = &pose(points, "OpeningPoint", Vec3(0.0f, 3.6f, -1.5f), 0.0f, 16.0f);
    return out;
}

}  // namespace content::garagescene
