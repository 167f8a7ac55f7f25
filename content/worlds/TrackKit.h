// The pieces of a motor-sport venue, for the racetrack and the drift port:
// grandstands, a start/finish gantry, tyre walls, kerbs laid on a road's
// apexes, flood-light masts, painted marks on the asphalt, and traffic cones
// that a car knocks aside. Each is drawn into the world's merged prop meshes
// (WorldBuilder::block / propMesh) with solid boxes where a car hits it; the
// cones are loose bodies of their own.
//
// Headings are degrees about +y, 0 along +z (Landscape.h); a piece's "across"
// is to the right of its heading.
#pragma once

#include <vector>

#include "content/worlds/Landscape.h"
#include "content/worlds/WorldBuilder.h"

namespace content::worlds {

// (1/m) how fast a road turns at each of its centre points: its change of
// heading per metre, + to the right, − to the left, smoothed over about 10 m.
std::vector<float> roadCurvature(const Road& road);

// (degrees) the heading of a road at centre point i.
float roadHeadingAt(const Road& road, size_t i);

// A grandstand whose front stands at frontBase, facing `facing`: tiers of
// seats length metres long climbing away from the front, painted in blocks
// of the seat colours, under a roof on posts. Solid.
void grandstand(WorldBuilder& w, Vec3 frontBase, float facing, float length, int tiers,
                const std::vector<Color>& seats);

// The start/finish gantry over a road at centre (on its surface), the road
// running along heading: two pillars off the paving either side, a beam
// above carrying a chequered band, start lights and a sign. Only the pillars
// are solid; the beam is well over any car.
void startGantry(WorldBuilder& w, Vec3 centre, float heading, float roadWidth, const std::string& sign);

// A painted chequered band across a road at centre, depth metres along it.
void chequeredLine(WorldBuilder& w, Vec3 centre, float heading, float width, float depth);

// A painted stripe on flat ground (a grid slot, a lane line): drawn only.
void paintedStripe(WorldBuilder& w, Vec3 centre, float heading, Vec2 size, Color color);

// A wall of tyres stacked three high, length metres along heading, centred
// at base on the ground; the side away from the track is to the right
// (outwards = 1) or to the left (−1). Solid.
void tyreWall(WorldBuilder& w, Vec3 base, float heading, float length, float outwards);

// A catch fence round the whole field, inset metres in from its edge on
// each side named (south, east, north, west): a concrete wall with posts
// and a rail, solid well above a car's roof, so that nothing driven off the
// land leaves the world.
struct FenceSides {
    bool south = true, east = true, north = true, west = true;
};
void catchFence(WorldBuilder& w, const Landscape& land, float inset, FenceSides sides = {});

// Kerbs just off both edges of a road where it turns tighter than
// minCurvature (1/m): on the inside of the turn and, at the tightest, on the
// outside too. A kerb is laid only where it lies wholly off every paved surface.
// Returns how many were laid.
int kerbsOnApexes(WorldBuilder& w, const Landscape& land, const Road& road, float minCurvature);

// A flood-light mast height metres tall at base, its lamp head facing heading.
void lightMast(WorldBuilder& w, Vec3 base, float heading, float height);

// A traffic cone standing on the ground at base: a loose body of a few kilos
// that a car knocks over and pushes aside, drawn on its own.
SceneObject& trafficCone(WorldBuilder& w, Vec3 base);

inline constexpr float kConeHeight = 0.7f;  // (m)
inline constexpr float kConeMass = 3.0f;    // (kg)

}  // namespace content::worlds
