// The world "forest": deep woods with dirt trails, a river with fords, a
// sawmill, a lumber camp and a cabin by a lake, 2 km west and 2 km north of
// the island. Generated from a seed; the same seed gives the same world.
#pragma once

#include <cstdint>
#include <memory>

#include "content/worlds/Landscape.h"
#include "content/worlds/WorldPicture.h"
#include "platform/scene/Scene.h"

namespace content::worlds {

inline constexpr float kForestWaterLevel = 3.0f;  // (m) the river and the lake

void buildForestScene(engine::Scene& scene, std::uint64_t seed);
std::unique_ptr<Landscape> forestLandscape(std::uint64_t seed);
PicturePalette forestPicturePalette();

}  // namespace content::worlds
