// The builders of the world scenes made here.
//
// The driven worlds lie side by side, each around its own origin, so that
// while a gate streams one in beside the other the two never overlap:
//   "demo"    the first-start island, around (0, 0, 0);
//   "desert"  the desert basin, around (2000, 0, 0).
// Both are generated from their seed; the same seed gives the same world.
#pragma once

#include <cstdint>
#include <memory>

#include "content/worlds/Landscape.h"
#include "platform/scene/Scene.h"

namespace content {

// "testground": the proving ground for the physics and the vehicles.
void buildTestGroundScene(engine::Scene& scene);

// "demo" and "desert", from their own seeds.
void buildDemoScene(engine::Scene& scene);
void buildDesertScene(engine::Scene& scene);

namespace worlds {

inline constexpr std::uint64_t kDemoSeed = 0x0DE3150A11D5EEDull;
inline constexpr std::uint64_t kDesertSeed = 0xDE5E27D00E5ull;
inline constexpr engine::Vec3 kDemoOrigin{0.0f, 0.0f, 0.0f};
inline constexpr engine::Vec3 kDesertOrigin{2000.0f, 0.0f, 0.0f};
inline constexpr float kDemoSeaLevel = 0.0f;    // (m)
inline constexpr float kDemoLakeLevel = 1.5f;   // (m)
inline constexpr float kDesertOasisLevel = 3.0f;  // (m)

// The templates of the markers the worlds spawn: the checkpoint and the two bonuses.
void registerMarkerTemplates();

// A world built from another seed, and its ground alone (roads and yards
// laid), for checks of the generation.
void buildDemoScene(engine::Scene& scene, std::uint64_t seed);
void buildDesertScene(engine::Scene& scene, std::uint64_t seed);
std::unique_ptr<Landscape> demoLandscape(std::uint64_t seed);
std::unique_ptr<Landscape> desertLandscape(std::uint64_t seed);

}  // namespace worlds

}  // namespace content
