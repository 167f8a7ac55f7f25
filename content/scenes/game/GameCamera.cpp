// The driving camera: the main camera with the vehicle package's camera
// part, which follows the car once the controller gives it the car. Hidden
// until the car stands on its start position. It keeps out of the ground,
// the props and the buildings; cars, pick-ups, water and the UI do not stop it.
#include "content/Layers.h"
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
    constexpr unsigned kPassedThrough =
        (1u << kLayerPlayer) | (1u << kLayerTruck) | (1u << kLayerItem) | (1u << kLayerWater) | (1u << kLayerUI);
    follow.obstacleLayers = engine::kDefaultRaycastLayers & ~kPassedThrough;
    o.setActive(false);
    return follow;
}

}  // namespace content::gamescene
