// The countryside's own props, drawn in the world builder's merged meshes
// (and, for the parts that turn, in meshes of their own): hedges along the
// lanes, barns, silos, hay bales, a village church with a weather vane on
// its spire, and a windmill whose sails turn.
#pragma once

#include <string>

#include "content/worlds/WorldBuilder.h"

namespace content::worlds {

// Low, solid hedges along both sides of a road, set back from its edge, in
// pieces of about 6 m that follow its bends; none where another road or a
// yard comes near, and a gap here and there for a field gate.
void hedgeLane(WorldBuilder& w, const Landscape& land, const Road& road);

// A barn: walls width × depth × height, a dark roof and big doors on its front; solid.
void barn(WorldBuilder& w, Vec3 base, float heading, float width, float depth, float height, engine::Color walls);

// A round silo of radius and height (m) with a cone cap; solid.
void silo(WorldBuilder& w, Vec3 base, float radius, float height, engine::Color color);

// A round hay bale lying on its side; solid.
void hayBale(WorldBuilder& w, Vec3 base, float heading);

// A village church: a nave and a tower with a spire at its west end, and a
// weather vane turning on top (a game::WeatherVaneBlade), named name.
void church(WorldBuilder& w, const std::string& name, Vec3 base, float heading);

// A windmill: a tapering tower, a cap facing heading and four sails that
// turn (a game::WeatherVaneBlade on the object "Sails"); solid.
engine::SceneObject& windmill(WorldBuilder& w, engine::Scene& scene, const std::string& name, Vec3 base, float heading);

}  // namespace content::worlds
