#include "game/world/WaypointerScript.h"

#include "game/core/GameManager.h"
#include "game/core/Registry.h"
#include "platform/time/Time.h"

namespace game {

namespace {

// The rotation whose forward (+z) axis points along dir, with up as near
// world up as it can be; no rotation for a zero direction.
engine::Quat lookRotation(const engine::Vec3& dir) {
    const float len = glm::length(dir);
    if (len < 1e-6f) return engine::identityQuat();
    const engine::Vec3 z = dir / len;
    engine::Vec3 x = glm::cross(engine::Vec3(0, 1, 0), z);
    if (glm::length(x) < 1e-6f) x = engine::Vec3(1, 0, 0);  // straight up or down
    x = glm::normalize(x);
    const engine::Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace

void WaypointerScript::start() {
    arrow = object().child(0);
    if (engine::SceneObject* a = arrow.get()) {
        a->setActive(false);
        a->setActive(true);
    }
    invokeRepeating([this] { updateArrowActivation(); }, 1.0f, 1.0f);
}

void WaypointerScript::updateArrowActivation() {
    engine::SceneObject* a = arrow.get();
    if (!a) return;
    const bool running = engine::Time::timeScale() != 0.0f;
    if (a->activeSelf() != running) a->setActive(running);
}

void WaypointerScript::update() {
    if (engine::Time::timeScale() == 0.0f) updateArrowActivation();
    const engine::SceneObject* a = arrow.get();
    if (!a || !a->activeSelf()) return;
    const engine::Vec3 r =
        engine::toEulerDegrees(lookRotation(GameManager::instance().goalPosition - Registry::vehicleCurrentPosition));
    // The registry's camera rotation is all zeros until the driving scene writes it.
    const engine::Quat camera = glm::length(Registry::cameraRotation) > 0.0f ? Registry::cameraRotation
                                                                             : engine::identityQuat();
    const engine::Vec3 c = engine::toEulerDegrees(camera);
    const engine::Quat target = engine::eulerDegrees(r.x - c.x, r.y - c.y, r.z);
    // Turned in its parent's space: as a root object that is the world's, and
    // under the camera (to stay in view) the camera's turn is not counted twice.
    engine::SceneObject& o = object();
    o.setLocalRotation(glm::slerp(o.localRotation(), target, 0.5f));
}

}  // namespace game
