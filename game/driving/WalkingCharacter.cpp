/*
 * Turns the look drag and the stick into a heading, a pitch and one move per frame. Enabling takes
 * the heading from the car's stored rotation and clears pitch and fall speed. Each update turns
 * the body first and walks along the new heading, and pitch goes to the head alone, so looking
 * down never tilts the walk.
 */
#include "game/driving/WalkingCharacter.h"

#include <algorithm>
#include <cmath>

#include "game/core/Registry.h"
#include "game/driving/FixedTouchField.h"
#include "game/driving/Joystick.h"
#include "platform/physics/CharacterController.h"
#include "platform/time/Time.h"

namespace game {

void WalkingCharacter::onEnable() {
    m_body = object().getComponent<engine::CharacterController>();
    // Stepping out faces the way the car faces.
    const engine::Quat car = Registry::vehicleCurrentRotation;
    // An all-zero quaternion has no length to normalise by; the previous heading then stays.
    if (car.x != 0.0f || car.y != 0.0f || car.z != 0.0f || car.w != 0.0f) {
        const engine::Vec3 f = glm::normalize(car) * engine::Vec3(0, 0, 1);
        m_heading = glm::degrees(std::atan2(f.x, f.z));
    }
    m_pitch = 0.0f;
    m_fallSpeed = 0.0f;
}

void WalkingCharacter::update() {
    const float dt = engine::Time::deltaTime();
    const engine::Vec2 look = FixedTouchField::TouchDist;  // (px) screen y down
    m_heading += look.x * lookSensitivity;
    m_pitch = std::clamp(m_pitch + look.y * lookSensitivity, -80.0f, 80.0f);
    object().setLocalRotation(engine::eulerDegrees(0.0f, m_heading, 0.0f));
    if (engine::SceneObject* h = head.get()) h->setLocalRotation(engine::eulerDegrees(m_pitch, 0.0f, 0.0f));
    if (dt <= 0.0f) return;

    const engine::Vec2 stick = Joystick::inputVector;
    const float yaw = glm::radians(m_heading);
    const engine::Vec3 forward(std::sin(yaw), 0.0f, std::cos(yaw));
    const engine::Vec3 right(std::cos(yaw), 0.0f, -std::sin(yaw));
    engine::Vec3 walk = (forward * stick.y + right * stick.x) * walkSpeed;
    const float length = glm::length(walk);
    // A stick at (1, 1) would give 5.66 m/s at walkSpeed 4 and is cut back to 4; shorter pushes
    // keep their partial speed.
    if (length > walkSpeed) walk *= walkSpeed / length;
    m_fallSpeed += gravity * dt;
    const engine::Vec3 motion = walk * dt + engine::Vec3(0.0f, -m_fallSpeed * dt, 0.0f);
    if (m_body) {
        // Landing clears the fall speed, which would otherwise keep growing while standing.
        if (m_body->move(motion) & engine::CharacterController::Below) m_fallSpeed = 0.0f;
    } else {
        object().setWorldPosition(object().worldPosition() + walk * dt);
        m_fallSpeed = 0.0f;
    }
}

}  // namespace game
