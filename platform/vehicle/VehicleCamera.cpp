#include "platform/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/Camera.h"
#include "platform/time/Time.h"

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

void VehicleCamera::follow(float dt, bool instant) {
    SceneObject* target = m_target.get();
    if (!target) return;
    const Vec3 p = target->worldPosition();
    const Quat q = target->worldRotation();
    const Vec3 f = q * Vec3(0, 0, 1);
    const float heading = std::atan2(f.x, f.z);
    if (!m_placed || glm::length(p - m_followPosition) > snapDistance) instant = true;
    m_placed = true;

    const View& view = views[static_cast<size_t>(m_mode)];
    Vec3 position;
    Vec3 look;
    if (view.rigid) {
        m_followPosition = p;
        m_heading = heading;
        position = p + q * view.offset;
        look = p + q * Vec3(0.0f, view.lookHeight, view.lookAhead);
        object().setWorldPose(position, lookRotation(look - position, q * Vec3(0, 1, 0)));
    } else {
        if (instant) {
            m_followPosition = p;
            m_heading = heading;
        } else {
            const float kp = 1.0f - std::exp(-std::max(positionSmoothing, 0.0f) * dt);
            const float kh = 1.0f - std::exp(-std::max(headingSmoothing, 0.0f) * dt);
            m_followPosition += (p - m_followPosition) * kp;
            m_heading = wrapAngle(m_heading + wrapAngle(heading - m_heading) * kh);
        }
        const Quat h = glm::angleAxis(m_heading, Vec3(0, 1, 0));
        position = m_followPosition + h * view.offset;
        look = m_followPosition + h * Vec3(0.0f, view.lookHeight, view.lookAhead);
        object().setWorldPose(position, lookRotation(look - position, Vec3(0, 1, 0)));
    }
    if (Camera* cam = object().getComponent<Camera>()) cam->fieldOfView = view.fieldOfView;
}

}  // namespace engine
