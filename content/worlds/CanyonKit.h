// The props of the canyon, built from boxes into a world's merged meshes,
// each with a solid box where a car hits it: a mine's headframe whose cage
// rides up and down and whose sheave wheel turns, ore carts, a road bridge
// on piers with its railings, rafts on a riverbank and dry desert bushes.
//
// Positions are world-own (metres); headings degrees about +y, a prop's
// own z axis its front.
#pragma once

#include <vector>

#include "content/worlds/WorldBuilder.h"

namespace content::worlds {

// A headframe height (m) tall over a mine shaft, its sheave wheel at the
// top turning (game::WeatherVaneBlade) and a cage riding up and down inside
// it (game::LiftObjectScript); both are objects of their own under the root.
void addHeadframe(WorldBuilder& w, Vec3 base, float heading, float height);
// An ore cart on its short length of rail.
void addOreCart(WorldBuilder& w, Vec3 base, float heading);
// A road bridge along a road's centre points (their heights the deck's
// top), width (m) across: a deck the car drives on, in one solid "BridgeDeck"
// per piece between two points, railings and a truss either side, and piers
// down to bedHeight (m).
void addBridge(WorldBuilder& w, const std::vector<Vec3>& centre, float width, float bedHeight);
// An inflatable raft pulled up on a bank.
void addRaft(WorldBuilder& w, Vec3 base, float heading, engine::Color colour);
// A dry bush about size (m) tall; a car pushes through it.
void addDryBush(WorldBuilder& w, Vec3 base, float heading, float size);

}  // namespace content::worlds
