// The player on foot: an upright character (the engine's character
// controller) that walks by the walking joystick's value (or W A S D), turns
// its heading and looks up and down by the look field's drag, and carries the
// first-person camera shown while walking. Gravity pulls it to the ground.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class CharacterController;
}

namespace game {

class WalkingCharacter : public engine::Component {
public:
    float walkSpeed = 4.0f;         // (m/s) at full joystick
    float lookSensitivity = 0.15f;  // (degrees per px) of look-field drag
    float gravity = 9.81f;          // (m/s²)
    engine::Ref<engine::SceneObject> head;  // the camera's object, pitched up and down

    float heading() const { return m_heading; }
    float pitch() const { return m_pitch; }

    void onEnable() override;
    void update() override;

private:
    engine::CharacterController* m_body = nullptr;
    float m_heading = 0.0f;  // (degrees) about the vertical, 0 = +z
    float m_pitch = 0.0f;    // (degrees) + looks down
    float m_fallSpeed = 0.0f;  // (m/s)
};

}  // namespace game
