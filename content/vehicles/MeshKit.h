// Small geometry helpers the vehicle and wheel meshes are built from: boxes,
// quads, lofts through rings of points, and surfaces of revolution about the
// x axis (the axle of every wheel part).
//
// Every helper appends to a mesh; parts meant to look smooth share their
// vertices and get their normals from smoothNormals(), flat parts get their
// own vertices per face. Winding is counter-clockwise seen from outside.
#pragma once

#include <cmath>
#include <functional>
#include <span>
#include <vector>

#include "platform/math/Types.h"
#include "platform/render/Mesh.h"

namespace content::meshkit {

using engine::Color;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

// A flat quad a, b, c, d (counter-clockwise seen from outside).
void addQuad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);
void addTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Color color);

// An axis-aligned box around center with half extents, flat shaded, then moved by transform.
void addBox(Mesh& mesh, Vec3 center, Vec3 halfSize, Color color, const engine::Mat4& transform = engine::Mat4(1.0f));

// A tube through rings of equal point count, each ring a closed loop; ring k
// joins ring k + 1. For a tube running along +z the points of a ring go from
// the top towards -x, under, and up the +x side, so that faces point outwards. Ends are closed with a fan around the ring's centre when
// asked. Vertices are shared along the tube (smooth), caps are flat.
void addLoft(Mesh& mesh, const std::vector<std::vector<Vec3>>& rings, Color color, bool capFirst, bool capLast);

// A surface of revolution about the x axis. profile holds (x, radius) points
// swept around in segments steps; radiusAt, when given, changes the radius
// of profile point p at angle a (radians) so treads and spokes can be carved.
// The sweep is closed; the profile is open unless closedProfile is set.
// Faces point outwards when the profile climbs the -x side, runs along +x
// and comes down the +x side (a tyre's cross-section, rim last).
using RadiusFn = std::function<float(int profileIndex, float angle, float radius)>;
void addLathe(Mesh& mesh, std::span<const Vec2> profile, int segments, Color color, bool closedProfile = false,
              const RadiusFn& radiusAt = {});

// A flat annulus sector in the plane x = const, from radius r0 to r1 and
// angle a0 to a1 (radians), facing +x when facePlusX, in steps pieces.
void addRingSector(Mesh& mesh, float x, float r0, float r1, float a0, float a1, int steps, Color color, bool facePlusX);

// A spoke: a flat-topped bar in the disk plane from radius r0 to r1 around
// angle a (radians), half width w0 at the hub and w1 at the rim (metres
// across), depth in x from x0 (inner) to x1 (face); twist turns the rim end
// by that angle (radians) for curved spokes.
void addSpoke(Mesh& mesh, float x0, float x1, float r0, float r1, float a, float w0, float w1, float twist,
              Color color);

// Normals averaged over the triangles that share each vertex, for the
// vertices from firstVertex on.
void smoothNormals(Mesh& mesh, size_t firstVertex = 0);

// A point on the circle of radius r around the x axis at angle a (radians), at x.
inline Vec3 onAxle(float x, float r, float a) { return {x, r * std::cos(a), r * std::sin(a)}; }

}  // namespace content::meshkit
