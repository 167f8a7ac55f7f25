/*
 * Adds a fixed local turn to the current rotation each frame, without scaling by frame time.
 */
#include "game/world/WeatherVaneBlade.h"

#include "platform/scene/SceneObject.h"

namespace game {

void WeatherVaneBlade::update() {
    engine::SceneObject& o = object();
    o.setLocalRotation(o.localRotation() * glm::angleAxis(glm::radians(speed), engine::Vec3(0, 0, 1)));
}

}  // namespace game
