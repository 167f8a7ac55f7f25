// The multi-storey car park of the winter city: a concrete block whose roof
// is a parking deck, reached up a ramp along its side. The ramp's entrance is
// closed by a door that rolls up as a car drives up to it and down again
// behind it (game::QAParking_Door on a trigger volume round the doorway, the
// door's travel a game::PoseAnimation), and a lift platform beside the block
// carries a car between the yard and the deck (game::LiftObjectScript on a
// kinematic body, which carries what stands on it).
//
// The plan, in the car park's own frame (x across, z up the ramp, metres,
// from the middle of the doorway on the ground): the ramp x −3.5…3.5 climbing
// from z = 0.5 to the deck at z = 40.5, a landing to z = 50.5, the block
// x −27.5…−3.5 and the lift shaft x −35.5…−28 at z 20…28.
#pragma once

#include "content/worlds/WorldBuilder.h"

namespace content::worlds {

// The door's tag, for finding it (`find` in a script).
inline constexpr const char* kCarParkDoorTag = "CarParkDoor";

struct CarParkPlan {
    static constexpr float kDeckHeight = 6.0f;    // (m) the roof deck above the ground
    static constexpr float kRampLength = 40.0f;   // (m)
    static constexpr float kRampWidth = 7.0f;     // (m)
    static constexpr float kDoorHeight = 4.2f;    // (m) the doorway's clear height
    static constexpr float kLiftSpeed = 0.004f;   // [0, 1] the lift's share of the way per frame
    // The footprint to keep flat and free of other buildings, in the car park's frame.
    static constexpr Vec2 kLotCentre{-16.0f, 25.0f};
    static constexpr Vec2 kLotHalf{22.0f, 28.0f};
};

// Builds the car park with its doorway centred at door (world-own, on the
// ground), the ramp climbing along heading. Returns its root object.
SceneObject& carPark(WorldBuilder& w, engine::Scene& scene, Vec3 door, float heading);

}  // namespace content::worlds
