// The proving ground's surface pads: side by side, a lane of each ground a
// tyre meets off the road (grass, dirt, sand, snow), each with a start at its
// south end facing north along it (objects "SurfaceStart_<surface>", which
// `goto` can put the car on), beside the ground's own asphalt
// ("SurfaceStart_Asphalt"); and a lane with a kerb across it and a stone on
// it behind ("KerbRunUp" at its start), to drive over.
#pragma once

#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

namespace content::worlds {

// Lays the pads on the terrain (its surface map covers them; the rest of the
// field stays asphalt) and draws them.
void addSurfacePads(engine::Scene& scene, engine::TerrainCollider& terrain);

}  // namespace content::worlds
