// The pieces bridges are built from, for worlds with water to cross: a slab
// (a box whose top runs straight from one point to another, climbing or
// falling on the way), a deck on piers with railings, a suspension bridge's
// towers and cables, and a lifting span with its barriers and warning lamps.
//
// Decks are solid boxes named "BridgeDeck…": the car drives on them, and
// the world checks walk over them as over the roads. What stands above a
// deck's roadway (tower portals, cables) is drawn only, so nothing solid
// hangs over the lanes. Positions are the world's own (see Landscape.h).
#pragma once

#include <string>

#include "content/worlds/WorldBuilder.h"

namespace content::worlds {

// A box whose top face's centre line runs from a to b (m), width across and
// thickness down from it, drawn in the buildings' mesh; solid unless asked,
// its collider object named name. Returns the collider object, or null.
SceneObject* slab(WorldBuilder& w, std::string name, Vec3 a, Vec3 b, float width, float thickness, Color color,
                  bool collides = true);

struct DeckLook {
    Color deck = Color::rgba8(88, 90, 96);
    Color railing = Color::rgba8(220, 224, 228);
    Color pier = Color::rgba8(170, 166, 156);
    float thickness = 0.9f;   // (m) of the deck
    float pierSpacing = 24.0f;  // (m)
    float seaFloor = -9.0f;   // (m) where the piers stand
};

// Where a deck meets a road: how far it runs level out from that end (so
// that the road's end, which the land round it matches, stays under the
// deck and never above it), and how far from the end the railings begin
// (none over the part lying on the road).
struct DeckEnd {
    float level = 0.0f;  // (m)
    float bare = 0.0f;   // (m)
};

// A deck on piers from a to b (its roadway's centre line, m), width wide,
// with railings along both edges. The deck is named "BridgeDeck_" + name.
// Piers stand every pierSpacing metres where the ground under the deck is
// below its bottom.
void bridgeDeck(WorldBuilder& w, const Landscape& land, const std::string& name, Vec3 a, Vec3 b, float width,
                const DeckLook& look = {}, DeckEnd atA = {}, DeckEnd atB = {});

// Two towers of a suspension bridge standing beside its deck at share t0 and
// t1 of the way from a to b, towerHeight metres above the deck, and the main
// cables drawn as thin boxes from anchor to tower top to tower top to anchor,
// with hangers down to the deck edges.
void suspensionTowers(WorldBuilder& w, Vec3 a, Vec3 b, float width, float t0, float t1, float towerHeight,
                      Color towers, Color cables);

// A lifting span in a deck, centred at the point `centre` of the roadway
// (m), heading along the road, length long and width wide: the span, its
// controller (LiftSpanScript) with the trigger that sees cars on or near it,
// a barrier and a pair of warning lamps at each end. The span's object is
// "BridgeDeck_LiftSpan"; the controller's "Drawbridge". Returns the controller.
SceneObject& liftSpan(WorldBuilder& w, Vec3 centre, float heading, float length, float width, float liftHeight);

}  // namespace content::worlds
