/*
 * Gives a test scene a drivable car and feeds it from the keyboard. start() settles which car is
 * used, stores it in m_vehicle and points the camera at it; update() then writes throttle, brake,
 * steering and hand brake afresh every frame, and does nothing while there is no car. A car found
 * in the scenes stays where it is, since only one made here is moved to the start point.
 */
#include "game/driving/TestDriveHarness.h"

#include <algorithm>
#include <string>

#include "game/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FindComponent.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Templates.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRig.h"

namespace game {

namespace {

engine::VehicleController* firstVehicle() {
    return engine::findFirstComponent<engine::VehicleController>(engine::Engine::current());
}

}  // namespace

void TestDriveHarness::start() {
    engine::VehicleController* car = firstVehicle();
    if (!car) {
        const std::string name = Registry::getSelectedVehicle().empty() ? "MustangDefault" : Registry::getSelectedVehicle();
        const std::string path = "Vehicles/" + name;
        engine::Engine& eng = engine::Engine::current();
        engine::SceneObject* root = nullptr;
        if (engine::Templates::has(path)) {
            root = eng.instantiate(path, *object().scene());
        } else {
            engine::Log::infof("no template \"{}\": a plain test car stands in", path);
            root = &object().scene()->createObject(name + "(Stand-in)");
            // The lower bound of 0 keeps a negative lookup result from being used as a layer.
            root->setLayer(std::max(engine::Layers::nameToLayer("Player"), 0));
            engine::buildVehicleRig(*root, engine::VehicleRigSpec{});
        }
        car = root ? root->getComponent<engine::VehicleController>() : nullptr;
        if (car && startPoint) {
            // Its bottom point on the start point, facing the start point's way.
            engine::SceneObject& o = car->object();
            const engine::SceneObject* bottom = o.findDescendant("bottom");
            // The offset runs from the "bottom" child up to the car's origin. With the origin 0.5
            // above that child, the origin is placed 0.5 above the start point; without such a
            // child it goes exactly on it.
            const engine::Vec3 offset = bottom ? o.worldPosition() - bottom->worldPosition() : engine::Vec3(0.0f);
            o.setWorldPose(startPoint->worldPosition() + offset, startPoint->worldRotation());
        }
    }
    m_vehicle = car;
    if (camera && car) camera->setTarget(&car->object());
}

void TestDriveHarness::update() {
    engine::VehicleController* car = m_vehicle.get();
    if (!car) return;
    using engine::Input;
    using engine::Key;
    // As the driving scene reads its pedals: moving forwards, reverse brakes;
    // standing or rolling back, it drives backwards; gas while rolling back brakes first.
    const float forward = Input::getKey(Key::W) ? 1.0f : (Input::getKey(Key::S) ? -1.0f : 0.0f);
    const float v = car->speed();
    float throttle = std::max(forward, 0.0f);
    float brake = forward < 0.0f ? 1.0f : 0.0f;
    // At speed 5, S gives brake 1 and throttle 0; at 0.05 it gives throttle -1 and no brake. At
    // -3, W is turned into brake 1 until the car is no slower than -0.1, and from there it is
    // throttle again.
    if (v <= 0.1f && forward < 0.0f) {
        throttle = -1.0f;
        brake = 0.0f;
    } else if (v <= 0.1f && throttle > 0.1f && v < -0.1f) {
        brake = throttle;
        throttle = 0.0f;
    }
    car->throttleInput = throttle;
    car->brakeInput = brake;
    // A and D held together cancel out to 0.
    car->steerInput = (Input::getKey(Key::D) ? 1.0f : 0.0f) - (Input::getKey(Key::A) ? 1.0f : 0.0f);
    car->handbrakeInput = Input::getKey(Key::Space) ? 1.0f : 0.0f;
}

}  // namespace game
