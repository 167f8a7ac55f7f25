// The stunt park's own shapes: quarter pipes (a ramp curving up from the
// ground to vertical, with a deck on top), a ball, and flags and banners on
// poles. Positions are the world's own (see Landscape.h); headings are
// degrees about +y, 0 along +z.
#pragma once

#include <string>

#include "content/worlds/WorldBuilder.h"

namespace content::worlds {

// A quarter pipe's solid: its curved face climbs from the ground at the
// origin along +z to vertical radius metres up and on; a deck metres deep on
// top, width across; closed at the sides and back.
MeshRef quarterPipeMesh(float radius, float width, float deck, Color face, Color sides, const std::string& name);

// A quarter pipe standing on the ground with its foot at foot, facing the
// car that drives at it along heading: drawn and solid (its exact triangles).
SceneObject& quarterPipe(WorldBuilder& w, std::string name, Vec3 foot, float heading, float radius, float width);

// A ball of radius metres, centred on the origin, in bands of two colours.
MeshRef ballMesh(float radius, Color a, Color b, const std::string& name);

// A flag pole (drawn and solid) with a flag of the colour at its top.
void flag(WorldBuilder& w, Vec3 base, float heading, float height, Color color);
// A banner between two poles, width wide, in stripes of the two colours.
void banner(WorldBuilder& w, Vec3 centre, float heading, float width, Color a, Color b);

}  // namespace content::worlds
