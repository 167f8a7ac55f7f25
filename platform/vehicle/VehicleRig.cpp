/*
 * Builds a drivable car below a given root in one pass and returns pointers to its parts, which
 * belong to the scene objects. The body and its box come first, then the wheels, then the
 * controller that is handed those wheels, then the components that work with body and controller.
 * The spec is only read; its settings are copied into the controller, and the tyres also go
 * straight to the wheel colliders.
 */
#include "platform/vehicle/VehicleRig.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDamage.h"
#include "platform/vehicle/VehicleLights.h"

namespace engine {

VehicleRig buildVehicleRig(SceneObject& root, const VehicleRigSpec& spec) {
    VehicleRig rig;
    rig.body = &root.addComponent<Rigidbody>();
    rig.body->mass = spec.mass;
    rig.body->drag = spec.drag;
    rig.body->angularDrag = spec.angularDrag;
    rig.body->canSleep = false;  // a parked car is cheap, and wakes no later than its driver
    rig.body->setCenterOfMass(spec.centerOfMass);

    rig.bodyCollider = &root.addComponent<BoxCollider>();
    rig.bodyCollider->size = spec.bodySize;
    rig.bodyCollider->center = spec.bodyCenter;
    rig.bodyCollider->friction = 0.4f;

    // The index is the controller's wheel order, so names, positions and the tyre choice below
    // must all keep the front pair at 0 and 1.
    for (size_t i = 0; i < 4; ++i) {
        SceneObject& w = root.createChild(spec.wheelNames[i]);
        w.setLayer(root.layer());
        w.setLocalPosition(spec.wheelPositions[i]);
        WheelCollider& wc = w.addComponent<WheelCollider>();
        wc.radius = spec.wheelRadius;
        wc.mass = spec.wheelMass;
        wc.suspensionDistance = spec.suspensionDistance;
        wc.suspensionSpring = spec.suspensionSpring;
        wc.tyre = i < 2 ? spec.settings.frontTyres : spec.settings.rearTyres;
        rig.wheels[i] = &wc;
        SceneObject& parent = w.createChild(spec.wheelParentName);
        parent.setLayer(root.layer());
        rig.wheelParents[i] = &parent;
    }

    // Under the wheels at full droop, and on the roof.
    float lowest = spec.wheelPositions[0].y;
    // The lowest wheel decides, as axles may sit at different heights. With the default spec,
    // "bottom" is at 0.65 - 0.3 - 0.4 = -0.05 m and "top" at 0.9 + 0.45 = 1.35 m.
    for (const Vec3& p : spec.wheelPositions) lowest = std::min(lowest, p.y);
    rig.bottom = &root.createChild("bottom");
    rig.bottom->setLocalPosition({spec.bodyCenter.x, lowest - spec.suspensionDistance - spec.wheelRadius, spec.bodyCenter.z});
    rig.top = &root.createChild("top");
    rig.top->setLocalPosition(spec.bodyCenter + Vec3(0.0f, spec.bodySize.y * 0.5f, 0.0f));

    rig.controller = &root.addComponent<VehicleController>();
    rig.controller->settings = spec.settings;
    // Handing over the wheels explicitly fixes their order, and pairs each collider with the
    // object that carries its meshes.
    for (size_t i = 0; i < 4; ++i) {
        rig.controller->wheels[i] = rig.wheels[i];
        rig.controller->wheelVisuals[i] = rig.wheelParents[i];
    }
    rig.audio = &root.addComponent<VehicleAudio>();
    // Damage and lights find the controller by type on this same object, and damage the Rigidbody
    // too, so both must sit on the root.
    rig.damage = &root.addComponent<VehicleDamage>();
    rig.lights = &root.addComponent<VehicleLights>();

    if (spec.lights) {
        const float front = spec.bodyCenter.z + spec.bodySize.z * 0.5f;
        const float back = spec.bodyCenter.z - spec.bodySize.z * 0.5f;
        // Lamps sit 0.2 m in from the sides: the default 1.8 m wide body puts them at x = -0.7 and
        // 0.7, with z = 2.1 in front and -2.1 at the back.
        const float halfWidth = spec.bodySize.x * 0.5f - 0.2f;
        const float height = spec.bodyCenter.y;
        SceneObject& frontLights = root.createChild("FrontLights");
        SceneObject& brakeLights = root.createChild("BrakeLights");
        for (float side : {-1.0f, 1.0f}) {
            SceneObject& f = frontLights.createChild(side < 0 ? "FrontLightLeft" : "FrontLightRight");
            f.setLocalPosition({side * halfWidth, height, front});
            Light& spot = f.addComponent<Light>();
            spot.kind = Light::Kind::Spot;
            spot.range = 40.0f;
            spot.intensity = 2.0f;
            SceneObject& b = brakeLights.createChild(side < 0 ? "BrakeLightLeft" : "BrakeLightRight");
            b.setLocalPosition({side * halfWidth, height, back});
            // Half a turn about the up axis, so the lamp's own forward axis points out of the back
            // of the car.
            b.setLocalRotation(glm::angleAxis(3.14159265f, Vec3(0, 1, 0)));
            Light& red = b.addComponent<Light>();
            red.kind = Light::Kind::Point;
            red.color = Color{1.0f, 0.05f, 0.05f, 1.0f};
            red.range = 4.0f;
        }
        rig.lights->frontLights = &frontLights;
        rig.lights->brakeLights = &brakeLights;
        // Off to match the flags in VehicleLights, which start false.
        frontLights.setActive(false);
        brakeLights.setActive(false);
    }
    return rig;
}

}  // namespace engine
