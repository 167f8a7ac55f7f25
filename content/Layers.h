// The object layers the game's scenes use.
#pragma once

namespace content {

inline constexpr int kLayerWater = 4;
inline constexpr int kLayerUI = 5;
inline constexpr int kLayerPlayer = 8;
inline constexpr int kLayerTruck = 9;
inline constexpr int kLayerItem = 10;
inline constexpr int kLayerGround = 11;
inline constexpr int kLayerShowroom = 13;

void defineLayers();

}  // namespace content
