/*
 * Moves an object between two local poses by one fraction, m_time, which play sets, update
 * advances and apply turns into position and rotation.
 */
#include "game/world/PoseAnimation.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace game {

void PoseAnimation::play(std::string_view name, float speed, float normalizedTime) {
    if (name != clipName) return;
    m_speed = speed;
    m_time = std::clamp(normalizedTime, 0.0f, 1.0f);
    m_playing = true;
    apply();
}

void PoseAnimation::setBool(std::string_view name, bool value) {
    if (name.empty() || name != boolParameter || value == m_bool) return;
    m_bool = value;
    // Starts from m_time, not normalizedTime(), which reads 0 once stopped, so a clip resting at 1
    // runs back from there.
    play(clipName, value ? 1.0f : -1.0f, m_time);
}

void PoseAnimation::update() {
    if (!m_playing) return;
    // Keeps the division below defined when length is zero or negative.
    const float span = length > 0.0f ? length : 1e-6f;
    m_time = std::clamp(m_time + engine::Time::deltaTime() * m_speed / span, 0.0f, 1.0f);
    apply();
    if ((m_speed >= 0.0f && m_time >= 1.0f) || (m_speed < 0.0f && m_time <= 0.0f)) m_playing = false;
}

void PoseAnimation::apply() {
    engine::SceneObject& o = object();
    o.setLocalPosition(glm::mix(startPosition, endPosition, m_time));
    o.setLocalRotation(glm::slerp(startRotation, endRotation, m_time));
}

}  // namespace game
