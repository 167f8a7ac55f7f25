/*
 * Moves the garage camera either by glide routines towards goToTransform or by finger orbit around
 * target. Both share goToTransform: starting a glide sets it, while orbiting or going home clears
 * it, which turns any glide step still running into a no-op so that the two never pull against
 * each other. The orbit keeps its angles in input between drags.
 */
#include "game/garage/CameraController.h"

#include <algorithm>
#include <cmath>

#include "game/driving/InputManager.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace game {

void CameraController::onCreate() { _instance = this; }

void CameraController::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

// The camera leaves the rig before the rig is hidden, so it is no longer a child when that
// happens.
void CameraController::callChangeCameraPositionCorutine(engine::SceneObject* pose) {
    object().setParent(nullptr);
    if (engine::SceneObject* rig = orriginalParent.get()) rig->setActive(false);
    goToTransform = pose;
    startRoutine(changeCameraPositionCorutine());
}

engine::Routine CameraController::changeCameraPositionCorutine() {
    for (;;) {
        if (const engine::SceneObject* to = goToTransform.get()) {
            const engine::Vec3 d = object().worldPosition() - to->worldPosition();
            // This is a squared distance, so the glide ends within 0.00001 m of the pose.
            if (glm::dot(d, d) < 1e-10f) co_return;
        }
        changeCameraPosition();
        co_await engine::NextFrame{};
    }
}

float CameraController::shorterArcStep(float a, float b, float t) {
    // From 350 to 10 the difference -340 becomes +20, so t = 0.5 gives 360, not 180. The result
    // may leave 0…360, which does not matter for an angle.
    float d = std::fmod(b - a, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return a + d * t;
}

void CameraController::changeCameraPosition() {
    const engine::SceneObject* to = goToTransform.get();
    if (!to) return;
    // At 60 frames a second and transitionSpeed 3, t is 0.05 of what remains, so the glide slows
    // as it nears the pose. The cap at 1 keeps a long frame from overshooting.
    const float t = std::clamp(engine::Time::deltaTime() * transitionSpeed, 0.0f, 1.0f);
    engine::SceneObject& camera = object();
    const engine::Vec3 p = camera.worldPosition();
    const engine::Vec3 position = p + (to->worldPosition() - p) * t;
    const engine::Vec3 a = engine::toEulerDegrees(camera.worldRotation());
    const engine::Vec3 b = engine::toEulerDegrees(to->worldRotation());
    const engine::Quat rotation =
        engine::eulerDegrees(shorterArcStep(a.x, b.x, t), shorterArcStep(a.y, b.y, t), shorterArcStep(a.z, b.z, t));
    camera.setWorldPose(position, rotation);
}

void CameraController::changeCameraToDefaultPosition() {
    engine::SceneObject* rig = orriginalParent.get();
    if (rig) rig->setActive(true);
    goToTransform = nullptr;
    engine::SceneObject& camera = object();
    camera.setParent(rig, false);
    // Set after parenting, because these values are relative to the rig.
    camera.setLocalPosition({0.0f, 0.8f, 0.0f});
    camera.setLocalRotation(engine::identityQuat());
}

void CameraController::update() {
    if (InputManager::getTouchBool(kOrbitArea)) orbitCameraRotator();
}

engine::Quat CameraController::orbitRotation(engine::Vec2 angles) { return engine::eulerDegrees(-angles.y, angles.x, 0.0f); }

void CameraController::orbitCameraRotator() {
    if (engine::Input::touchCount() == 0 || engine::Input::getTouch(0).phase != engine::TouchPhase::Moved) return;
    const engine::SceneObject* orbited = target.get();
    if (!orbited) return;
    engine::Log::verbose("Down");
    goToTransform = nullptr;
    // "Mouse Y" grows upwards; screen pixels grow downwards.
    const engine::Vec2 axes = engine::Input::pointerDelta() * kPointerAxisPerPixel;
    input.x += axes.x * speed;
    // Dragging 64 px down gives axes.y 2.25 and, at speed 8, lowers input.y by 18: from -10 to
    // -28, a pitch of 28° from higher up. The clamp also lifts the initial 0 to -7 on the first
    // step.
    input.y += -axes.y * speed;
    input.y = std::clamp(input.y, -35.0f, -7.0f);
    const engine::Quat rotation = orbitRotation(input);
    engine::SceneObject& camera = object();
    camera.setLocalRotation(rotation);
    // Stepping back from the target along the view direction keeps the target in the centre of the
    // picture.
    camera.setLocalPosition(orbited->worldPosition() - rotation * engine::Vec3(0.0f, 0.0f, 1.0f) * distance);
}

}  // namespace game
