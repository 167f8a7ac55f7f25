// Where the player on foot appears on getting out of the car: on the ground
// beside the driver's door (the car's left) if there is room there, else
// beside the other door, behind the car, in front of it, at a corner, or a
// little further out; never inside the car's body, anything solid or water.
// A spot is free when rays from the middle of the car (passing through the
// car itself) reach the walker's knees and head there without meeting
// anything, and a ray down finds the ground near the height the car stands
// on, with no water above it. Hemmed in on every side, the walker stands on
// the car's roof.
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/SceneObject.h"

namespace game {

struct StepOutSize {
    float radius = 0.4f;  // (m) of the walker's capsule
    float height = 1.8f;  // (m) end to end
};

// (m) the world position of the walker's feet beside the car.
engine::Vec3 stepOutSpot(const engine::SceneObject& car, const StepOutSize& walker = {});

}  // namespace game
