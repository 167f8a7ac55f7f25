// The world "citysnow", the winter city, 2 km west of the island: its scene,
// its ground alone and its picture's colours, each from a seed.
#pragma once

#include <cstdint>
#include <memory>

#include "content/worlds/Landscape.h"
#include "content/worlds/WorldPicture.h"
#include "platform/scene/Scene.h"

namespace content::worlds {

inline constexpr std::uint64_t kCitySnowSeed = 0xC175CE0Aull;
inline constexpr float kCitySnowLevel = 2.0f;     // (m) the city's streets
inline constexpr float kCitySnowPondLevel = 1.4f; // (m) the frozen pond's surface

void buildCitySnowScene(engine::Scene& scene, std::uint64_t seed);
std::unique_ptr<Landscape> citySnowLandscape(std::uint64_t seed);
PicturePalette citySnowPicturePalette();

}  // namespace content::worlds
