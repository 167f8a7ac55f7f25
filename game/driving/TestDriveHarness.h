// A stand-in driver for the test ground until the driving scene drives the
// car itself: at start it takes the first car already in the scenes, or
// makes one from "Vehicles/" + the selected vehicle's name (a plain car
// built by VehicleRig when there is no such template), puts it on the
// start point and gives it to the camera; each frame it turns the keys into
// driver inputs: W gas, S brake and then reverse, A and D steer, Space the
// hand brake.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class VehicleController;
class VehicleCamera;
}  // namespace engine

namespace game {

class TestDriveHarness : public engine::Component {
public:
    engine::Ref<engine::SceneObject> startPoint;   // where a new car is put (its bottom on it)
    engine::Ref<engine::VehicleCamera> camera;     // follows the car

    engine::VehicleController* vehicle() const { return m_vehicle.get(); }

    void start() override;
    void update() override;

private:
    engine::Ref<engine::VehicleController> m_vehicle;
};

}  // namespace game
