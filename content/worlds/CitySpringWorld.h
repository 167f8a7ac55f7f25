// The world "cityspring", the spring city by its harbour, 2 km east and 2 km
// north of the island: its scene, its ground alone and its picture's
// colours, each from a seed.
#pragma once

#include <cstdint>
#include <memory>

#include "content/worlds/Landscape.h"
#include "content/worlds/WorldPicture.h"
#include "platform/scene/Scene.h"

namespace content::worlds {

inline constexpr std::uint64_t kCitySpringSeed = 0xC175921Eull;
inline constexpr float kCitySpringLevel = 3.0f;    // (m) the city's streets
inline constexpr float kCitySpringSeaLevel = 0.5f; // (m) the harbour's water

void buildCitySpringScene(engine::Scene& scene, std::uint64_t seed);
std::unique_ptr<Landscape> citySpringLandscape(std::uint64_t seed);
PicturePalette citySpringPicturePalette();

}  // namespace content::worlds
