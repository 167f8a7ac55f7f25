#include "platform/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/StepPoses.h"
#include "platform/time/Time.h"
#include "platform/vehicle/VehicleController.h"

namespace engine {

namespace {

// The rotation whose forward (+z) axis points along dir, with up as near +y as it can be.
Quat lookRotation(const Vec3& dir, const Vec3& up) {
    const float len = glm::length(dir);
    if (len < 1e-6f) return identityQuat();
    const Vec3 z = dir / len;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) x = Vec3(1, 0, 0);
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float wrapAngle(float a) {
    constexpr float kPi = std::numbers::pi_v<float>;
    while (a > kPi) a -= 2.0f * kPi;
    while (a < -kPi) a += 2.0f * kPi;
    return a;
}

// A critically damped spring from `current` towards `goal`: it starts from
// the speed it has, arrives in about `time` without overshooting, and never
// moves faster than maxSpeed.
float easeOut(float current, float goal, float& speed, float time, float maxSpeed, float dt) {
    if (!(dt > 0.0f)) return current;
    const float omega = 2.0f / std::max(time, 1e-3f);
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float reach = std::max(maxSpeed, 0.0f) * std::max(time, 1e-3f);
    const float gap = std::clamp(current - goal, -reach, reach);
    const float towards = current - gap;
    const float pull = (speed + omega * gap) * dt;
    speed = (speed - omega * pull) * decay;
    float next = towards + (gap + pull) * decay;
    if ((goal > current) == (next > goal)) {  // passed the goal: stop on it
        next = goal;
        speed = 0.0f;
    }
    return next;
}

}  // namespace

void VehicleCamera::setMode(Mode mode) {
    m_mode = mode;
    if (m_target) follow(0.0f, true);
}

void VehicleCamera::nextCameraMode() {
    setMode(static_cast<Mode>((static_cast<int>(m_mode) + 1) % kModeCount));
}

void VehicleCamera::setTarget(SceneObject* target) {
    m_target = target;
    m_placed = false;
    if (target) follow(0.0f, true);
}

void VehicleCamera::snap() {
    if (m_target) follow(0.0f, true);
}

void VehicleCamera::lateUpdate() {
    if (!m_target) return;
    const float dt = std::min(Time::unscaledDeltaTime(), Time::kMaximumDeltaTime);
    follow(dt, false);
}

float VehicleCamera::aimedHeading(float noseHeading, const Vec3& groundVelocity, float dt, bool instant) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const float groundSpeed = glm::length(groundVelocity);
    const Vec3 nose(std::sin(noseHeading), 0.0f, std::cos(noseHeading));
    const float forwardSpeed = glm::dot(groundVelocity, nose);

    // Reversing, counted in game time: backwards with the driver asking for it.
    const SceneObject* target = m_target.get();
    const VehicleController* controller = target ? target->getComponent<VehicleController>() : nullptr;
    const bool reversing = forwardSpeed < -lookBackSpeed && (!controller || controller->throttleInput < -0.1f);
    m_reversing = reversing ? m_reversing + Time::deltaTime() : 0.0f;
    if (m_lookingBack) {
        m_lookingBack = forwardSpeed < -0.5f;  // until it stops or goes forwards
    } else {
        m_lookingBack = m_reversing >= lookBackDelay;
    }
    const float turnStep = dt / std::max(lookBackTurnTime, 1e-3f);
    const float wanted = m_lookingBack ? 1.0f : 0.0f;
    m_lookBack = instant ? wanted : std::clamp(wanted, m_lookBack - turnStep, m_lookBack + turnStep);
    const float turned = m_lookBack * m_lookBack * (3.0f - 2.0f * m_lookBack);  // starts and ends gently
    const float base = noseHeading + kPi * turned;

    // Through a slide, towards the way it travels: fully up to maxSlideFollow
    // from the base, less beyond, none past twice that (a car spun round).
    if (groundSpeed < 1.0f) return wrapAngle(base);
    const float follow = glm::radians(std::clamp(maxSlideFollow, 0.0f, 85.0f));
    const float off = wrapAngle(std::atan2(groundVelocity.x, groundVelocity.z) - base);
    const float beyond = std::clamp((std::fabs(off) - follow) / std::max(follow, 1e-3f), 0.0f, 1.0f);
    const float bySpeed = std::clamp((groundSpeed - 1.0f) / std::max(slideFollowSpeed - 1.0f, 1e-3f), 0.0f, 1.0f);
    return wrapAngle(base + std::clamp(off, -follow, follow) * (1.0f - beyond) * bySpeed);
}

void VehicleCamera::follow(float dt, bool instant) {
    SceneObject* target = m_target.get();
    if (!target) return;
    // Where this frame draws the car.
    Vec3 p;
    Quat q;
    drawnPose(*target, Time::fixedStepInterpolation(), p, q);
    const Vec3 f = q * Vec3(0, 0, 1);
    if (!m_placed || glm::length(p - m_followPosition) > snapDistance) instant = true;
    // A car standing on its nose or its tail has no heading over the ground: the last one holds.
    const bool hasHeading = std::hypot(f.x, f.z) > 0.2f;
    const float heading = hasHeading ? std::atan2(f.x, f.z) : m_heading;
    m_placed = true;
    const Rigidbody* body = target->getComponent<Rigidbody>();
    Vec3 groundVelocity = body ? body->velocity() : Vec3(0.0f);
    groundVelocity.y = 0.0f;

    const View& view = views[static_cast<size_t>(m_mode)];
    Camera* cam = object().getComponent<Camera>();
    if (view.rigid) {
        m_followPosition = p;
        m_heading = heading;
        m_boom = m_fullBoom = 0.0f;
        m_lookBack = 0.0f;
        m_lookingBack = false;
        m_reversing = 0.0f;
        m_wider = 0.0f;
        const Vec3 position = p + q * view.offset;
        const Vec3 look = p + q * Vec3(0.0f, view.lookHeight, view.lookAhead);
        object().setWorldPose(position, lookRotation(look - position, q * Vec3(0, 1, 0)));
        if (cam) cam->fieldOfView = view.fieldOfView;
        return;
    }

    const float aimed = hasHeading ? aimedHeading(heading, groundVelocity, dt, instant) : m_heading;
    if (instant) {
        m_followPosition = p;
        m_heading = aimed;
    } else {
        const float kp = 1.0f - std::exp(-std::max(positionSmoothing, 0.0f) * dt);
        const float kh = 1.0f - std::exp(-std::max(headingSmoothing, 0.0f) * dt);
        m_followPosition += (p - m_followPosition) * kp;
        m_heading = wrapAngle(m_heading + wrapAngle(aimed - m_heading) * kh);
        // The lags are bounded: past them the camera moves with the car.
        const float maxLag = glm::radians(std::clamp(maxHeadingLag, 0.0f, 170.0f));
        const float lag = wrapAngle(aimed - m_heading);
        if (lag > maxLag) m_heading = wrapAngle(aimed - maxLag);
        if (lag < -maxLag) m_heading = wrapAngle(aimed + maxLag);
        const Vec3 trail = m_followPosition - p;
        const float trailLength = glm::length(trail);
        const float maxTrail = std::max(maxPositionLag, 0.0f);
        if (trailLength > maxTrail) m_followPosition = p + trail * (maxTrail / trailLength);
    }
    const Quat h = glm::angleAxis(m_heading, Vec3(0, 1, 0));

    // The boom from above the car to where the mode puts the camera.
    const Vec3 pivot = p + Vec3(0.0f, pivotHeight, 0.0f);
    const Vec3 wanted = m_followPosition + h * view.offset;
    Vec3 dir = wanted - pivot;
    m_fullBoom = glm::length(dir);
    dir = m_fullBoom > 1e-4f ? dir / m_fullBoom : h * Vec3(0, 0, -1);
    const float free = clearLength(pivot, dir, m_fullBoom);
    if (instant || free <= m_boom) {
        m_boom = free;  // in front of what is in the way at once
        m_boomSpeed = 0.0f;
    } else {
        m_boom = easeOut(m_boom, free, m_boomSpeed, pullOutTime, pullOutSpeed, dt);
    }
    Vec3 position = pivot + dir * m_boom;
    // Never under the ground.
    if (const TerrainCollider* terrain = TerrainCollider::active()) {
        const float ground = terrain->sampleHeight(position.x, position.z) + clearance;
        if (position.y < ground) position.y = ground;
    }
    const Vec3 look = p + h * Vec3(0.0f, view.lookHeight, view.lookAhead);
    object().setWorldPose(position, lookRotation(look - position, Vec3(0, 1, 0)));

    // Wider with speed, eased so that the steps of the physics never show.
    const float wider = std::max(speedFieldOfView, 0.0f) *
                        std::clamp(glm::length(groundVelocity) / std::max(wideSpeed, 1e-3f), 0.0f, 1.0f);
    const float kw = 1.0f - std::exp(-std::max(fieldOfViewSmoothing, 0.0f) * dt);
    m_wider = instant ? wider : m_wider + (wider - m_wider) * kw;
    if (cam) cam->fieldOfView = view.fieldOfView + m_wider;
}

float VehicleCamera::clearLength(const Vec3& pivot, const Vec3& dir, float length) const {
    PhysicsWorld* world = PhysicsWorld::currentOrNull();
    if (!world || length <= 0.0f) return length;
    const SceneObject* target = m_target.get();
    const Rigidbody* own = target ? target->getComponent<Rigidbody>() : nullptr;
    RaycastHit hit;
    if (!world->raycastPast(own, pivot, dir, hit, length + clearance, obstacleLayers, false)) return length;
    // Keep `clearance` from the surface itself, not only along the ray: a wall
    // met at a slant needs the camera further in front of the hit.
    const float facing = std::max(std::fabs(glm::dot(dir, hit.normal)), 0.3f);
    return std::clamp(hit.distance - clearance / facing, 0.0f, length);
}

}  // namespace engine
