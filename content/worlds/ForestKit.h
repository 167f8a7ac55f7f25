// The forest's own props, drawn in the world builder's merged meshes: trees
// in the forest's many greens (full ones near the ways, plainer ones deep in
// the woods, where nobody looks closely), log piles at the depots, log
// cabins with a chimney, a plank stack, the wooden rails of a bridge, and a
// water surface drawn without a volume (a ford a car drives through).
#pragma once

#include <string>

#include "content/worlds/WorldBuilder.h"

namespace content::worlds {

// A tree of the forest: kind 0 a conifer, 1 a broadleaf; detailed ones have
// two tiers of crown, plain ones one (fewer triangles far from the ways).
void forestTree(WorldBuilder& w, Vec3 base, float heading, float height, int kind, bool detailed);

// A log lying along the prop's x axis, centred at the origin, its underside at y = 0.
void addLog(engine::Mesh& m, const Mat4& place, float length, float radius, engine::Color bark, engine::Color cut);

// A pile of logs in rows (bottom row `rows` logs, one fewer each row up),
// standing at base and running along heading; solid.
void logPile(WorldBuilder& w, Vec3 base, float heading, int rows, float length);

// A log cabin: walls width × depth × height, a roof and a stone chimney; solid.
void logCabin(WorldBuilder& w, Vec3 base, float heading, float width, float depth, float height);

// A stack of sawn planks on bearers; solid.
void plankStack(WorldBuilder& w, Vec3 base, float heading, float length, float height);

// A water surface of half size (m) turned heading degrees, drawn at level with
// the world's water look but without a volume: shallow water that ends no run.
engine::SceneObject& shallowWater(WorldBuilder& w, engine::Scene& scene, const std::string& name, Vec3 centre,
                                  float heading, Vec2 half, engine::Color color);

}  // namespace content::worlds
