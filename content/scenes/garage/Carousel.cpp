// The carousel over the showroom's ring: the rig travels between the
// viewing points through the middle points, at a base rate of 3 per second
// (a leg of about 1.5 s), faster with more steps pending.
#include "content/scenes/garage/GarageBuild.h"
#include "game/garage/CarSelect.h"

namespace content::garagescene {

void buildCarousel(engine::Scene& scene, const Showroom& showroom, const GarageCamera& camera) {
    auto& carousel = scene.createObject("CarSelect").addComponent<game::CarSelect>();
    carousel.camera = camera.rig;
    for (engine::SceneObject* car : showroom.cars) carousel.vehicles.emplace_back(car);
    for (engine::SceneObject* p : showroom.vehiclePoints) carousel.vehiclePoints.emplace_back(p);
    for (engine::SceneObject* p : showroom.middlePoints) carousel.middlePoints.emplace_back(p);
    carousel.stepLerpSpeed = 3.0f;
}

}  // namespace content::garagescene
