// The world "drift": a drift arena laid out on the quays of a container
// port, with the harbour basin along its north side. Generated from its
// seed like every world (Worlds.h).
#pragma once

#include <cstdint>
#include <memory>

#include "content/worlds/Landscape.h"
#include "content/worlds/WorldPicture.h"
#include "platform/scene/Scene.h"

namespace content::worlds {

inline constexpr float kDriftHarbourLevel = 0.0f;  // (m) the basin's surface

void buildDriftScene(engine::Scene& scene, std::uint64_t seed);
std::unique_ptr<Landscape> driftLandscape(std::uint64_t seed);
PicturePalette driftPicturePalette();

}  // namespace content::worlds
