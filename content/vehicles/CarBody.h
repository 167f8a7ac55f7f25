// The meshes of a car model, built from its look (CarLooks.h): the painted
// shell, the window glass, the unpainted details (lights, grille, bumpers,
// trim, wing, underbody) and the parts shared by every car's wheels (brake
// caliper, brake rotor).
//
// Car space: +z forward, +x right, +y up, origin on the ground midway
// between the axles; heights are with the car at rest and its body at the
// lowest body height of its car data. Meshes are built once per car and shared.
#pragma once

#include <string_view>

#include "content/vehicles/CarLooks.h"
#include "platform/render/Mesh.h"

namespace content {

struct CarMeshes {
    engine::MeshRef shell;    // painted: body, roof, pillars, mirrors, lip, scoop
    engine::MeshRef glass;    // windscreen, side and rear windows
    engine::MeshRef details;  // coloured by vertex: lights, grille, bumpers, sills, wing, underbody
    engine::MeshRef headLights;  // lenses lit by the front lights
    engine::MeshRef brakeLights; // lenses lit by the brake lights
};

// wheelRadius (m): the car's wheel radius at rest, where the wheel centres
// stand; largestWheelRadius (m): the largest wheel it can be given, which its
// arches are cut for (see wheelArchRadius).
const CarMeshes& carMeshes(const CarLook& look, float wheelRadius, float largestWheelRadius);
// (m) the radius of the arch round each wheel centre: a clearance over the
// wheel at rest, and at least kLargestWheelClearance over the largest wheel.
inline constexpr float kWheelArchClearance = 0.06f;     // (m) over the wheel at rest
inline constexpr float kLargestWheelClearance = 0.025f;  // (m) over the largest wheel
float wheelArchRadius(float wheelRadius, float largestWheelRadius);

// Wheel parts at the size of a tyre of kTyreRadius, axle along x, outer face +x.
const engine::MeshRef& caliperMesh();
const engine::MeshRef& brakeRotorMesh();

}  // namespace content
