// Kerbs and stones low enough for a wheel to roll over. Each is a block of
// eight corners with sloping sides, drawn from those corners and given a
// collider of the same faces that only wheels (and rays) stand on
// (Collider::wheelsOnly): a wheel climbs its slope, the car's body box,
// which would meet it as a wall, passes over it.
//
// Shapes are built in their own frame (x across, z along, y up, the base
// centred on the origin) and placed at a point with a heading (degrees).
#pragma once

#include <array>
#include <string>

#include "content/worlds/Noise.h"
#include "platform/math/Types.h"
#include "platform/physics/Surface.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace content::worlds {

using engine::Vec3;

// The corners of a block: bit 0 +x, bit 1 top, bit 2 +z.
using BlockCorners = std::array<Vec3, 8>;

inline constexpr float kKerbHeight = 0.12f;  // (m) above the ground
inline constexpr float kKerbWidth = 0.9f;    // (m) across, at the ground
inline constexpr float kStoneSlope = 24.0f;  // (degrees) a stone's sides: a wheel rolls up them
// (m) the tallest stone a world lays: about the smallest wheel's radius.
inline constexpr float kStoneMaxHeight = 0.34f;

// A kerb of length (m) along z: a low ridge with sloping sides, its base
// buried a little so that it sits on uneven ground.
BlockCorners kerbCorners(float length);
// A stone height (m) tall: a low mound with sides at kStoneSlope and a top
// about topHalf (m) across each way from its middle, its corners pulled
// about by the dice.
BlockCorners stoneCorners(float height, float topHalf, Dice& dice);

// Draws a block into a mesh, placed: its top in `top`, its sides in `side`.
void addBlock(engine::Mesh& m, const engine::Mat4& place, const BlockCorners& corners, engine::Color top,
              engine::Color side);
// A kerb's mesh: stripes a metre long, alternating colours, along its length.
void addKerbStripes(engine::Mesh& m, const engine::Mat4& place, float length, engine::Color a, engine::Color b);

// The collider object of a block under parent at p, turned heading degrees:
// the block's faces on the ground layer, that wheels roll over
// and bodies pass, of the given surface.
engine::SceneObject& lowObstacleCollider(engine::Scene& scene, engine::SceneObject* parent, std::string name, Vec3 p,
                                         float heading, const BlockCorners& corners, engine::Surface surface);

}  // namespace content::worlds
