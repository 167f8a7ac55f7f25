// The garage camera: the rig the carousel moves (starting at the opening
// pose), the main camera at home under it 0.8 m up with the controller that
// glides it to the tuning views and orbits the podium, and the pivot the
// view area turns round the car in view, with how far round it may go
// before the camera would enter a neighbouring car or lose sight of this one
// behind it.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/scenes/garage/GarageBuild.h"
#include "game/garage/CameraController.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace content::garagescene {

namespace {

using engine::Vec3;

constexpr float kRigToCamera = 0.8f;     // (m) the camera above its rig
constexpr float kCarClearance = 1.5f;    // (m) kept between the camera and another car's boxes: it does not loom
constexpr float kNeighbourReach = 14.0f; // (m) cars further from the one in view than this cannot be met

// A box collider of a showroom car, in its own frame.
struct Box {
    engine::Mat4 toLocal;
    Vec3 centre;
    Vec3 half;
    bool holds(const Vec3& world, float margin) const {
        const Vec3 p = Vec3(toLocal * engine::Vec4(world, 1.0f)) - centre;
        return std::fabs(p.x) < half.x + margin && std::fabs(p.y) < half.y + margin && std::fabs(p.z) < half.z + margin;
    }
    // Whether the segment a-b passes through the box (slabs, in the box's frame).
    bool crossedBy(const Vec3& a, const Vec3& b) const {
        const Vec3 from = Vec3(toLocal * engine::Vec4(a, 1.0f)) - centre;
        const Vec3 d = Vec3(toLocal * engine::Vec4(b, 1.0f)) - centre - from;
        float enter = 0.0f, leave = 1.0f;
        for (int k = 0; k < 3; ++k) {
            if (std::fabs(d[k]) < 1e-6f) {
                if (std::fabs(from[k]) > half[k]) return false;
                continue;
            }
            float t0 = (-half[k] - from[k]) / d[k], t1 = (half[k] - from[k]) / d[k];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            if (enter > leave) return false;
        }
        return true;
    }
};

std::vector<Box> boxesOf(const engine::SceneObject& car) {
    std::vector<engine::BoxCollider*> colliders;
    car.getComponentsInChildren(colliders, true);
    std::vector<Box> out;
    for (const engine::BoxCollider* c : colliders) {
        out.push_back({glm::inverse(c->object().localToWorld()), c->center, c->size * 0.5f});
    }
    return out;
}

// (degrees) how far either way the view area may turn the camera round car i
// from its viewing point: while the camera is clear of every other car's
// boxes and sees the car's middle past them. The smallest over the ring.
float carViewOrbitLimit(const Showroom& showroom) {
    constexpr float kStep = 1.0f;  // (degrees)
    float limit = 180.0f;
    for (size_t i = 0; i < showroom.cars.size() && i < showroom.vehiclePoints.size(); ++i) {
        const engine::SceneObject* car = showroom.cars[i];
        const engine::SceneObject* point = showroom.vehiclePoints[i];
        if (!car || !point) continue;
        const Vec3 pivot = car->worldPosition();
        const Vec3 middle = pivot + Vec3(0.0f, 0.9f, 0.0f);
        const Vec3 rest = point->worldPosition() + point->worldRotation() * Vec3(0.0f, kRigToCamera, 0.0f);
        std::vector<Box> others;
        for (size_t j = 0; j < showroom.cars.size(); ++j) {
            const engine::SceneObject* other = showroom.cars[j];
            if (j == i || !other || glm::distance(other->worldPosition(), pivot) > kNeighbourReach) continue;
            for (const Box& b : boxesOf(*other)) others.push_back(b);
        }
        for (const float side : {1.0f, -1.0f}) {
            float clear = 0.0f;
            for (float a = kStep; a <= 180.0f; a += kStep) {
                const Vec3 camera = pivot + glm::angleAxis(glm::radians(side * a), Vec3(0, 1, 0)) * (rest - pivot);
                const bool blocked = std::any_of(others.begin(), others.end(), [&](const Box& b) {
                    return b.holds(camera, kCarClearance) || b.crossedBy(camera, middle);
                });
                if (blocked) break;
                clear = a;
            }
            limit = std::min(limit, clear);
        }
    }
    return limit;
}

}  // namespace

GarageCamera buildGarageCamera(engine::Scene& scene, const Showroom& showroom) {
    GarageCamera out;
    engine::SceneObject& rig = scene.createObject("CameraRig");
    if (showroom.opening) rig.setWorldPose(showroom.opening->worldPosition(), showroom.opening->worldRotation());
    out.rig = &rig;

    engine::SceneObject& cam = rig.createChild("GarageCamera");
    cam.setTag("MainCamera");
    cam.setLocalPosition({0.0f, kRigToCamera, 0.0f});
    auto& camera = cam.addComponent<engine::Camera>();
    camera.fieldOfView = 55.0f;
    camera.farClip = 120.0f;
    camera.clearColor = engine::Color::rgba8(22, 24, 30);
    auto& controller = cam.addComponent<game::CameraController>();
    controller.orriginalParent = &rig;
    controller.cameraHolder = showroom.tuningView;
    controller.cameraWheelHolder = showroom.wheelView;
    controller.transitionSpeed = 3.0f;
    controller.distance = 6.5f;  // the podium's car fills the view from here (Showroom.cpp's tuning view)
    out.camera = &cam;
    out.controller = &controller;

    out.pivot = &scene.createObject("CarViewPivot");
    out.orbitLimit = carViewOrbitLimit(showroom);
    return out;
}

}  // namespace content::garagescene
