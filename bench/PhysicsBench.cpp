// One physics step of cars driving on a 256 × 256 height field.
//
//   physics_step/ours/cars:N         our layer and vehicle package: one whole
//                                    engine frame of 0.02 s, which is one
//                                    fixed step (the cars' fixedUpdate, the
//                                    wheels, Bullet, the scene sync, the
//                                    trigger pass) and the cars' per-frame work
//   physics_step/bare_bullet/cars:1  bare Bullet doing the same step with its
//                                    stock btRaycastVehicle: the same field,
//                                    body, wheels and springs
//
// The cars drive in slow circles with some throttle so that every wheel is
// on the ground and working. items_per_second is steps per second.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/machine/Machine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRig.h"

namespace {

constexpr int kSamples = 256;
constexpr float kHalf = (kSamples - 1) * 0.5f;
constexpr double kStep = 0.02;
constexpr int kWarmUpSteps = 100;

// Gentle rolling ground, the same in both benchmarks.
std::vector<float> groundHeights() {
    std::vector<float> h(static_cast<size_t>(kSamples) * kSamples);
    for (int z = 0; z < kSamples; ++z)
        for (int x = 0; x < kSamples; ++x)
            h[static_cast<size_t>(z) * kSamples + static_cast<size_t>(x)] =
                0.4f * std::sin(x * 0.11f) * std::cos(z * 0.07f);
    return h;
}

// Where car i starts: a grid of 40 m × 50 m cells over the field, wide enough
// that the cars' circles (about 11 m across) never meet.
engine::Vec3 startOf(int i) { return {static_cast<float>(i % 5) * 40.0f - 80.0f, 1.2f, static_cast<float>(i / 5) * 50.0f - 75.0f}; }

void physicsStepOurs(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    engine::Time::reset();
    engine::Input::reset();
    engine::AudioListener::setPause(false);
    engine::MemoryPrefsStore prefs;
    engine::NullMachine machine;
    auto eng = std::make_unique<engine::Engine>(engine::EngineServices{&prefs, &machine, nullptr});
    auto world = std::make_unique<engine::PhysicsWorld>(*eng);
    if (!engine::SceneRegistry::has("bench_physics")) engine::SceneRegistry::add("bench_physics", [](engine::Scene&) {});
    eng->scenes().loadSceneNow("bench_physics");
    engine::Scene& scene = *eng->scenes().getSceneByName("bench_physics");

    auto field = std::make_shared<engine::HeightField>(kSamples, kSamples, 1.0f);
    field->heights = groundHeights();
    engine::SceneObject& terrain = scene.createObject("Terrain");
    terrain.setLocalPosition({-kHalf, 0.0f, -kHalf});
    terrain.addComponent<engine::TerrainCollider>().heightField = field;

    std::vector<engine::VehicleController*> controllers;
    for (int i = 0; i < cars; ++i) {
        engine::SceneObject& root = scene.createObject("Car" + std::to_string(i));
        root.setLocalPosition(startOf(i));
        const engine::VehicleRig rig = engine::buildVehicleRig(root, engine::VehicleRigSpec{});
        rig.controller->throttleInput = 0.3f;
        rig.controller->steerInput = 0.4f;
        controllers.push_back(rig.controller);
    }
    for (int i = 0; i < kWarmUpSteps; ++i) eng->frame(kStep);
    for (auto _ : state) eng->frame(kStep);
    int grounded = 0;
    for (engine::VehicleController* c : controllers) grounded += c->groundedWheelCount();
    if (grounded < 3 * cars) state.SkipWithError("the cars are not on the ground");
    state.SetItemsProcessed(state.iterations());
    world.reset();
    eng.reset();
    engine::Time::reset();
}

void physicsStepBareBullet(benchmark::State& state) {
    const engine::VehicleRigSpec spec;  // the same car
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));

    std::vector<float> heights = groundHeights();
    float lo = heights[0], hi = heights[0];
    for (float h : heights) {
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    btHeightfieldTerrainShape field(kSamples, kSamples, heights.data(), lo, hi, 1, false);
    field.buildAccelerator();
    // A static rigid body: the stock ray caster stands wheels on rigid bodies only.
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &field));
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, (lo + hi) * 0.5f, 0)));
    world.addRigidBody(&ground);

    // The chassis: the body box, shifted so the body's origin is its centre of mass.
    btBoxShape box(btVector3(spec.bodySize.x, spec.bodySize.y, spec.bodySize.z) * 0.5f);
    btCompoundShape chassis(false, 1);
    const btVector3 com(spec.centerOfMass.x, spec.centerOfMass.y, spec.centerOfMass.z);
    chassis.addChildShape(btTransform(btQuaternion::getIdentity(),
                                      btVector3(spec.bodyCenter.x, spec.bodyCenter.y, spec.bodyCenter.z) - com),
                          &box);
    btVector3 inertia;
    chassis.calculateLocalInertia(spec.mass, inertia);
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(spec.mass, nullptr, &chassis, inertia));
    const engine::Vec3 start = startOf(0);
    body.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(start.x, start.y, start.z) + com));
    body.setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&body);

    btRaycastVehicle::btVehicleTuning tuning;
    // The stock vehicle's spring and damper are per kilogram of the whole chassis.
    tuning.m_suspensionStiffness = spec.suspensionSpring.spring / spec.mass;
    tuning.m_suspensionDamping = spec.suspensionSpring.damper / spec.mass;
    tuning.m_suspensionCompression = tuning.m_suspensionDamping;
    tuning.m_maxSuspensionTravelCm = spec.suspensionDistance * 100.0f;
    tuning.m_frictionSlip = 1.0f;
    tuning.m_maxSuspensionForce = 1.0e5f;  // (N) the stock 6000 N would let a 1400 kg car bottom out
    btDefaultVehicleRaycaster raycaster(&world);
    btRaycastVehicle vehicle(tuning, &body, &raycaster);
    vehicle.setCoordinateSystem(0, 1, 2);
    world.addAction(&vehicle);
    for (int i = 0; i < 4; ++i) {
        const engine::Vec3& p = spec.wheelPositions[static_cast<size_t>(i)];
        vehicle.addWheel(btVector3(p.x, p.y, p.z) - com, btVector3(0, -1, 0), btVector3(-1, 0, 0), spec.suspensionDistance,
                         spec.wheelRadius, tuning, i < 2);
    }
    vehicle.setSteeringValue(0.4f * 0.6f, 0);
    vehicle.setSteeringValue(0.4f * 0.6f, 1);
    // The stock vehicle has no drag or top speed: a driver who keeps it at a
    // pace ours reaches, so that it circles on the field for ever.
    const float pull = 0.3f * spec.settings.maxDriveForce * 500.0f;  // (N) per rear wheel
    auto step = [&] {
        const float force = vehicle.getCurrentSpeedKmHour() < 30.0f ? pull : 0.0f;
        vehicle.applyEngineForce(force, 2);
        vehicle.applyEngineForce(force, 3);
        world.stepSimulation(static_cast<btScalar>(kStep), 0, static_cast<btScalar>(kStep));
    };
    for (int i = 0; i < kWarmUpSteps; ++i) step();
    for (auto _ : state) step();
    int grounded = 0;
    for (int i = 0; i < 4; ++i) grounded += vehicle.getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    if (grounded < 3) state.SkipWithError("the car is not on the ground");
    state.SetItemsProcessed(state.iterations());
    world.removeAction(&vehicle);
    world.removeRigidBody(&body);
    world.removeRigidBody(&ground);
}

}  // namespace

// The machines are shared and noisy: each figure is repeated, interleaved
// with the others, and its median (and least) is the one to compare.
constexpr int kRepetitions = 7;
double least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(physicsStepOurs)
    ->Name("physics_step/ours")
    ->ArgName("cars")
    ->Arg(1)
    ->Arg(20)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", least)
    ->ReportAggregatesOnly(true);
BENCHMARK(physicsStepBareBullet)
    ->Name("physics_step/bare_bullet")
    ->ArgName("cars")
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", least)
    ->ReportAggregatesOnly(true);
