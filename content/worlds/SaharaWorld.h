// The world "sahara": a sea of high dunes east of the desert, with oases,
// a caravan depot, a fort with its well, and jumps off the crests.
#pragma once

#include <cstdint>
#include <memory>

#include "content/worlds/Landscape.h"
#include "content/worlds/WorldPicture.h"
#include "platform/scene/Scene.h"

namespace content::worlds {

inline constexpr float kSaharaOasisLevel = 3.0f;  // (m) the pools' surface

void buildSaharaScene(engine::Scene& scene, std::uint64_t seed);
std::unique_ptr<Landscape> saharaLandscape(std::uint64_t seed);
PicturePalette saharaPicturePalette();

}  // namespace content::worlds
