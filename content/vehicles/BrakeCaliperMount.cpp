/*
 * Turns the caliper each frame to its wheel's steering, without the parent's spin.
 */
#include "content/vehicles/BrakeCaliperMount.h"

#include "platform/scene/SceneObject.h"

namespace content {

void BrakeCaliperMount::lateUpdate() {
    engine::WheelCollider* w = wheel.get();
    engine::SceneObject* parent = object().parent();
    if (!w || !parent) return;
    const engine::Quat steer = glm::angleAxis(glm::radians(w->steerAngle), engine::Vec3(0, 1, 0));
    const engine::Quat wanted = w->object().worldRotation() * steer;
    // World rotation is parent times local, so the parent's inverse cancels the spin.
    object().setLocalRotation(glm::inverse(parent->worldRotation()) * wanted);
}

}  // namespace content
