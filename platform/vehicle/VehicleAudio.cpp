#include "platform/vehicle/VehicleAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Trace.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/vehicle/VehicleController.h"

namespace engine {

void VehicleAudio::onCreate() {
    m_controller = object().getComponent<VehicleController>();
    m_rpm = idleRpm;
}

void VehicleAudio::fixedUpdate() {
    if (!m_controller) m_controller = object().getComponent<VehicleController>();
    if (!m_controller) return;
    const float dt = Time::deltaTime();
    const int forwardGears = std::max(gears, 1);
    const float idle = std::max(idleRpm, 0.0f);
    const float top = std::max(maxRpm, idle + 1.0f);
    const VehicleSettings& s = m_controller->settings;
    const float wheelSpeed = m_controller->state().drivenWheelSpeed;  // (m/s) signed
    m_throttle = std::fabs(std::clamp(m_controller->throttleInput, -1.0f, 1.0f));

    // Reverse while the driven wheels turn backwards; first gear again once they stop.
    if (wheelSpeed < -0.5f || (m_controller->throttleInput < 0.0f && wheelSpeed < 0.5f)) {
        m_gear = -1;
    } else if (m_gear < 0) {
        m_gear = 1;
    }

    // Each gear spans an equal share of the top speed; the revolutions run
    // from idle to maxRpm across it.
    auto gearTop = [&](int g) {
        if (g < 0) return std::max(s.maxSpeedReverse, 1.0f);
        return std::max(s.maxSpeedForward, 1.0f) * static_cast<float>(g) / static_cast<float>(forwardGears);
    };
    auto rpmIn = [&](int g) { return idle + (top - idle) * std::fabs(wheelSpeed) / gearTop(g); };
    if (m_gear > 0) {
        m_gear = std::clamp(m_gear, 1, forwardGears);
        if (rpmIn(m_gear) > gearUpRpm && m_gear < forwardGears) ++m_gear;
        else if (rpmIn(m_gear) < gearDownRpm && m_gear > 1) --m_gear;
    }
    float target = std::min(rpmIn(m_gear), top * 1.05f);
    // In first and reverse the clutch slips: the engine revs with the throttle before the wheels catch up.
    if (m_gear == 1 || m_gear == -1) target = std::max(target, idle + m_throttle * 0.5f * (gearUpRpm - idle));
    m_rpm += (target - m_rpm) * (1.0f - std::exp(-std::max(rpmResponse, 0.0f) * dt));
}

void VehicleAudio::lateUpdate() {
    const bool on = m_hornRequested;
    m_hornRequested = false;
    if (on && !m_hornOn && Trace::enabled()) {
        Trace::Event e = Trace::event("sound");
        e["clip"] = hornClip;
        Trace::write(std::move(e));
    }
    m_hornOn = on;
}

void VehicleAudio::onDisable() {
    m_hornOn = false;
    m_hornRequested = false;
}

}  // namespace engine
