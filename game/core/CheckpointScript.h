// A checkpoint gate of a course. When it starts it registers with the game
// manager and becomes the waypointer's goal; the first time the player's car
// drives into it, its colliders go off at once, and 0.2 s later it counts as
// passed: the spawn point that made it (if any) spawns the next checkpoint of
// the chain, "checkpoint" is reported, and the gate shrinks, flies off or
// fades out until it is destroyed 2 s after the entry.
//
// Expected object: the checkpoint's trigger collider and mesh renderer on
// the object itself (colliders of its children are switched off with it).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class CheckpointBornPositionScript;

class CheckpointScript : public engine::Component {
public:
    float timeToAdd = 0.0f;       // (s) a setting nothing reads
    bool flyAnimation = true;     // once passed, moves up and away each frame
    bool fadeAnimation = false;   // once passed, its material's alpha falls each frame
    bool passed = false;
    engine::Ref<engine::MeshRenderer> thisMeshRenderer;         // found at start
    engine::Ref<CheckpointBornPositionScript> parentPosition;  // the spawn point that made it; none when placed

    void setParentPosition(CheckpointBornPositionScript* parent);
    void makePassed();
    void lateDestroy();

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool m_entered = false;  // the car came in; the timed calls are scheduled
};

}  // namespace game
