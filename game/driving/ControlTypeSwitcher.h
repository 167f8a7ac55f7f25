// Shows the driving controls of the selected control type (the left/right
// buttons, the steering wheel, or neither for tilt) and follows changes of
// the setting at once. A press of "Walk" toggles walking mode: the walker
// appears on free ground beside the car (stepOutSpot: outside its body and
// anything solid), with the walking joystick and look field in place of the
// pedals and the driving controls, and the game camera gives way to the
// walker's own; the next press brings the driving back.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

class ControlTypeSwitcher : public engine::Component {
public:
    engine::Ref<engine::SceneObject> controlTypes;     // the group of driving controls
    engine::Ref<engine::SceneObject> pedals;
    engine::Ref<engine::SceneObject> myJoystick;       // the walking joystick and look field
    engine::Ref<engine::SceneObject> target;           // the walking character
    engine::Ref<engine::SceneObject> steeringWheel;    // the steering wheel group
    engine::Ref<engine::SceneObject> leftRightButtons;
    engine::Ref<engine::SceneObject> walkButton;       // learnt from the first "Walk" press that carries it

    // Whether the player is on foot; the car is held while so.
    static bool walking() { return s_walking; }

    void refreshControls();
    void toggleWalking(engine::SceneObject* pressedWalkButton);

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

private:
    static inline bool s_walking = false;
    int m_subscription = 0;
};

}  // namespace game
