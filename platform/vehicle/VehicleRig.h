// Assembles the physics of a car under a root object: the Rigidbody, the
// body's box collider (on the root, so on the root's layer), four wheel
// objects with a WheelCollider each and an empty "wheel parent" child that
// carries the wheel's meshes, the points "bottom" (under the wheels at full
// droop) and "top" (the roof), and the VehicleController, VehicleAudio,
// VehicleDamage and VehicleLights components. Vehicle templates call it and
// then add their meshes and game parts.
#pragma once

#include <array>
#include <string>

#include "platform/math/Types.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/VehicleSettings.h"

namespace engine {

class SceneObject;
class Rigidbody;
class BoxCollider;
class VehicleController;
class VehicleAudio;
class VehicleDamage;
class VehicleLights;

struct VehicleRigSpec {
    float mass = 1400.0f;                   // (kg)
    Vec3 bodySize{1.8f, 0.9f, 4.2f};        // (m) the body box, full extents
    Vec3 bodyCenter{0.0f, 0.9f, 0.0f};      // (m) its centre in the root's space
    Vec3 centerOfMass{0.0f, 0.55f, 0.05f};  // (m) in the root's space
    // (m) wheel centres with the suspension fully compressed, in the root's
    // space, in the controller's order: front left, front right, rear left, rear right.
    std::array<Vec3, 4> wheelPositions{{{-0.8f, 0.65f, 1.35f},
                                        {0.8f, 0.65f, 1.35f},
                                        {-0.8f, 0.65f, -1.35f},
                                        {0.8f, 0.65f, -1.35f}}};
    float wheelRadius = 0.4f;          // (m)
    float wheelMass = 20.0f;           // (kg)
    float suspensionDistance = 0.3f;   // (m)
    JointSpring suspensionSpring{};    // spring (N/m), damper (N s/m), target position [0, 1]
    float drag = 0.0f;                 // (1/s) the body's linear damping (air drag is in the settings)
    float angularDrag = 0.1f;          // (1/s)
    VehicleSettings settings;
    bool lights = true;                // front and brake light objects with Light components
    std::array<std::string, 4> wheelNames{"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    std::string wheelParentName = "WheelParent";
};

struct VehicleRig {
    Rigidbody* body = nullptr;
    BoxCollider* bodyCollider = nullptr;
    std::array<WheelCollider*, 4> wheels{};
    std::array<SceneObject*, 4> wheelParents{};
    SceneObject* bottom = nullptr;
    SceneObject* top = nullptr;
    VehicleController* controller = nullptr;
    VehicleAudio* audio = nullptr;
    VehicleDamage* damage = nullptr;
    VehicleLights* lights = nullptr;
};

VehicleRig buildVehicleRig(SceneObject& root, const VehicleRigSpec& spec);

}  // namespace engine
