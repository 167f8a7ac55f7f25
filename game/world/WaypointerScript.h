// The on-screen arrow that points to the current goal (a checkpoint, the
// finish or a job's destination: GameManager::goalPosition). It turns, half
// way each frame, to the heading and pitch from the driven car to the goal
// as seen from the camera, and is hidden while game time is stopped (it
// reappears at its next once-a-second check after the game resumes).
//
// Expected object: this component on the arrow's pivot, the arrow's model as
// its first child. The pivot's rotation is relative to the camera, so it
// stands at a scene root or under the camera object (kept in view), not under
// anything else that turns.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

class WaypointerScript : public engine::Component {
public:
    engine::Ref<engine::SceneObject> arrow;  // the first child

    // Shows the arrow while game time runs, hides it while it is stopped.
    void updateArrowActivation();

    void start() override;
    void update() override;
};

}  // namespace game
