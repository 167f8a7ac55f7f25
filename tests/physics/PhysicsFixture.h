// A headless engine with a physics world, and the scenery the physics and
// vehicle tests drive on: flat ground, a height field, a car from VehicleRig.
#pragma once

#include <cmath>
#include <memory>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRig.h"
#include "support/EngineFixture.h"

namespace testing_support {

class PhysicsScene {
public:
    PhysicsScene() : world(std::make_unique<engine::PhysicsWorld>(*engine)) {}
    ~PhysicsScene() { world.reset(); }  // the world goes before the engine, as in a shutdown

    engine::Scene& scene() { return engine.scene(); }
    engine::PhysicsWorld& physics() { return *world; }

    // A static box whose top face is at height 0, centred on x, z.
    engine::SceneObject& flatGround(float size = 600.0f, engine::Vec3 center = engine::Vec3(0.0f)) {
        engine::SceneObject& g = scene().createObject("Ground");
        g.setLocalPosition(center + engine::Vec3(0.0f, -0.5f, 0.0f));
        auto& box = g.addComponent<engine::BoxCollider>();
        box.size = {size, 1.0f, size};
        return g;
    }

    // A car standing on its wheels at the position, heading yaw degrees (0 = +z).
    engine::VehicleRig car(engine::Vec3 position, float yawDegrees = 0.0f, const engine::VehicleRigSpec& spec = {}) {
        engine::SceneObject& root = scene().createObject("Car");
        root.setLocalPosition(position);
        root.setLocalRotation(glm::angleAxis(glm::radians(yawDegrees), engine::Vec3(0, 1, 0)));
        return engine::buildVehicleRig(root, spec);
    }

    // Runs whole frames of 0.02 s (one physics step each) for the given time.
    void run(float seconds) { engine.frames(static_cast<int>(std::lround(seconds / 0.02f))); }
    template <typename F>
    bool runUntil(F&& condition, float maxSeconds) {
        return engine.framesUntil(std::forward<F>(condition), static_cast<int>(std::lround(maxSeconds / 0.02f)));
    }

    TestEngine engine;
    std::unique_ptr<engine::PhysicsWorld> world;
};

}  // namespace testing_support
