// The arrow that points to where the player is to go: a started job's
// destination, else the checkpoint or finish that set the goal
// (GameManager::currentGoal). It turns, half way each frame, to the heading
// and pitch from the driven car to the goal as seen from the camera. It is
// shown while there is a goal and game time runs: hidden in the frame the
// game stops or the goal lapses, shown again at its next once-a-second check
// (or in the first frame a goal appears while time runs).
//
// Expected object: this component on the arrow's pivot, the arrow's model as
// its first child. The pivot's rotation is relative to the camera, so it
// stands at a scene root or under the camera object (kept in view), not under
// anything else that turns but a fixed tilt of the camera's, which tilts the
// plane the arrow turns in towards the eye. An optional 3D text beside it
// reads the distance to the goal.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class TextMesh;
}

namespace game {

class WaypointerScript : public engine::Component {
public:
    engine::Ref<engine::SceneObject> arrow;  // the first child
    engine::Ref<engine::TextMesh> distanceText;  // shown with the arrow; may be empty

    // Shows the arrow while game time runs and there is a goal, hides it otherwise.
    void updateArrowActivation();

    // How a distance to the goal reads: "85 m", "1.2 km" (metres).
    static std::string distanceLabel(float metres);

    void start() override;
    void update() override;

private:
    void showDistance(bool shown, float metres);
    long m_shownStep = -1;  // what the label says, in the label's own steps
    bool m_hadGoal = false;  // there was a goal last frame
};

}  // namespace game
