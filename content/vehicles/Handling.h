// How each car drives, derived from its showroom stats and its body:
//   speed (80...180)    top speed and how hard the car pulls;
//   handling (10...110) tyre grip, how gently the grip lets go, steering lock and speed;
//   offroad (6...120)   suspension travel, softness, and tyres that forgive slides;
//   the body style      mass (from its footprint), centre of mass, downforce.
// The garage's tuning then adds to or replaces what the vehicle customizers
// touch (assists, balances, upgrades, turbo, wheel radius, dampers).
#pragma once

#include "content/vehicles/CarLooks.h"
#include "game/vehicle/CarDataHolder.h"
#include "platform/vehicle/VehicleRig.h"

namespace content {

struct CarPhysics {
    engine::VehicleRigSpec rig;
    // (m) where the tyre forces act, from the wheel centre (WheelCollider::
    // forceAppPointDistance): a little below the centre of mass, so that a car
    // leans out of a corner as it should but never rolls over on flat ground.
    float forceAppPointDistance = 0.0f;
};

// wheelRadius (m): the physics wheel radius the car is built with.
CarPhysics carPhysicsFor(const game::CarDataHolder& data, const CarLook& look, float wheelRadius);

}  // namespace content
