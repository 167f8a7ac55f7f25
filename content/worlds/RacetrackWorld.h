// The world "racetrack": a closed circuit in rolling green country 2 km
// north of the Sahara, with its pit lane, paddock, grandstands and a lake
// in the infield. Generated from its seed like every world (Worlds.h).
#pragma once

#include <cstdint>
#include <memory>

#include "content/worlds/Landscape.h"
#include "content/worlds/WorldPicture.h"
#include "platform/scene/Scene.h"

namespace content::worlds {

inline constexpr float kRacetrackLakeLevel = 2.0f;  // (m) the infield lake's surface

void buildRacetrackScene(engine::Scene& scene, std::uint64_t seed);
std::unique_ptr<Landscape> racetrackLandscape(std::uint64_t seed);
PicturePalette racetrackPicturePalette();

}  // namespace content::worlds
