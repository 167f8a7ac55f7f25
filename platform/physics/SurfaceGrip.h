// How each kind of ground treats a tyre: the share of a tyre's grip it
// gives and how much it drags at a rolling wheel. One table for the whole
// game, so that a car feels the same on the same ground in every world.
#pragma once

#include "platform/physics/Surface.h"

namespace engine {

struct SurfaceGrip {
    float grip = 1.0f;         // [0, 1] share of the tyre's peak friction the ground holds
    float rollingDrag = 0.0f;  // share of the tyre's load that drags at the rolling wheel (loose ground gives way)
};

// The table: asphalt grips best and drags least; bare rock and kerbs a
// little less; dirt, grass and sand give way under a tyre and drag (sand the
// most); snow holds least.
const SurfaceGrip& surfaceGrip(Surface surface);

// The surface's name, lower case ("asphalt", "grass", …).
const char* surfaceName(Surface surface);

}  // namespace engine
