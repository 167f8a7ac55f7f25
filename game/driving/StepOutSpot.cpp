#include "game/driving/StepOutSpot.h"

#include <array>
#include <cmath>

#include "game/world/WaterScript.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace game {

namespace {

using engine::Vec3;

constexpr float kGap = 0.3f;           // (m) between the car's body and the walker
constexpr float kProbeAbove = 1.5f;    // (m) above the car's middle, where the ray for the ground starts
constexpr float kProbeBelow = 3.0f;    // (m) and below it, where it ends
constexpr float kLowestStep = 1.0f;    // (m) the ground may lie this far below the car's wheels
constexpr float kHighestStep = 0.8f;   // (m) or this far above them
constexpr float kStandAbove = 0.05f;   // (m) the feet above the ground found; gravity does the rest

Vec3 flat(Vec3 v) {
    v.y = 0.0f;
    const float length = glm::length(v);
    return length > 1e-4f ? v / length : Vec3(0.0f);
}

// The car's solid body box: the first box on its own object that is not a trigger.
const engine::BoxCollider* bodyBox(const engine::SceneObject& car) {
    for (const auto& owned : car.components()) {
        const auto* box = dynamic_cast<const engine::BoxCollider*>(owned.get());
        if (box && !box->isTrigger) return box;
    }
    return nullptr;
}

struct Body {
    Vec3 centre{0.0f};                    // (m) world
    std::array<Vec3, 3> halfAxes{};       // (m) the box's half extents along its world axes
    // (m) how far the box reaches from its centre along a unit direction.
    float reach(const Vec3& dir) const {
        return std::fabs(glm::dot(halfAxes[0], dir)) + std::fabs(glm::dot(halfAxes[1], dir)) +
               std::fabs(glm::dot(halfAxes[2], dir));
    }
};

Body bodyOf(const engine::SceneObject& car) {
    const engine::BoxCollider* box = bodyBox(car);
    const Vec3 size = box ? box->size : Vec3(1.8f, 1.3f, 4.4f);
    const Vec3 centre = box ? box->center : Vec3(0.0f, 0.9f, 0.0f);
    const engine::Mat4 toWorld = car.localToWorld();
    Body b;
    b.centre = Vec3(toWorld * engine::Vec4(centre, 1.0f));
    const engine::Quat q = car.worldRotation();
    b.halfAxes = {q * Vec3(size.x * 0.5f, 0, 0), q * Vec3(0, size.y * 0.5f, 0), q * Vec3(0, 0, size.z * 0.5f)};
    return b;
}

// The ground under a spot, if there is ground to stand on there and no water
// above it (m, world height).
bool groundUnder(engine::PhysicsWorld& world, const engine::Rigidbody* car, Vec3 top, float reach, float& outHeight) {
    const Vec3 down(0, -1, 0);
    for (const engine::RaycastHit& hit : world.raycastAll(top, down, reach, engine::kDefaultRaycastLayers, true)) {
        if (car && hit.rigidbody() == car) continue;
        const engine::Collider* c = hit.collider;
        if (c->isTrigger) {
            const engine::SceneObject* o = hit.object();
            if (o && o->getComponent<WaterScript>()) return false;
            continue;  // a job's zone, a checkpoint: nothing to stand on, nothing in the way
        }
        outHeight = hit.point.y;
        return true;
    }
    return false;
}

}  // namespace

Vec3 stepOutSpot(const engine::SceneObject& car, const StepOutSize& walker) {
    const Body body = bodyOf(car);
    const Vec3 up(0, 1, 0);
    const Vec3 roof = body.centre + up * (body.reach(up) + kStandAbove);
    engine::PhysicsWorld* world = engine::PhysicsWorld::currentOrNull();
    if (!world) return roof;
    const engine::Rigidbody* own = car.getComponent<engine::Rigidbody>();

    // The car's heading over the ground (on its nose or its tail, its roof's).
    Vec3 forward = flat(car.forward());
    if (glm::length(forward) < 0.5f) forward = flat(car.up());
    if (glm::length(forward) < 0.5f) forward = Vec3(0, 0, 1);
    const Vec3 right(forward.z, 0.0f, -forward.x);
    const float side = body.reach(right) + walker.radius + kGap;
    const float end = body.reach(forward) + walker.radius + kGap;
    const float wheels = body.centre.y - body.reach(up);

    // The driver's door first, then the other, behind, in front, the corners; then all again further out.
    const std::array<Vec3, 8> around = {-right * side, right * side, -forward * end, forward * end,
                                        -right * side - forward * end, right * side - forward * end,
                                        -right * side + forward * end, right * side + forward * end};
    for (const float out : {1.0f, 2.0f}) {
        for (const Vec3& offset : around) {
            const Vec3 spot = body.centre + offset * out;
            float ground = 0.0f;
            if (!groundUnder(*world, own, spot + up * kProbeAbove, kProbeAbove + kProbeBelow, ground)) continue;
            if (ground < wheels - kLowestStep || ground > wheels + kHighestStep) continue;
            // Nothing between the car and the walker's knees and head, nor just past them.
            bool clear = true;
            for (const float at : {0.5f, walker.height - 0.3f}) {
                const Vec3 to(spot.x, ground + at, spot.z);
                const Vec3 way = to - body.centre;
                engine::RaycastHit hit;
                if (world->raycastPast(own, body.centre, way, hit, glm::length(way) + walker.radius)) clear = false;
            }
            if (clear) return {spot.x, ground + kStandAbove, spot.z};
        }
    }
    return roof;
}

}  // namespace game
