/*
 * Fades a panel in and out and keeps it turned to the camera. start takes the panel's group and
 * hides it, and the two fades then run as routines that step the group's alpha once a frame.
 * Without a group both end without effect.
 */
#include "game/garage/testingVehicle.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Engine.h"
#include "platform/time/Time.h"
#include "platform/ui/UiGroup.h"

namespace game {

void testingVehicle::start() {
    engine::SceneObject* panel = canvasToShow.get();
    if (!panel) return;
    canvasGroup = panel->getComponent<engine::UiGroup>();
    if (engine::UiGroup* group = canvasGroup.get()) group->object().setActive(false);
}

void testingVehicle::update() {
    engine::SceneObject* camera = cam.get();
    engine::SceneObject* panel = canvasToShow.get();
    if (!camera || !panel) return;
    const engine::Vec3 facing = panel->worldPosition() - camera->worldPosition();
    // Normalizing a zero vector would give NaN, so the panel keeps its turn while the camera is at
    // its position.
    if (glm::dot(facing, facing) < 1e-12f) return;
    panel->setWorldRotation(glm::quatLookAtLH(glm::normalize(facing), engine::Vec3(0.0f, 1.0f, 0.0f)));
}

void testingVehicle::fadeIn() {
    if (!cam) cam = engine::Engine::current().findObjectWithTag("MainCamera");
    startRoutine(doFadeIn());
}

void testingVehicle::fadeOut() { startRoutine(doFadeOut()); }

engine::Routine testingVehicle::doFadeIn() {
    engine::UiGroup* group = canvasGroup.get();
    if (!group) co_return;
    group->object().setActive(true);
    // The reference is tested again after every wait, as the group may be destroyed between
    // frames. At 0.02 s a frame, alpha moves by 0.1.
    while (canvasGroup && canvasGroup->alpha < 1.0f) {
        canvasGroup->alpha += kFadeRate * engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (canvasGroup) canvasGroup->interactable = true;
}

engine::Routine testingVehicle::doFadeOut() {
    while (canvasGroup && canvasGroup->alpha > 0.0f) {
        canvasGroup->alpha -= kFadeRate * engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (engine::UiGroup* group = canvasGroup.get()) {
        group->interactable = false;
        group->object().setActive(false);
    }
}

}  // namespace game
