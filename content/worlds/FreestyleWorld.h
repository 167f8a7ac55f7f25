// The world "freestyle", the stunt park: a painted floor of asphalt and
// concrete inside a loop road, with kickers, quarter pipes, a long jump over
// a pool, containers to chain jumps on and a tower to drive down. No depots.
#pragma once

#include <cstdint>
#include <memory>

#include "content/worlds/Landscape.h"
#include "content/worlds/WorldPicture.h"
#include "platform/scene/Scene.h"

namespace content::worlds {

inline constexpr float kStuntPoolLevel = 0.6f;  // (m)

void buildFreestyleScene(engine::Scene& scene, std::uint64_t seed);
std::unique_ptr<Landscape> freestyleLandscape(std::uint64_t seed);
PicturePalette freestylePicturePalette();

}  // namespace content::worlds
