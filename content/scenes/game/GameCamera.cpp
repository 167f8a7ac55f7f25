// The driving camera: the main camera with the vehicle package's camera
// part, which follows the car once the controller gives it the car. Hidden
// until the car stands on its start position.
#include "content/scenes/game/GameSceneParts.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleCamera.h"

namespace content::gamescene {

engine::VehicleCamera& buildGameCamera(engine::Scene& scene) {
    engine::SceneObject& o = scene.createObject("GameCamera");
    o.setTag("MainCamera");
    o.setLocalPosition({0.0f, 2.5f, -6.0f});
    auto& camera = o.addComponent<engine::Camera>();
    camera.farClip = 1500.0f;
    auto& follow = o.addComponent<engine::VehicleCamera>();
    o.setActive(false);
    return follow;
}

}  // namespace content::gamescene
