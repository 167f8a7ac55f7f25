// The builders of the game's whole scenes.
#pragma once

#include "platform/scene/Scene.h"

namespace content {

void buildIntroScene(engine::Scene& scene);
void buildGarageScene(engine::Scene& scene);
void buildGameScene(engine::Scene& scene);

}  // namespace content
