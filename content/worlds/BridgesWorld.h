// The world "bridges": three islands in open sea, 2 km south of the island,
// joined by a low bridge with a lifting span, a high suspension bridge and a
// long bridge on piers.
#pragma once

#include <cstdint>
#include <memory>

#include "content/worlds/Landscape.h"
#include "content/worlds/WorldPicture.h"
#include "platform/scene/Scene.h"

namespace content::worlds {

inline constexpr float kBridgesSeaLevel = 0.0f;  // (m)

void buildBridgesScene(engine::Scene& scene, std::uint64_t seed);
std::unique_ptr<Landscape> bridgesLandscape(std::uint64_t seed);
PicturePalette bridgesPicturePalette();

}  // namespace content::worlds
