// Builds the vehicle templates behind "Vehicles/<car>" and
// "Vehicles/<car>Customize" from each car's look (CarLooks), its driving
// character (Handling) and its record in the default car table; see
// VehicleContent.h for the object tree.
#include <map>
#include <string>

#include "content/Layers.h"
#include "content/audio/EngineSound.h"
#include "content/audio/TyreSqueal.h"
#include "content/vehicles/BrakeCaliperMount.h"
#include "content/vehicles/CarBody.h"
#include "content/vehicles/CarLooks.h"
#include "content/vehicles/Handling.h"
#include "content/vehicles/VehicleContent.h"
#include "content/vehicles/WheelParts.h"
#include "game/driving/VehicleScript.h"
#include "game/vehicle/DefaultCarTable.h"
#include "game/vehicle/DefaultVehicleCustomizer.h"
#include "game/vehicle/VehicleCustomizer.h"
#include "game/vehicle/VehicleTechnicalCustomizer.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "platform/vehicle/TyreEffects.h"
#include "platform/vehicle/VehicleLights.h"
#include "platform/vehicle/VehicleRig.h"

namespace content {

namespace {

using engine::Color;
using engine::MaterialRef;
using engine::SceneObject;
using engine::Vec3;

constexpr const char* kFirstStartCar = "MustangDefault";  // the first-start car: the Mustang with a fixed look
constexpr const char* kFirstStartLook = "Mustang";

enum class Kind {
    Game,        // a drivable car with its stored tuning
    FirstStart,  // a drivable car with the fixed factory look
    Showroom,    // the garage's copy: the visual car and its customizer
};

// The wheel values a car shows before any tuning: the first-start car's
// fixed ones, else its record's defaults.
struct WheelDefaults {
    float radius;       // (m) physics radius
    float rootScale;    // wheel root
    float parentScale;  // wheel parent
    int disk, tyre;     // fitted parts
};

WheelDefaults wheelDefaults(const game::CarDataHolder& data, Kind kind) {
    if (kind == Kind::FirstStart) return {0.45f, 1.28f, 1.216f, 31, 2};
    const auto tyre = static_cast<size_t>(data.defaultTyreIndex);
    return {data.wheelColliderSize[tyre], data.wheelSizeMinMax.max, data.wheelSizeInPercents[0] / 100.0f,
            data.defaultDiskIndex, data.defaultTyreIndex};
}

struct CarMaterials {
    MaterialRef paint, glass, details, headLamps, tailLamps, frontGlow, brakeGlow, caliper, rotor;
};

const CarMaterials& materialsFor(const CarLook& look, const game::CarDataHolder& data) {
    static std::map<std::string, CarMaterials, std::less<>> cache;
    auto it = cache.find(look.name);
    if (it != cache.end()) return it->second;
    CarMaterials m;
    m.paint = engine::makeMaterial(std::string(look.name) + "Paint", data.bodyColor);
    m.paint->metallic = 0.45f;
    m.paint->smoothness = 0.75f;
    m.glass = engine::makeMaterial(std::string(look.name) + "Glass", data.glassColor);
    m.glass->transparent = true;
    m.glass->doubleSided = true;
    m.glass->smoothness = 0.95f;
    m.details = engine::makeMaterial("CarDetails", Color{1, 1, 1, 1});
    m.headLamps = engine::makeMaterial("HeadLamp", Color{0.85f, 0.85f, 0.85f, 1});
    m.headLamps->smoothness = 0.9f;
    m.tailLamps = engine::makeMaterial("TailLamp", Color{0.7f, 0.7f, 0.7f, 1});
    m.frontGlow = engine::makeMaterial("HeadLampGlow", Color{1, 1, 1, 1}, engine::Material::Shading::Unlit);
    m.brakeGlow = engine::makeMaterial("BrakeLampGlow", Color{1, 0.25f, 0.2f, 1}, engine::Material::Shading::Unlit);
    m.caliper = engine::makeMaterial("Caliper", data.caliperColor);
    m.caliper->doubleSided = true;
    m.rotor = engine::makeMaterial("BrakeRotor", Color{1, 1, 1, 1});
    m.rotor->metallic = 0.9f;
    return cache.emplace(look.name, std::move(m)).first->second;
}

engine::MeshRenderer& addRenderer(SceneObject& o, const engine::MeshRef& mesh, const MaterialRef& material) {
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.setSharedMaterial(material);
    return r;
}

struct BodyParts {
    SceneObject* body = nullptr;
    SceneObject* shell = nullptr;
    engine::MeshRenderer* paint = nullptr;
    engine::MeshRenderer* glass = nullptr;
};

// The body: its local height is what the customizers tune, so its meshes sit
// on a child lowered by the lowest body height (they are modelled at it).
BodyParts addBody(SceneObject& root, const CarLook& look, const game::CarDataHolder& data, float wheelRadius,
                  float largestWheelRadius, const CarMaterials& mats) {
    const CarMeshes& meshes = carMeshes(look, wheelRadius, largestWheelRadius);
    BodyParts parts;
    parts.body = &root.createChild("Body");
    parts.body->setLocalPosition({0, data.bodyHeightMinMax.min, 0});
    parts.shell = &parts.body->createChild("Shell");
    parts.shell->setLocalPosition({0, -data.bodyHeightMinMax.min, 0});
    parts.paint = &addRenderer(*parts.shell, meshes.shell, mats.paint);
    parts.glass = &addRenderer(parts.shell->createChild("Glass"), meshes.glass, mats.glass);
    addRenderer(parts.shell->createChild("Details"), meshes.details, mats.details);
    addRenderer(parts.shell->createChild("HeadLamps"), meshes.headLights, mats.headLamps);
    addRenderer(parts.shell->createChild("TailLamps"), meshes.brakeLights, mats.tailLamps);
    return parts;
}

// Moves one of the vehicle's light sets onto the body at the given point and
// gives it the glowing lenses it shows while on.
void placeLights(SceneObject* lights, SceneObject& shell, const Vec3& at, const engine::MeshRef& lenses,
                 const MaterialRef& glow) {
    if (!lights) return;
    lights->setParent(&shell, false);
    lights->setLocalPosition(at);
    SceneObject& g = lights->createChild("Glow");
    g.setLocalPosition(-at + Vec3(0, 0, at.z > 0 ? 0.004f : -0.004f));
    addRenderer(g, lenses, glow);
}

// The wheel parent of wheel i under its root: turned half round on the
// front-left and rear-right wheels, so that with the customizers' rotations
// and offsets every disk faces out of its own side of the car.
SceneObject& addWheelParent(SceneObject& wheelRoot, int i, engine::WheelCollider* collider,
                            const WheelDefaults& defaults, const CarMaterials& mats,
                            engine::MeshRenderer*& outCaliper) {
    const bool turned = i == 0 || i == 3;
    const engine::Quat base = turned ? glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)) : engine::identityQuat();
    SceneObject& wheel = wheelRoot.createChild("Wheel");
    wheel.setLocalRotation(base);
    wheel.setLocalScale(Vec3(defaults.parentScale));

    // The caliper does not turn with the wheel parent: it sits at the top rear on every wheel.
    SceneObject& caliper = wheel.createChild("Caliper");
    caliper.setLocalRotation(glm::inverse(base));
    outCaliper = &addRenderer(caliper, caliperMesh(), mats.caliper);
    addRenderer(caliper.createChild("Rotor"), brakeRotorMesh(), mats.rotor);
    if (collider) caliper.addComponent<BrakeCaliperMount>().wheel = collider;

    // The template's own disk and tyre, as the customizers fit them at width 1.
    const float d = i >= 2 ? -1.0f / 18.0f : 1.0f / 18.0f;
    const engine::Quat partRotation = i >= 2 ? engine::quatXYZW(0, 1, 0, 0) : engine::identityQuat();
    engine::Engine& engine = engine::Engine::current();
    for (const std::string& path : {"Wheels/Prefabs/Disk_" + std::to_string(defaults.disk),
                                    "Wheels/Prefabs/Tyre_" + std::to_string(defaults.tyre)}) {
        if (SceneObject* part = engine.instantiate(path, &wheel)) {
            part->setLocalPosition({d, 0, 0});
            part->setLocalRotation(partRotation);
        }
    }
    return wheel;
}

void buildVehicle(SceneObject& root, const CarLook& look, const game::CarDataHolder& data, Kind kind) {
    const WheelDefaults defaults = wheelDefaults(data, kind);
    const CarMaterials& mats = materialsFor(look, data);
    // Wheel meshes are modelled at kTyreRadius: scale the wheel objects so the
    // untuned wheel shows exactly the physics radius.
    const float mount = defaults.radius / (kTyreRadius * defaults.rootScale * defaults.parentScale);

    std::array<engine::WheelCollider*, 4> colliders{};
    std::array<SceneObject*, 4> wheelRoots{};
    engine::VehicleLights* lights = nullptr;
    const CarPhysics physics = carPhysicsFor(data, look, defaults.radius);
    engine::VehicleRigSpec spec = physics.rig;
    if (kind == Kind::Showroom) {
        root.setLayer(kLayerShowroom);
        static const char* const kNames[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
        for (size_t i = 0; i < 4; ++i) {
            SceneObject& w = root.createChild(kNames[i]);
            // At rest: the wheel centre one radius above the ground.
            w.setLocalPosition({spec.wheelPositions[i].x, defaults.radius, spec.wheelPositions[i].z});
            wheelRoots[i] = &w.createChild("WheelRoot");
        }
    } else {
        root.setLayer(kLayerPlayer);
        root.setTag("Player");
        spec.wheelParentName = "WheelRoot";
        const engine::VehicleRig rig = engine::buildVehicleRig(root, spec);
        colliders = rig.wheels;
        for (engine::WheelCollider* w : colliders)
            if (w) w->forceAppPointDistance = physics.forceAppPointDistance;
        wheelRoots = rig.wheelParents;
        lights = rig.lights;
        // The cargo area: every car can carry goods to a job's destination.
        SceneObject& cargo = root.createChild("CargoArea");
        cargo.setLayer(kLayerTruck);
        auto& box = cargo.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.center = spec.bodyCenter;
        box.size = spec.bodySize + Vec3(0.1f);
    }

    // The arches are cut for the largest wheel the garage can fit.
    const float largest = std::max(defaults.radius, game::VehicleCustomizer::largestWheelRadius(data));
    const BodyParts body = addBody(root, look, data, defaults.radius, largest, mats);
    if (lights) {
        const CarMeshes& meshes = carMeshes(look, defaults.radius, largest);
        placeLights(lights->frontLights.get(), *body.shell, {0, look.noseHeight - 0.1f, look.length * 0.5f + 0.3f},
                    meshes.headLights, mats.frontGlow);
        placeLights(lights->brakeLights.get(), *body.shell, {0, look.tailHeight - 0.1f, -look.length * 0.5f - 0.2f},
                    meshes.brakeLights, mats.brakeGlow);
    }

    std::array<SceneObject*, 4> wheelParents{};
    std::array<engine::MeshRenderer*, 4> calipers{};
    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<size_t>(i);
        SceneObject* wheelRoot = wheelRoots[k];
        if (!wheelRoot) continue;
        if (SceneObject* mountObject = wheelRoot->parent()) mountObject->setLocalScale(Vec3(mount));
        wheelRoot->setLocalScale(Vec3(defaults.rootScale));
        wheelParents[k] = &addWheelParent(*wheelRoot, i, colliders[k], defaults, mats, calipers[k]);
    }

    game::VehicleCustomizer& customizer = kind == Kind::FirstStart
                                              ? root.addComponent<game::DefaultVehicleCustomizer>()
                                              : root.addComponent<game::VehicleCustomizer>();
    customizer.bodyColorRenderer = body.paint;
    customizer.windowGlassRenderer = body.glass;
    customizer.body = body.body;
    customizer.templateWheelRadius = defaults.radius;
    for (size_t k = 0; k < 4; ++k) {
        customizer.wheelParents[k] = wheelParents[k];
        customizer.wheelColliders[k] = colliders[k];
        customizer.wheelCaliper[k] = calipers[k];
    }
    if (kind == Kind::Game) root.addComponent<game::VehicleTechnicalCustomizer>();
    if (kind != Kind::Showroom) {
        // The game's behaviour of a driven car: jumps, drifts, water, bonuses, lamps.
        auto& behaviour = root.addComponent<game::VehicleScript>();
        behaviour.bottom = root.find("bottom");
        behaviour.top = root.find("top");
        if (SceneObject* lamps = body.shell->find("HeadLamps"))
            behaviour.frontLightsRenderer = lamps->getComponent<engine::MeshRenderer>();
        if (SceneObject* lamps = body.shell->find("TailLamps"))
            behaviour.brakeRenderer = lamps->getComponent<engine::MeshRenderer>();
        // The engine note follows the car's revolutions and throttle, and sounds its horn.
        root.addComponent<EngineSound>();
        // Skid marks, smoke, dust and spray where the tyres slide, and their squeal.
        auto& tyres = root.addComponent<engine::TyreEffects>();
        tyres.markWidth = 2.0f * kTyreHalfWidth * defaults.rootScale;
        root.createChild("TyreSqueal").addComponent<TyreSqueal>();
    }
}

}  // namespace

std::vector<std::string> vehicleTemplateNames() {
    std::vector<std::string> names;
    for (const game::CarDataHolder& data : game::defaultCarTable()) names.push_back(data.carName);
    names.emplace_back(kFirstStartCar);
    return names;
}

void registerVehicleContent() {
    registerWheelParts();
    for (const game::CarDataHolder& data : game::defaultCarTable()) {
        const CarLook* look = findLook(data.carName);
        if (!look) continue;
        engine::Templates::add("Vehicles/" + data.carName, [look, data](SceneObject& root) {
            buildVehicle(root, *look, data, Kind::Game);
        });
        engine::Templates::add("Vehicles/" + data.carName + "Customize", [look, data](SceneObject& root) {
            buildVehicle(root, *look, data, Kind::Showroom);
        });
        if (data.carName == kFirstStartLook) {
            engine::Templates::add(std::string("Vehicles/") + kFirstStartCar, [look, data](SceneObject& root) {
                buildVehicle(root, *look, data, Kind::FirstStart);
            });
        }
    }
}

}  // namespace content
