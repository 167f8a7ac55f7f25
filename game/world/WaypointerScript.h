// The arrow that points to where the player is to go: a started job's
// destination, else the checkpoint or finish that set the goal
// (GameManager::currentGoal). It turns, half way each frame, to the heading
// and pitch from the driven car to the goal as seen from the camera. It is
// shown while there is a goal, the run goes on and game time runs: hidden in
// the frame the game stops, the run ends or the goal lapses, shown again at
// its next once-a-second check (or in the first frame a goal appears while
// time runs).
//
// Expected object: this component on the arrow's pivot, the arrow's model as
// its first child. The pivot's rotation is relative to the camera, so it
// stands at a scene root or under the camera object (kept in view), not under
// anything else that turns but a fixed tilt of the camera's, which tilts the
// plane the arrow turns in towards the eye. An optional HUD label reads the
// distance to the goal; given the camera, it is kept on screen just under
// the arrow (a flat label over a dim backing reads over sky, road and
// trees alike, where a text in the world would be lost behind them).
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class Camera;
class RectTransform;
class UiText;
}  // namespace engine

namespace game {

class WaypointerScript : public engine::Component {
public:
    engine::Ref<engine::SceneObject> arrow;  // the first child
    // The distance label, shown with the arrow; all may be empty.
    engine::Ref<engine::RectTransform> distanceLabel;
    engine::Ref<engine::UiText> distanceText;
    engine::Ref<engine::Camera> camera;
    float labelDrop = 0.8f;  // (m) from the pivot down the camera's up axis to where the label stands

    // Shows the arrow while game time runs, the run goes on and there is a goal; hides it otherwise.
    void updateArrowActivation();

    // How the distance to the goal reads: "85 m", "1.2 km" (metres).
    static std::string distanceReading(float metres);

    void start() override;
    void update() override;
    // The label goes with the arrow's object (the driving camera, put away on foot).
    void onDisable() override;

private:
    void showDistance(bool shown, float metres);
    float m_shownMetres = -1.0f;  // (m) what the label says; negative: nothing yet
    bool m_hadGoal = false;  // there was a goal last frame
};

}  // namespace game
