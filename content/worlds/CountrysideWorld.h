// The world "countryside": farmland in coloured strips, two villages, hedged
// lanes, gravel farm tracks, a windmill and a pond, 2 km north of the
// island. Generated from a seed; the same seed gives the same world.
#pragma once

#include <cstdint>
#include <memory>

#include "content/worlds/Landscape.h"
#include "content/worlds/WorldPicture.h"
#include "platform/scene/Scene.h"

namespace content::worlds {

inline constexpr float kCountryPondLevel = 7.0f;  // (m) the pond

void buildCountrysideScene(engine::Scene& scene, std::uint64_t seed);
std::unique_ptr<Landscape> countrysideLandscape(std::uint64_t seed);
PicturePalette countrysidePicturePalette();

}  // namespace content::worlds
