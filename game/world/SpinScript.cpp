/*
 * Works out rotation and bob afresh from the start pose and an accumulated age, so rounding errors
 * do not build up in the pose.
 */
#include "game/world/SpinScript.h"

#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace game {

void SpinScript::start() {
    m_home = object().localPosition();
    m_startRotation = object().localRotation();
    if (phase < 0.0f) {
        const engine::Vec3 p = object().worldPosition();
        // Only the fraction is kept: x 10 and z 20 give 1.37 + 1.42 = 2.79, so phase 0.79.
        const float f = p.x * 0.137f + p.z * 0.071f;
        phase = f - std::floor(f);
    }
}

void SpinScript::update() {
    m_age += engine::Time::deltaTime();
    // Dropping whole turns in double keeps the angle precise at large ages: 4 s at 120 is 1.333
    // turns, so 120 degrees.
    const double turns = m_age * static_cast<double>(degreesPerSecond) / 360.0;
    const float angle = static_cast<float>((turns - std::floor(turns)) * 360.0);
    engine::SceneObject& o = object();
    o.setLocalRotation(m_startRotation * engine::eulerDegrees(0.0f, angle, 0.0f));
    if (bobPeriod > 0.0f) {
        const double cycle = m_age / static_cast<double>(bobPeriod) + static_cast<double>(phase);
        const float s = static_cast<float>(std::sin(2.0 * 3.14159265358979 * (cycle - std::floor(cycle))));
        o.setLocalPosition(m_home + engine::Vec3(0.0f, bobHeight * s, 0.0f));
    }
}

}  // namespace game
