// A jump on a road: an earth hump across it that a car at speed leaves the
// ground from, with the markers a run over it is driven by: an empty
// object "JumpCrest_<where>" on its crest and "JumpRunUp_<where>" on the
// road a run-up before it, facing it (for `goto` in a headless run).
#pragma once

#include <string>

#include "content/worlds/WorldBuilder.h"

namespace content::worlds {

struct HumpShape {
    float rise = 6.5f;    // (m) along the road up to the crest
    float top = 1.5f;     // (m) level on the crest
    float fall = 7.0f;    // (m) back down
    float height = 1.5f;  // (m)
    engine::Color slope = engine::Color::rgba8(110, 88, 60), crown = engine::Color::rgba8(132, 106, 72);
};

// The hump named "Ramp", its foot at distance `at` (m) along the road,
// tilted to the road's grade; solid, on the ground layer. Keeps props clear of it.
SceneObject& jumpHump(WorldBuilder& w, const Road& road, float at, const HumpShape& shape, const std::string& where,
                      float runUp = 70.0f);

}  // namespace content::worlds
