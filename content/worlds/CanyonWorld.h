// The world "canyon": a red-rock plateau cut by a canyon with a river at its
// floor, south of the Sahara.
#pragma once

#include <cstdint>
#include <memory>

#include "content/worlds/Landscape.h"
#include "content/worlds/WorldPicture.h"
#include "platform/scene/Scene.h"

namespace content::worlds {

inline constexpr float kCanyonRiverLevel = 4.0f;  // (m) the river's surface

void buildCanyonScene(engine::Scene& scene, std::uint64_t seed);
std::unique_ptr<Landscape> canyonLandscape(std::uint64_t seed);
PicturePalette canyonPicturePalette();

}  // namespace content::worlds
