// The builders of the world scenes made here.
#pragma once

#include "platform/scene/Scene.h"

namespace content {

// "testground": the proving ground for the physics and the vehicles.
void buildTestGroundScene(engine::Scene& scene);

}  // namespace content
