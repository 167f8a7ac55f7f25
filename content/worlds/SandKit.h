// The props of the sand worlds' settlements, built from boxes into a world's
// merged meshes, each with a solid box where a car hits it: caravan tents,
// camels standing about, stacks of crates, a stone well, a walled fort with
// corner towers, and a windpump whose wheel turns in the wind.
//
// Each stands at a base point on the ground (world-own coordinates, metres)
// and is turned heading degrees about +y; its own z axis is its front.
#pragma once

#include "content/worlds/WorldBuilder.h"

namespace content::worlds {

// A ridge tent of striped cloth, width × depth (m) on the ground.
void addTent(WorldBuilder& w, Vec3 base, float heading, float width, float depth, engine::Color cloth);
// A camel about 2.2 m at the hump, facing along heading.
void addCamel(WorldBuilder& w, Vec3 base, float heading, engine::Color hide);
// A stack of crates: count boxes of side (m), two layers where there are enough.
void addCrateStack(WorldBuilder& w, Vec3 base, float heading, int count, float side);
// A round stone well with its posts and beam, 1.2 m across inside.
void addWell(WorldBuilder& w, Vec3 base, float heading);
// A square fort side × side (m), walls height (m) tall with towers at the
// corners and an opening in the front wall (+z) open ground leads into.
void addFort(WorldBuilder& w, Vec3 base, float heading, float side, float height, engine::Color walls);
// A windpump: a lattice tower with a wheel of vanes at its top, turning
// (game::WeatherVaneBlade) and facing along heading; the wheel is an object
// of its own under the world's root.
void addWindpump(WorldBuilder& w, Vec3 base, float heading, float height);

}  // namespace content::worlds
