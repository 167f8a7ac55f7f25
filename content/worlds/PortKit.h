// The pieces of a container port, for the drift port: stacks of shipping
// containers, quay cranes, a moored container ship, a warehouse, bollards
// along the quay edge, and the swinging sign over a road that a passing car
// knocks and that rights itself (game::RotateScript).
//
// Everything solid is a box collider; the cranes' booms, the ship's
// superstructure above the quay and the sign's board are drawn only.
// Headings are degrees about +y, 0 along +z (Landscape.h).
#pragma once

#include <string>

#include "content/worlds/Landscape.h"
#include "content/worlds/WorldBuilder.h"
#include "platform/scene/Component.h"

namespace content::worlds {

inline constexpr float kContainerLength = 12.2f;  // (m) a forty-foot box
inline constexpr float kContainerWidth = 2.45f;   // (m)
inline constexpr float kContainerHeight = 2.6f;   // (m)

// A row of container stacks along heading from base (the first stack's
// middle on the ground), `count` stacks side by side, each 1 to maxHigh
// boxes high in the dice's colours. Solid.
void containerRow(WorldBuilder& w, Vec3 base, float heading, int count, int maxHigh);

// A quay crane whose legs stand at base, its boom reaching out over the
// water along heading, height metres to the boom. Its legs are solid.
void quayCrane(WorldBuilder& w, Vec3 base, float heading, float height, Color paint);

// A container ship lying along heading with its middle at centre (x, z)
// on the water at level: a hull of length × beam, a bridge at the stern and
// containers on deck. Solid.
void containerShip(WorldBuilder& w, Vec3 centre, float heading, float length, float beam);

// A warehouse of width × depth × height on the ground at base (its middle),
// its doors on the side facing heading. Solid.
void warehouse(WorldBuilder& w, Vec3 base, float heading, float width, float depth, float height);

// A bollard on the quay edge. Solid.
void bollard(WorldBuilder& w, Vec3 base);

// Knocks its sign's board when the player's car passes under it: the board
// swings away from the car, and its RotateScript swings it back upright.
class SignKnock : public engine::Component {
public:
    engine::SceneObject* board = nullptr;
    float swing = 40.0f;  // (degrees) how far a passing car throws the board

    void onTriggerEnter(engine::Collider& other) override;
};

// A sign hanging from a frame over a road at p (on the road's surface), the
// road running north-south (the self-righting board hangs facing along z,
// the heading it rights itself to), span metres between the posts. The board
// reads `words` on both faces; a trigger under it knocks it.
SceneObject& swingingSign(WorldBuilder& w, engine::Scene& scene, Vec3 p, float span, const std::string& words);

}  // namespace content::worlds
