// The meshes worlds are drawn with, built from a landscape and a few
// numbers: the terrain, painted by a colour function; the roads (asphalt,
// edge lines, a dashed centre line) and concrete yards laid on it; flat
// water; a wedge-shaped kicker ramp; and small props (trees, palms, cacti,
// rocks, houses) appended to one mesh per kind, so that a world of a few
// hundred props draws in a handful of calls. Colours are vertex colours.
//
// Props are built in their own frame (x across, z forwards, y up, base at
// the origin) and placed by a transform.
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "content/worlds/Landscape.h"
#include "content/worlds/Noise.h"
#include "platform/math/Types.h"
#include "platform/render/Mesh.h"

namespace content::worlds {

using engine::Color;
using engine::Mat4;
using engine::Mesh;
using engine::MeshRef;

// Appends a flat-shaded triangle (its own three vertices) with the corners
// a, b, c placed by `place`, counter-clockwise seen from outside.
void addFlatTriangle(Mesh& m, const Mat4& place, Vec3 a, Vec3 b, Vec3 c, Color color);

// The terrain's colour at a sample: its world-relative position, height (m),
// steepness (degrees) and how much a road or yard shaped it (0…1).
using TerrainPaint = std::function<Color(float x, float z, float height, float slope, float shaped)>;

// The field as one mesh in the terrain object's space (sample (0, 0) at its origin).
MeshRef terrainMesh(const Landscape& land, const TerrainPaint& paint, const std::string& name);

struct RoadLook {
    Color asphalt = Color::rgba8(62, 64, 68);
    Color edge = Color::rgba8(225, 225, 215);
    Color dash = Color::rgba8(240, 205, 70);
    Color concrete = Color::rgba8(150, 146, 138);
    float lift = 0.06f;  // (m) above the terrain, against flicker
};
// Every paved road and paved yard of the landscape, in world-relative space
// (the unpaved ways, with a surface of their own, are left out).
MeshRef roadsMesh(const Landscape& land, const RoadLook& look, const std::string& name);

// A flat rectangle facing up, centred on the origin.
MeshRef waterMesh(float halfX, float halfZ, const std::string& name);

// A kicker ramp: its running surface climbs from the origin along +z to a
// lip height metres up at length; its base is buried bury metres.
MeshRef rampMesh(float width, float length, float height, float bury, Color a, Color b, const std::string& name);

// --- props, appended to a mesh ---
void addBox(Mesh& m, const Mat4& place, Vec3 center, Vec3 halfSize, Color color);
void addConifer(Mesh& m, const Mat4& place, float height, Color leaves, Color trunk);
void addBroadleaf(Mesh& m, const Mat4& place, float height, Color leaves, Color trunk);
void addPalm(Mesh& m, const Mat4& place, float height, Color leaves, Color trunk);
void addCactus(Mesh& m, const Mat4& place, float height, Color color);
// A lumpy boulder of about size (m) across, its shape drawn from the dice.
void addRock(Mesh& m, const Mat4& place, Vec3 size, Dice& dice, Color color);
// A house: walls width × depth × height and a gabled roof running along z.
void addHouse(Mesh& m, const Mat4& place, float width, float depth, float height, Color walls, Color roof);
// A gate: two pillars and a beam framing an opening width × height.
void addArch(Mesh& m, const Mat4& place, float width, float height, Color color);

// The transform of a prop standing at p, turned heading degrees about +y.
Mat4 placeAt(Vec3 p, float heading, float scale = 1.0f);

// Unit vectors of a heading on the level: along it, and across it to the right.
inline Vec3 alongOf(float heading) {
    const float r = glm::radians(heading);
    return {std::sin(r), 0.0f, std::cos(r)};
}
inline Vec3 acrossOf(float heading) {
    const float r = glm::radians(heading);
    return {std::cos(r), 0.0f, -std::sin(r)};
}

}  // namespace content::worlds
